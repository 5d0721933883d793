#include "engine/devices/jack/JackDeviceType.h"
#include "options/pages/devices/AudioDeviceChoices.h"
#include "options/pages/devices/DevicesPage.h"
#include "tests/editor/EditorHarness.h"
#include "tests/editor/WrapperDevices.h"
#include "tests/editor/WrapperManagerHook.h"
#include "tests/SavePicture.h"
#include "tests/canvas/kit/DesktopHost.h"
#include "tests/canvas/kit/controls/ControlTestSupport.h"
#include "tests/engine/devices/jack/JackDummyServer.h"
#include "tests/options/PaintedBoxTexts.h"

#include <gtest/gtest.h>
#include <optional>

// The Devices page of the standalone program's Options window says what the log says, worked
// through the editor that follows the devices as its heartbeat ticks: each driver's inputs, why
// the output is not open, a sound server that has gone or does not answer, and a change that such
// a server held up, where the user made it.

namespace
{
using testsupport::standalone;

/** The items of a combo box as "text=id". */
juce::StringArray boxItems (const juce::ComboBox& box)
{
    juce::StringArray items;
    for (int i = 0; i < box.getNumItems(); ++i)
        items.add (box.getItemText (i) + "=" + juce::String (box.getItemId (i)));
    return items;
}

/** The standalone wrapper's device manager with the program's JACK type and a test type, its
    output open on JACK's default device and the processor playing on it, as the hook hands it out. */
struct WrapperOnJackAndTest : WrapperPlayer
{
    WrapperOnJackAndTest()
    {
        manager.addAudioDeviceType (JackDeviceType::create());
        auto test = std::make_unique<FakeAudioDeviceType>();
        test->outputs = { "Speakers" };
        test->inputs = { "Line In" };
        manager.addAudioDeviceType (std::move (test));
        opened = manager.initialise (0, 2, nullptr, false);
    }
};

/** The wrapper's devices, made by each test, and an editor over them, which goes first. */
class DevicesPageThroughEditor : public ::testing::Test
{
public:
    void TearDown() override
    {
        if (harness != nullptr)
            harness->editor->options.closeOptions();
        if (onJack.has_value())
            onJack->stopPlaying();
        harness.reset();
        testsupport::runMessageLoop (20);
    }

    void makeEditor()
    {
        startFromScratch();
        if (! devices.has_value())
            midi.install();
        harness = std::make_unique<EditorHarness> (standalone);
    }

    /** The Options window open on its Devices page. */
    AudioDeviceRows& openDevicesPage()
    {
        auto& options = harness->editor->options;
        options.showOptions();
        options.panel.selectPage (0);
        return dynamic_cast<DevicesPage&> (*options.panel.getPage (0)).audioRows;
    }

    /** Ticks the heartbeat, a second's worth with a tenth of a second between, until the condition
        holds; at most twenty times. */
    bool ticksUntil (const std::function<bool()>& condition)
    {
        for (int second = 0; second < 20 && ! condition(); ++second)
            for (int tick = 0; tick < 60 && ! condition(); tick += 6)
            {
                harness->tick (6);
                testsupport::runMessageLoop (10);
            }
        return condition();
    }

    FakeMidiDevices midi;
    /** The look of the Options window in a test that gives it one: it outlives the window. */
    optionstest::PaintedBoxTexts painted;
    std::optional<JackDummyServer> jack;
    std::optional<WrapperDevices> devices;
    std::optional<WrapperOnJackAndTest> onJack;
    std::unique_ptr<EditorHarness> harness;
};
} // namespace

// JACK lists its ports, ALSA its cards and plug-ins: the Input box holds the inputs of the driver
// chosen, and follows a driver chosen on the page; an input of another driver stays the choice.
TEST_F (DevicesPageThroughEditor, EachDriversInputListHoldsThatDriversInputs)
{
    devices.emplace (juce::StringArray ("Speakers"));
    devices->type().inputs = { "Line In", "USB Mic" };
    auto second = std::make_unique<FakeAudioDeviceType> ("Second");
    second->outputs = { "Monitors" };
    second->inputs = { "Rate Converter Plugin Using Libav/FFmpeg Library" };
    devices->audio.manager.addAudioDeviceType (std::move (second));
    ASSERT_EQ (devices->audio.open ("Speakers"), "");
    makeEditor();
    harness->processor->externalSources.setInputDevice ("USB Mic");

    auto& rows = openDevicesPage();
    EXPECT_EQ (boxItems (rows.inputBox), juce::StringArray ({ "Line In=1", "USB Mic=2" }));
    EXPECT_EQ (rows.inputBox.getSelectedId(), 2);

    rows.driverBox.setSelectedId (2, juce::sendNotificationSync);
    ASSERT_EQ (devices->audio.manager.getCurrentAudioDeviceType(), "Second");
    harness->tick();
    EXPECT_EQ (boxItems (rows.inputBox),
               juce::StringArray ({ "Rate Converter Plugin Using Libav/FFmpeg Library=1", "USB Mic (not on Second)=998" }));
    EXPECT_EQ (rows.inputBox.getSelectedId(), otherDriversInputId);
}

// ALSA's default device without its sound server fails to open ("no channels"): the boxes of a
// device that is not open say so, and the note says why, until a device opens.
TEST_F (DevicesPageThroughEditor, AnOutputThatDidNotOpenSaysWhyUntilOneOpens)
{
    devices.emplace (juce::StringArray ("Speakers"));
    devices->type().failing = { "Speakers" };
    devices->type().failingError = "no channels";
    makeEditor();
    harness->tick(); // the first output check tries the device

    auto& rows = openDevicesPage();
    ASSERT_TRUE (rows.deviceNote.isVisible());
    EXPECT_EQ (rows.deviceNote.getText(), "The output did not open: no channels.");
    EXPECT_GE (rows.deviceNote.getY(), rows.rateBox.getBottom()) << "under the blank boxes";
    for (auto* box : { &rows.rateBox, &rows.bufferBox })
    {
        EXPECT_EQ (box->getNumItems(), 0);
        EXPECT_EQ (box->getText(), "");
        EXPECT_EQ (box->getTextWhenNothingSelected(), "Not open");
    }

    devices->type().failing.clear();
    EXPECT_TRUE (ticksUntil ([&] { return ! rows.deviceNote.isVisible(); }));
    EXPECT_EQ (rows.rateBox.getText(), "48000 Hz");
    EXPECT_EQ (rows.bufferBox.getText(), "512 (10.7 ms)");
}

// The page with the JACK server killed, started again and stopped (SIGSTOP): it says what the log
// says, a driver change that the stopped server holds up is said under the Driver box, and all is
// well again once the server answers.
TEST_F (DevicesPageThroughEditor, AJackServerGoneStoppedAndBackIsSaidAndADriverChangeItHoldsUpIsSaidWhereItWasMade)
{
    jack.emplace();
    ASSERT_TRUE (jack->isRunning());
    auto& wrapper = onJack.emplace();
    ASSERT_EQ (wrapper.opened, "");
    makeEditor();
    wrapper.play (*harness->processor);
    auto& rows = openDevicesPage();
    EXPECT_FALSE (rows.deviceNote.isVisible());
    EXPECT_EQ (rows.rateBox.getText(), "48000 Hz");

    // The device closes as its client is shut down; the next question finds the server gone.
    jack->end();
    const juce::String goneNote ("The output is not open. The JACK server has gone: the output opens on it again once it is back.");
    EXPECT_TRUE (ticksUntil ([&] { return rows.deviceNote.isVisible() && rows.deviceNote.getText() == goneNote; }))
        << rows.deviceNote.getText();
    EXPECT_EQ (rows.rateBox.getText(), "");
    EXPECT_EQ (rows.rateBox.getTextWhenNothingSelected(), "Not open");

    jack->startAgain();
    ASSERT_TRUE (jack->isRunning());
    EXPECT_TRUE (ticksUntil ([&] { return ! rows.deviceNote.isVisible() && rows.rateBox.getText() == "48000 Hz"; }))
        << rows.deviceNote.getText();

    jack->stop();
    EXPECT_TRUE (ticksUntil ([&] { return rows.deviceNote.isVisible(); }));
    EXPECT_EQ (rows.deviceNote.getText(), "The JACK server is not answering: the device is left as it is until it answers.");
    rows.driverBox.setSelectedId (2, juce::sendNotificationSync);
    EXPECT_EQ (wrapper.manager.getCurrentAudioDeviceType(), "JACK");
    EXPECT_EQ (rows.driverBox.getText(), "JACK");
    ASSERT_TRUE (rows.changeNote.isVisible());
    EXPECT_EQ (rows.changeNote.getText(), "Not changed: the JACK server is not answering.");
    EXPECT_LE (rows.changeNote.getBottom(), rows.outputBox.getY()) << "under the Driver box";

    jack->resume();
    EXPECT_TRUE (ticksUntil ([&] { return ! rows.deviceNote.isVisible(); })) << rows.deviceNote.getText();
    rows.driverBox.setSelectedId (2, juce::sendNotificationSync);
    EXPECT_EQ (wrapper.manager.getCurrentAudioDeviceType(), "Test");
    EXPECT_FALSE (rows.changeNote.isVisible());
    harness->tick();
    EXPECT_EQ (boxItems (rows.inputBox), juce::StringArray ({ "Line In=1" }));
}

// The round of the arrow keys on Driver, on JACK's dummy server with the output pinned to JACK's
// "system": Down to a driver whose default output does not open without its sound server ("no
// channels", as ALSA's default device), Down twice more past the last driver, and Up back to JACK.
// Each key's driver is taken as one chosen from the list: the box shows it as it is taken, the
// page shows that driver's state as the heartbeat runs (the pinned output not connected, the
// device not open and why; on JACK the output open again at its rate and size), the box keeps the
// keyboard, and the next click opens its list. A picture of the Audio rows after each key.
TEST_F (DevicesPageThroughEditor, ADriverChosenByTheArrowKeysIsTakenAsFromTheListAndThePageFollowsEachKey)
{
    jack.emplace();
    ASSERT_TRUE (jack->isRunning());
    auto& wrapper = onJack.emplace();
    ASSERT_EQ (wrapper.opened, "");
    auto& test = dynamic_cast<FakeAudioDeviceType&> (*wrapper.manager.getAvailableDeviceTypes()[1]);
    test.failing = { "Speakers" };
    test.failingError = "no channels";
    juce::StringArray opened;
    makeEditor();
    harness->processor->settings.audioOutputDevicePin = "system";
    wrapper.play (*harness->processor);
    testsupport::prepareDisplayForWindows();
    auto& rows = openDevicesPage();
    test.onOpen = [&] { opened.add ("Speakers, the Driver box showing " + painted.texts[&rows.driverBox]); };
    auto& window = *rows.driverBox.getTopLevelComponent();
    painted.refreshColours();
    window.setLookAndFeel (&painted);
    ASSERT_TRUE (canvastest::bringToFront (window));
    rows.driverBox.grabKeyboardFocus();
    ASSERT_TRUE (ticksUntil ([&] { return rows.rateBox.getText() == "48000 Hz"; }));
    ASSERT_TRUE (testsupport::await ([&] { return painted.texts[&rows.driverBox] == "JACK"; })) << "the window was not painted";

    /** The Audio rows as they read: each box's text (or what it says when empty) and the notes. */
    const auto page = [&rows]
    {
        juce::StringArray shown;
        for (auto* box : { &rows.inputBox, &rows.driverBox, &rows.outputBox, &rows.rateBox, &rows.bufferBox })
            shown.add (box->getText().isNotEmpty() ? box->getText() : box->getTextWhenNothingSelected());
        for (auto* note : { &rows.changeNote, &rows.deviceNote })
            if (note->isVisible())
                shown.add (note->getText());
        return shown.joinIntoString (" | ");
    };
    const juce::String onTest ("Default input | Test | system (not connected) | Not open | Not open | The output did not open: no channels.");
    const juce::String onJackAgain ("Default input | JACK | system | 48000 Hz | 512 (10.7 ms)");
    const struct
    {
        int key;
        const char* driver;
        const juce::String& rows;
        bool opensTest; // the Test driver's device opens first after the key
    } keys[] { { juce::KeyPress::downKey, "Test", onTest, true }, { juce::KeyPress::downKey, "Test", onTest, false },
               { juce::KeyPress::downKey, "Test", onTest, false }, { juce::KeyPress::upKey, "JACK", onJackAgain, false } };

    int step = 0;
    for (const auto& k : keys)
    {
        SCOPED_TRACE ("key " + juce::String (++step));
        opened.clear();
        window.getPeer()->handleKeyPress (juce::KeyPress (k.key));
        EXPECT_TRUE (testsupport::await ([&] { return wrapper.manager.getCurrentAudioDeviceType() == k.driver; }))
            << wrapper.manager.getCurrentAudioDeviceType();
        // The page follows once the heartbeat's output check has had its turn.
        EXPECT_TRUE (ticksUntil ([&] { return page() == k.rows; })) << page();
        if (k.opensTest)
        {
            ASSERT_FALSE (opened.isEmpty()) << "the driver's device never opened";
            EXPECT_EQ (opened[0], juce::String ("Speakers, the Driver box showing Test"));
        }
        EXPECT_TRUE (rows.driverBox.hasKeyboardFocus (false));
        testsupport::savePicture (window.createComponentSnapshot (window.getLocalArea (&rows.driverBox, rows.driverBox.getLocalBounds())
                                                                      .withX (0)
                                                                      .withWidth (window.getWidth())
                                                                      .expanded (0, 130)),
                                  "options-driver-keys-step-" + juce::String (step) + ".png");

        // The list's window counts, not whether it stays: a menu closes itself where the display
        // hands the keyboard elsewhere, which a loaded machine's display may do for a moment.
        const auto listsBefore = painted.listsOpened;
        controltest::click (rows.driverBox, rows.driverBox.getLocalBounds().getCentre());
        EXPECT_TRUE (testsupport::await ([&] { return painted.listsOpened > listsBefore; })) << "no list opened";
        juce::PopupMenu::dismissAllActiveMenus();
        ASSERT_TRUE (testsupport::await ([&] { return ! rows.driverBox.isPopupActive(); })) << "the list stays open";
    }
    auto* device = wrapper.manager.getCurrentAudioDevice();
    ASSERT_NE (device, nullptr);
    EXPECT_TRUE (device->isPlaying()) << "JACK's output does not play again";
}
