/*
 * Tests the Devices page of the options panel, first the free functions that turn device facts
 * into texts, widths and choices, then the page itself. The fixture fakes the MIDI and audio
 * devices and gives the panel a device manager, from which the page fills its boxes and lists.
 * Choices made with a synchronous notification travel back through the panel's callbacks or
 * straight to the manager, and a change message from the manager makes the page read the devices
 * again. The last two tests run against a real JACK server with its dummy back end.
 */
#include "engine/devices/SoundServerCheck.h"
#include "engine/devices/jack/DeviceManagerWithJack.h"
#include "engine/support/Log.h"
#include "instruments/midiout/HardwareMidiOut.h"
#include "options/pages/devices/AudioDeviceChoices.h"
#include "options/pages/devices/AudioDeviceNotes.h"
#include "options/pages/devices/DevicesPage.h"
#include "options/pages/devices/SourceRowComponent.h"
#include "tests/LogWatch.h"
#include "tests/engine/devices/jack/JackDummyServer.h"
#include "tests/engine/devices/FakeAudioDevices.h"
#include "tests/engine/devices/midi/FakeMidiDevices.h"
#include "tests/options/OptionsTestSupport.h"

using namespace optionstest;

namespace
{
using Rect = juce::Rectangle<int>;

/** The items of a combo box as "text=id", separators left out. */
juce::StringArray boxItems (const juce::ComboBox& box)
{
    juce::StringArray items;
    // Ids are shown beside the texts because they carry meaning here: they follow the position in
    // the device list, with fixed numbers for entries that are not in it.
    for (int i = 0; i < box.getNumItems(); ++i)
        items.add (box.getItemText (i) + "=" + juce::String (box.getItemId (i)));
    return items;
}

/** The panel on its Devices page, with the standalone wrapper's devices faked: the audio type
    "Test" with two outputs, and MIDI devices. */
class DevicesPageTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        resetLook();
        // The fakes go in before the page is selected, so what the page asks for comes from them
        // and not from the machine's MIDI devices.
        midi.install();
        panel.setSize (820, 640);
        panel.selectPage (0);
    }

    DevicesPage& page()
    {
        auto* devices = dynamic_cast<DevicesPage*> (panel.getPage (0));
        EXPECT_NE (devices, nullptr);
        return *devices;
    }

    /** What the editor's showOptions hands over of the standalone program's devices. */
    void attachDevices()
    {
        // Opened first, so the page finds a running device when it gets the manager. An empty
        // string is JUCE's sign for success.
        EXPECT_EQ (audio.open ("Speakers"), "");
        panel.setDeviceManager (&audio.manager);
    }

    /** A user's click on a row of the MIDI keyboards list. */
    void clickKeyboardRow (int row)
    {
        auto& list = page().keyboardsList;
        // Rows are 26 px high and 13 is the middle of one: row 1 is hit at y = 39. The row has to
        // be in view, or there is no component to find.
        auto* rowComponent = list.getComponentAt (10, row * 26 + 13);
        ASSERT_NE (rowComponent, nullptr);
        rowComponent->mouseDown (pressAt (*rowComponent, { 10.0f, 13.0f }));
        rowComponent->mouseUp (releaseAt (*rowComponent, { 10.0f, 13.0f }));
    }

    FakeMidiDevices midi;
    FakeAudioDevices audio { { "Speakers", "Headphones" } };
    // Declared last and so destroyed first, while the fake devices it points to still exist.
    OptionsPanel panel;
};
} // namespace

TEST (DeviceChoicesTest, BufferSizesReadAsSamplesAndMilliseconds)
{
    struct Row { int samples; double rate; const char* text; };
    // The time is samples / rate * 1000: 256 / 48000 gives 5.33 ms, shown with one decimal. A rate
    // of 0, as without a device, must read 0.0 and not divide.
    for (const auto& row : { Row { 256, 48000.0, "256 (5.3 ms)" }, Row { 512, 48000.0, "512 (10.7 ms)" },
                             Row { 512, 44100.0, "512 (11.6 ms)" }, Row { 64, 96000.0, "64 (0.7 ms)" }, Row { 64, 0.0, "64 (0.0 ms)" } })
        EXPECT_EQ (bufferSizeText (row.samples, row.rate), row.text) << row.samples << " at " << row.rate;
}

TEST (DeviceChoicesTest, RateAndBufferShareTheirRow)
{
    struct Row { int width; RateBufferSplit split; };
    // The gap takes 16 px. Rate gets 220 as long as that leaves Buffer at least 240, which 476
    // just does; at 475 it would leave 239, so the remaining 459 are halved into 229 and 230. At
    // width 0 the gap goes too, so no part turns negative.
    for (const auto& row : { Row { 400, { 192, 16, 192 } }, Row { 600, { 220, 16, 364 } }, Row { 476, { 220, 16, 240 } },
                             Row { 475, { 229, 16, 230 } }, Row { 20, { 2, 16, 2 } }, Row { 0, { 0, 0, 0 } } })
    {
        const auto split = splitRateAndBuffer (row.width);
        EXPECT_EQ (split, row.split) << "width " << row.width << ": " << split.rate << " / " << split.gap << " / " << split.buffer;
    }
}

TEST (DeviceChoicesTest, TheOutputEntryChosenGivesThePin)
{
    struct Row { int id; const char* text; const char* pinned; const char* result; };
    // Id 1 clears the pin whatever it was, a listed device gives its own text, and the entry for a
    // missing device gives back the pinned name without the "(not connected)" of its text.
    for (const auto& row : { Row { 1, "System default (Speakers)", "Headphones", "" },
                             Row { 3, "Headphones", "", "Headphones" },
                             Row { notConnectedOutputId, "USB DAC (not connected)", "USB DAC", "USB DAC" } })
        EXPECT_EQ (pinnedOutputAfterChoosing (row.id, row.text, row.pinned), row.result) << row.text;
}

TEST_F (DevicesPageTest, WithOneDeviceTypeTheOutputRowFollowsTheInputRow)
{
    attachDevices();
    auto& rows = page().audioRows;
    EXPECT_TRUE (rows.inputBox.isVisible());
    EXPECT_FALSE (rows.driverBox.isVisible());
    // One row down is 46 px. The hidden Driver row takes no space; once shown it pushes Output to
    // 92.
    EXPECT_EQ (rows.outputBox.getY(), rows.inputBox.getY() + 46);

    audio.manager.addAudioDeviceType (std::make_unique<FakeAudioDeviceType> ("Second"));
    panel.setDeviceManager (&audio.manager); // the next opening of the window
    EXPECT_TRUE (rows.driverBox.isVisible());
    EXPECT_EQ (rows.outputBox.getY(), rows.inputBox.getY() + 92);
    EXPECT_EQ (boxItems (rows.driverBox), juce::StringArray ({ "Test=1", "Second=2" }));
    EXPECT_EQ (rows.driverBox.getSelectedId(), 1);

    // The synchronous notification runs the page's handler before the call returns, so the manager
    // can be checked on the next line.
    rows.driverBox.setSelectedId (2, juce::sendNotificationSync);
    EXPECT_EQ (audio.manager.getCurrentAudioDeviceType(), "Second");
    EXPECT_EQ (rows.driverBox.getSelectedId(), 2);
}

TEST_F (DevicesPageTest, TheDriverBoxListsTheProgramsDeviceTypes)
{
    DeviceManagerWithJack manager; // JUCE's types and the program's JACK, none of them opened
    panel.setDeviceManager (&manager);
    juce::StringArray types;
    for (auto* type : manager.getAvailableDeviceTypes())
        types.add (type->getTypeName() + "=" + juce::String (types.size() + 1));
    EXPECT_EQ (types, juce::StringArray ({ "ALSA=1", "JACK=2" }));
    EXPECT_EQ (boxItems (page().audioRows.driverBox), types);
    EXPECT_TRUE (page().audioRows.driverBox.isVisible());
    // The manager is a local and the panel a member of the fixture, so the panel must let go of it
    // before the test returns.
    panel.setDeviceManager (nullptr);
}

TEST_F (DevicesPageTest, SystemDefaultNamesTheDefaultOutputWhereThereIsOne)
{
    attachDevices();
    auto& output = page().audioRows.outputBox;
    EXPECT_EQ (boxItems (output), juce::StringArray ({ "System default (Speakers)=1", "Speakers=2", "Headphones=3" }));
    EXPECT_EQ (output.getSelectedId(), 1) << "no pin: the default";

    // With -1 the type has no default output, so the entry must drop the name in brackets. The
    // change message makes the page read the type again.
    audio.type->defaultOutput = -1;
    audio.manager.sendSynchronousChangeMessage();
    EXPECT_EQ (output.getItemText (0), "System default");
}

TEST_F (DevicesPageTest, APinThatIsNotConnectedShowsAsSuchAndIsSentUnchanged)
{
    juce::StringArray sent;
    panel.onOutputDeviceChange = [&] (const juce::String& name) { sent.add (name); };
    attachDevices();
    panel.setOutputDeviceName ("USB DAC");

    auto& output = page().audioRows.outputBox;
    // The missing device comes last under a fixed id, 999, so the ids of the listed devices do not
    // depend on it.
    EXPECT_EQ (boxItems (output).joinIntoString (", "), "System default (Speakers)=1, Speakers=2, Headphones=3, USB DAC (not connected)=999");
    EXPECT_EQ (output.getSelectedId(), notConnectedOutputId);
    EXPECT_TRUE (sent.isEmpty()) << "setters send nothing";

    output.setSelectedId (0, juce::dontSendNotification); // a box only reports a change of its choice
    output.setSelectedId (notConnectedOutputId, juce::sendNotificationSync);
    EXPECT_EQ (output.getSelectedId(), notConnectedOutputId);
    // Picking a listed device moves the pin there, and the entry for the missing one goes: four
    // items become three.
    output.setSelectedId (3, juce::sendNotificationSync);
    EXPECT_EQ (output.getSelectedId(), 3);
    EXPECT_EQ (output.getNumItems(), 3) << "the pin is a listed device now";
    output.setSelectedId (1, juce::sendNotificationSync);
    // The missing device is sent by its plain name, and the system default as an empty string.
    EXPECT_EQ (sent, juce::StringArray ({ "USB DAC", "Headphones", "" }));

    panel.setOutputDeviceName ("Speakers");
    // Entry 1 is the system default, so the first device has id 2.
    EXPECT_EQ (output.getSelectedId(), 2);
}

TEST_F (DevicesPageTest, RateAndBufferGoStraightToTheDevice)
{
    // Set before the device is opened, as the page takes both lists from it. The order is the
    // driver's own: 512 stays ahead of 256.
    audio.type->sampleRates = { 44100.0, 48000.0 };
    audio.type->bufferSizes = { 512, 256 };
    attachDevices();
    auto& rows = page().audioRows;
    EXPECT_EQ (boxItems (rows.rateBox), juce::StringArray ({ "44100 Hz=1", "48000 Hz=2" }));
    // The device opens at 44100 Hz, and the times follow that: 256 / 44.1 is 5.8 ms.
    EXPECT_EQ (boxItems (rows.bufferBox), juce::StringArray ({ "512 (11.6 ms)=1", "256 (5.8 ms)=2" }));

    rows.rateBox.setSelectedId (2, juce::sendNotificationSync);
    // Goes by the id in a list that the rate change has just refilled; id 2 still means 256
    // samples.
    rows.bufferBox.setSelectedId (2, juce::sendNotificationSync);
    auto* device = audio.manager.getCurrentAudioDevice();
    ASSERT_NE (device, nullptr);
    EXPECT_EQ (device->getCurrentSampleRate(), 48000.0);
    EXPECT_EQ (device->getCurrentBufferSizeSamples(), 256);
    EXPECT_EQ (rows.rateBox.getText(), "48000 Hz");
    EXPECT_EQ (rows.bufferBox.getText(), "256 (5.3 ms)");
    // A new rate changes the times of every entry, not just the chosen one: 512 samples fall from
    // 11.6 to 10.7 ms.
    EXPECT_EQ (boxItems (rows.bufferBox), juce::StringArray ({ "512 (10.7 ms)=1", "256 (5.3 ms)=2" }));

    // The pair shares its row: 512 px inside the card at this width, 220 for Rate.
    const auto rowLeft = rows.inputLabel.getX();
    EXPECT_EQ (rows.rateLabel.getX(), rowLeft);
    EXPECT_EQ (rows.rateBox.getBounds().getRight(), rowLeft + 220);
    EXPECT_EQ (rows.bufferLabel.getX(), rowLeft + 236);
    // Buffer starts at 220 + 16 = 236 and its label takes 60, which puts the box at 296. It is 180
    // wide, so it stops at 476, short of the row's end.
    EXPECT_EQ (rows.bufferBox.getBounds(), Rect (rowLeft + 296, rows.rateBox.getY(), 180, 30));
}

TEST (DeviceChoicesTest, TheInputsAreTheDriversWithAnotherDriversChoiceKeptByName)
{
    struct Row { juce::StringArray names; const char* chosen; juce::StringArray items; int selected; };
    // An id is the position in the driver's list plus one. Unnamed inputs are left out but keep
    // their number, so the second "system" has id 3, and of two equal names the first is selected.
    // A choice the driver does not list comes last under id 998, after a separator (shown as
    // "=0"). Names compare with case, so "system" does not match "System".
    const Row rows[] = {
        { { "system", "", "system" }, "system", { "system=1", "system=3" }, 1 },
        { { "system" }, "", { "system=1" }, 0 },
        { { "system" }, "USB Mic", { "system=1", "=0", "USB Mic (not on JACK)=998" }, otherDriversInputId },
        { {}, "USB Mic", { "=0", "USB Mic (not on JACK)=998" }, otherDriversInputId },
        { { "System" }, "system", { "System=1", "=0", "system (not on JACK)=998" }, otherDriversInputId },
    };
    for (const auto& row : rows)
    {
        const auto choices = inputChoices (row.names, row.chosen, "JACK");
        juce::StringArray items;
        for (const auto& item : choices.items)
            items.add (item.text + "=" + juce::String (item.id));
        EXPECT_EQ (items, row.items) << row.chosen;
        EXPECT_EQ (choices.selectedId, row.selected) << row.chosen;
    }
}

// What the page says of the device where its boxes alone would not tell, with the reason the log
// gives.
TEST (DeviceChoicesTest, TheDeviceNoteSaysWhatHoldsTheOutputUp)
{
    using State = SoundServerCheck::DevicesServer::State;
    const juce::String jack ("the JACK server"), pulse ("the sound server");
    struct Row { const char* what; AudioDeviceFacts facts; const char* note; };
    // The facts are the device's server with its state, whether the output is open, and the error
    // from opening it. The note joins up to two sentences: one if the output is not open, with the
    // error if there is one, and one if the server does not answer. With an open device and an
    // answering server, or none, it stays empty.
    const Row rows[] = {
        { "playing", { { State::answers, jack }, true, {} }, "" },
        { "a device of no server", { {}, true, {} }, "" },
        { "JACK gone", { { State::gone, jack }, false, {} },
          "The output is not open. The JACK server has gone: the output opens on it again once it is back." },
        { "JACK stopped", { { State::silent, jack }, true, {} },
          "The JACK server is not answering: the device is left as it is until it answers." },
        { "JACK not started", { { State::notRunning, jack }, false, {} },
          "The output is not open. The JACK server is not running: the output opens on it once it runs." },
        { "ALSA without its sound server", { { State::notRunning, pulse }, false, "no channels" },
          "The output did not open: no channels. The sound server is not running: the output opens on it once it runs." },
        { "a device that refused", { {}, false, "Device busy." }, "The output did not open: Device busy." },
    };
    for (const auto& row : rows)
        EXPECT_EQ (audioDeviceNote (row.facts), row.note) << row.what;
    EXPECT_EQ (refusedChangeNote (jack), "Not changed: the JACK server is not answering.");
}

TEST_F (DevicesPageTest, TheInputBoxSendsTheChosenNameAndKeepsAnotherDriversInputByName)
{
    juce::StringArray sent;
    panel.onInputDeviceChange = [&] (const juce::String& name) { sent.add (name); };
    attachDevices();
    panel.setInputDevices ({ "Mic", "", "Line" }, "Nowhere");
    auto& input = page().audioRows.inputBox;
    // "Line" keeps id 3 because the unnamed input before it still counts. The separator ahead of
    // the last entry is missing here since boxItems() reads only real items.
    EXPECT_EQ (boxItems (input), juce::StringArray ({ "Mic=1", "Line=3", "Nowhere (not on Test)=998" }));
    EXPECT_EQ (input.getSelectedId(), otherDriversInputId);

    input.setSelectedId (0, juce::dontSendNotification); // a box only reports a change of its choice
    input.setSelectedId (otherDriversInputId, juce::sendNotificationSync);
    // "Line" is one of this driver's inputs, so the entry kept for the other driver's input is
    // dropped when the box is refilled.
    input.setSelectedId (3, juce::sendNotificationSync);
    EXPECT_EQ (sent, juce::StringArray ({ "Nowhere", "Line" }));
    EXPECT_EQ (boxItems (input), juce::StringArray ({ "Mic=1", "Line=3" })) << "the driver lists the input chosen";
    panel.setSustainPedal (true); // another setter leaves the choice alone
    EXPECT_EQ (input.getSelectedId(), 3);

    panel.setInputDevices ({ "Mic" }, "");
    // An empty name selects nothing, and the box then shows its placeholder text instead of an
    // entry.
    EXPECT_EQ (input.getSelectedId(), 0);
    EXPECT_EQ (input.getTextWhenNothingSelected(), "Default input");
}

TEST_F (DevicesPageTest, NineKeyboardsScrollInAListFourRowsHighAndNoneTakeOneRow)
{
    // Nine rows are more than the four that fit: the list stops at 4 * 26 + 2 = 106 px and
    // scrolls. Without keyboards it keeps one row's height, 26 + 2 = 28.
    for (int i = 0; i < 9; ++i)
        midi.addInput ("Keys " + juce::String (i + 1), "keys-" + juce::String (i + 1));
    attachDevices();
    auto& list = page().keyboardsList;
    EXPECT_TRUE (list.isVisible());
    EXPECT_EQ (list.getHeight(), 106);
    EXPECT_EQ (list.getModel()->getNumRows(), 9);
    EXPECT_TRUE (list.getViewport()->canScrollVertically());
    EXPECT_EQ (page().keyboardsNote.getBottom(), list.getY()) << "the note, 22 px, right above the list";

    midi.inputs.clear();
    audio.manager.sendSynchronousChangeMessage(); // as the manager does when its devices change
    EXPECT_EQ (list.getHeight(), 28);
    EXPECT_EQ (list.getModel()->getNumRows(), 0);
}

TEST_F (DevicesPageTest, AKeyboardRowClickedTwiceEnablesThenDisablesIt)
{
    midi.addInput ("Stage Keys", "keys-1");
    midi.addInput ("Pads", "pads-1");
    attachDevices();

    // No onMidiInputToggle is set yet, so the page switches the device in the manager itself.
    clickKeyboardRow (1);
    EXPECT_TRUE (midi.managerEnabled["pads-1"]);
    clickKeyboardRow (1);
    EXPECT_FALSE (midi.managerEnabled["pads-1"]);
    EXPECT_FALSE (midi.managerEnabled["keys-1"]);

    // With the editor listening, it is asked instead.
    std::vector<std::pair<juce::String, bool>> asked;
    panel.onMidiInputToggle = [&] (const juce::String& identifier, bool enabled) { asked.emplace_back (identifier, enabled); };
    // Set behind the page's back: the click must read the current state to ask for false.
    midi.managerEnabled["keys-1"] = true;
    clickKeyboardRow (0);
    EXPECT_EQ (asked, (std::vector<std::pair<juce::String, bool>> { { "keys-1", false } }));
    EXPECT_TRUE (midi.managerEnabled["keys-1"]) << "left to the editor";

    // Only two keyboards exist, so row 5 has no identifier to send and must be ignored.
    panel.listBoxItemClicked (5, pressAt (page().keyboardsList, {}));
    EXPECT_EQ (asked.size(), 1u) << "a row beyond the list";
}

TEST_F (DevicesPageTest, ThreeSourcesGiveAListOf104PxThatReportsThroughThePanel)
{
    std::vector<std::pair<int, bool>> toggled;
    panel.onSourceToggle = [&] (int source, bool on) { toggled.emplace_back (source, on); };
    attachDevices();
    // Rows are 34 px high and the list adds 2: 36 for the one row an empty list takes, 3 * 34 + 2
    // = 104 for three.
    EXPECT_EQ (page().sourceList.getHeight(), 36) << "an empty list takes one row";

    panel.setAudioSources ({ { "App audio (synth)", 0, true }, { "Desktop audio", 1, false }, { "Microphone / audio input", 2, false } });
    auto& list = page().sourceList;
    EXPECT_EQ (list.getHeight(), 104);
    EXPECT_EQ (page().sourceHint.getY(), list.getBottom());

    auto* row = dynamic_cast<SourceRowComponent*> (list.getComponentForRowNumber (1));
    ASSERT_NE (row, nullptr);
    EXPECT_EQ (row->getWidth(), list.getWidth() - 2);
    // The row reacts to the release alone. This one passes from the row through the model and the
    // panel to the callback.
    row->mouseUp (releaseAt (*row, row->getLayout().name.getCentre().toFloat()));
    EXPECT_EQ (toggled, (std::vector<std::pair<int, bool>> { { 1, true } }));

    // The click above changed only the page's own row. Skipping a list equal to the last one
    // handed over would leave that row on, although the editor still has it off.
    panel.setAudioSources ({ { "App audio (synth)", 0, true }, { "Desktop audio", 1, false }, { "Microphone / audio input", 2, false } });
    EXPECT_FALSE (dynamic_cast<SourceRowComponent*> (list.getComponentForRowNumber (1))->getRow().enabled)
        << "each list handed over replaces the rows, also when it is the same";
}

TEST_F (DevicesPageTest, TheMidiOutBoxOpensAPortOfTheDeviceSeam)
{
    midi.addOutput ("Synth Out", "synth-1");
    // An output without a name is not offered, yet it holds its place: "Drum Module" stays at id
    // 3, which leads back to the third identifier.
    midi.addOutput ("", "hidden-1");
    midi.addOutput ("Drum Module", "drums-1");
    HardwareMidiOut output;
    panel.onMidiOutputChange = [&] (const juce::String& identifier) { output.openDevice (identifier); };

    // As showOptions lists them: the names and identifiers of the seam's outputs.
    juce::StringArray names, identifiers;
    for (const auto& info : MidiDevices::get().getOutputs())
    {
        names.add (info.name);
        identifiers.add (info.identifier);
    }
    // The current identifier matches none of the outputs, so nothing is selected.
    panel.setMidiOutputs (names, identifiers, "gone-1");
    auto& box = page().midiOutBox;
    EXPECT_EQ (boxItems (box), juce::StringArray ({ "Synth Out=1", "Drum Module=3" }));
    EXPECT_EQ (box.getSelectedId(), 0);
    EXPECT_EQ (box.getTextWhenNothingSelected(), "No device");
    // Filling the box must not open a port; only a choice by the user does.
    EXPECT_EQ (midi.timesOpened ("drums-1"), 0);

    box.setSelectedId (3, juce::sendNotificationSync);
    EXPECT_EQ (midi.timesOpened ("drums-1"), 1);
    EXPECT_TRUE (output.isOpen());
    output.closeDevice();
}

TEST_F (DevicesPageTest, ThePlugInShowsOnlyMidiOutStuckNotesAndSustain)
{
    int resets = 0;
    std::vector<bool> sustain;
    panel.onResetStuckNotes = [&] { ++resets; };
    panel.onSustainPedalToggle = [&] (bool on) { sustain.push_back (on); };
    // A panel without a device manager is what the plug-in has, so everything that needs one is
    // hidden.
    panel.setDeviceManager (nullptr);

    auto& devices = page();
    juce::Array<juce::Component*> shown;
    for (auto* child : panel.getContent().getChildren())
        if (child->isVisible())
            shown.add (child);
    // Compares pointers in the order of the content's children, so both an extra component and a
    // changed order fail here.
    EXPECT_EQ (shown, (juce::Array<juce::Component*> { &devices.midiOutLabel, &devices.midiOutBox, &devices.stuckNotesLabel,
                                                        &devices.resetStuckNotes, &devices.sustainSwitch }));
    const auto& sections = panel.getPageLayout().getSections();
    ASSERT_EQ (sections.size(), 1u);
    EXPECT_EQ (sections[0].title, "MIDI");
    // One divider between each two of the three rows.
    EXPECT_EQ (sections[0].dividers.size(), 2u);
    EXPECT_EQ (devices.resetStuckNotes.getWidth(), 160);
    EXPECT_EQ (devices.resetStuckNotes.getTooltip(), "Release every note the app thinks is still sounding");

    devices.resetStuckNotes.triggerClick();
    // triggerClick() only posts a message, so the callback has not run until the queue is emptied.
    flushMessages();
    auto& content = panel.getContent();
    const auto sustainText = panel.getPageLayout().getToggleAreas().front().bounds;
    // Clicks the text beside the switch, not the switch: the content has to pass a click in a
    // toggle area on to it.
    content.mouseDown (pressAt (content, sustainText.getCentre().toFloat()));
    EXPECT_EQ (resets, 1);
    EXPECT_EQ (sustain, (std::vector<bool> { true }));
    EXPECT_TRUE (panel.getMirrors().sustainPedal);
}

TEST_F (DevicesPageTest, TheSettersOfThePageFireNothing)
{
    // Hooked up before the first setter, so that a callback fired by any of the calls below is
    // counted.
    RecordingCallbacks recorded (panel);
    midi.addInput ("Stage Keys", "keys-1");
    audio.open ("Speakers");
    panel.setDeviceManager (&audio.manager);
    panel.setOutputDeviceName ("USB DAC");
    panel.setMidiOutputs ({ "Synth Out" }, { "synth-1" }, "synth-1");
    panel.setInputDevices ({ "Mic" }, "Mic");
    panel.setSustainPedal (true);
    panel.setAudioSources ({ { "App audio (synth)", 0, true } });
    audio.manager.sendSynchronousChangeMessage();
    // Lets posted messages arrive too; a callback sent late would otherwise miss the count.
    flushMessages();
    EXPECT_EQ (recorded.total(), 0);
    // Shows that the setters did reach the page, as a count of 0 would also hold if they did
    // nothing.
    EXPECT_EQ (page().midiOutBox.getText(), "Synth Out");
    EXPECT_TRUE (page().sustainSwitch.isOn());
}

TEST_F (DevicesPageTest, OnJacksDummyBackEndTheBoxesShowTheRunningDevice)
{
    JackDummyServer jack;
    ASSERT_TRUE (jack.isRunning());
    juce::AudioDeviceManager manager;
    manager.addAudioDeviceType (JackDeviceType::create());
    // No inputs and two outputs. The page has to show this device as it runs, not one it opened
    // itself.
    ASSERT_EQ (manager.initialise (0, 2, nullptr, false), "");
    ASSERT_NE (manager.getCurrentAudioDevice(), nullptr);

    panel.setDeviceManager (&manager);
    auto& rows = page().audioRows;
    const auto outputs = manager.getCurrentDeviceTypeObject()->getDeviceNames (false);
    ASSERT_FALSE (outputs.isEmpty());
    EXPECT_FALSE (rows.driverBox.isVisible()) << "one device type";
    // Nothing is pinned, so the box stands on the system default, which names the first output
    // JACK lists.
    EXPECT_EQ (rows.outputBox.getText(), "System default (" + outputs[0] + ")");
    EXPECT_EQ (rows.rateBox.getText(), "48000 Hz");
    EXPECT_EQ (rows.bufferBox.getText(), "512 (10.7 ms)");

    // JACK's block size changed from outside, as from a JACK control panel
    ASSERT_EQ (jack.setBlockSize (1024, false), "");
    // The server's change reaches the box by way of messages, so the test polls for it: 1024 /
    // 48000 is 21.3 ms.
    EXPECT_TRUE (testsupport::await ([&] { return rows.bufferBox.getText() == "1024 (21.3 ms)"; }, 10000)) << rows.bufferBox.getText();
    // The manager goes out of scope before the fixture's panel does.
    panel.setDeviceManager (nullptr);
}

TEST_F (DevicesPageTest, ADriverChangeNeverWaitsOnAStoppedJackServerAndWorksOnceItAnswers)
{
    JackDummyServer jack;
    ASSERT_TRUE (jack.isRunning());
    juce::AudioDeviceManager manager;
    manager.addAudioDeviceType (JackDeviceType::create());
    // Added after JACK, so JACK is the first type, which initialise() picks; the fake gives the
    // Driver box something to change to.
    auto fake = std::make_unique<FakeAudioDeviceType>();
    fake->outputs = { "Speakers" };
    manager.addAudioDeviceType (std::move (fake));
    ASSERT_EQ (manager.initialise (0, 2, nullptr, false), "");
    ASSERT_EQ (manager.getCurrentAudioDeviceType(), "JACK");
    panel.setDeviceManager (&manager);
    auto& rows = page().audioRows;
    ASSERT_EQ (boxItems (rows.driverBox), juce::StringArray ({ "JACK=1", "Test=2" }));
    ensureLogging();
    // Made before the change, so only lines logged from here on count.
    const LogWatch log;

    // The promise is a choice that does not hang (about a second at most); the bound leaves room
    // for a loaded machine.
    jack.stop();
    EXPECT_LT (jack.secondsTaken ([&] { rows.driverBox.setSelectedId (2, juce::sendNotificationSync); }), 5.0);
    // A refused change must leave everything as it was: the manager stays on JACK, and the box,
    // which had already moved to the new entry, is set back.
    EXPECT_EQ (manager.getCurrentAudioDeviceType(), "JACK");
    EXPECT_EQ (rows.driverBox.getSelectedId(), 1) << "the box shows the driver kept";
    EXPECT_EQ (log.newLinesStartingWith ("Audio: the JACK server is not answering -- skipped the driver change").size(), 1);
    // said where the change was made: right under the Driver box, above the Output row
    ASSERT_TRUE (rows.changeNote.isVisible());
    EXPECT_EQ (rows.changeNote.getText(), "Not changed: the JACK server is not answering.");
    EXPECT_EQ (rows.changeNote.getX(), rows.driverBox.getX());
    EXPECT_GE (rows.changeNote.getY(), rows.driverBox.getBottom());
    EXPECT_LE (rows.changeNote.getBottom(), rows.outputBox.getY());

    jack.resume();
    // A resumed server need not answer at once. This asks up to 200 times with pauses of 100 ms,
    // so it waits some 20 seconds in pauses before it gives up.
    for (int ask = 0; ask < 200 && ! SoundServerCheck::serverAnswers (SoundServerCheck::Server::jack); ++ask)
        std::this_thread::sleep_for (std::chrono::milliseconds (100));
    // Works as a second try because the box went back to entry 1; if it still stood on 2, this
    // would be no change and nothing would be sent.
    rows.driverBox.setSelectedId (2, juce::sendNotificationSync);
    EXPECT_EQ (manager.getCurrentAudioDeviceType(), "Test");
    EXPECT_EQ (rows.driverBox.getSelectedId(), 2);
    EXPECT_FALSE (rows.changeNote.isVisible()) << "the change was made";
    panel.setDeviceManager (nullptr);
}
