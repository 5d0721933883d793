#include "tests/LogWatch.h"
#include "tests/editor/EditorHarness.h"
#include "tests/editor/MenuText.h"
#include "tests/editor/WrapperDevices.h"

#include <gtest/gtest.h>

// The menus behind the "Audio" and "MIDI in" buttons, item by item, and their results.

namespace
{
using testsupport::standalone;
using testsupport::plugin;

using menutext::linesOf;
using Items = juce::StringArray;
} // namespace

// The default's item is ticked when there is no pin. A pin to an absent device ticks nothing,
// neither the default nor an output, so the menu does not claim a choice that is not in effect.
TEST (EditorDeviceMenus, TheAudioMenuListsTheDefaultAndEveryOutputWithThePinTicked)
{
    // The default output is an index into the two names: 1 gives Headphones, and -1 leaves the
    // default's item without a name in brackets.
    struct Case { const char* name; int defaultOutput; const char* pin; Items expected; };
    const Case cases[] = {
        { "following the default", 1, "", { "99 System default (Headphones) ticked", "---", "100 Speakers", "101 Headphones" } },
        { "pinned", 1, "Headphones", { "99 System default (Headphones)", "---", "100 Speakers", "101 Headphones ticked" } },
        { "pinned to an absent device", 0, "USB DAC", { "99 System default (Speakers)", "---", "100 Speakers", "101 Headphones" } },
        { "no default", -1, "", { "99 System default ticked", "---", "100 Speakers", "101 Headphones" } },
    };

    for (const auto& c : cases)
    {
        WrapperDevices devices ({ "Speakers", "Headphones" });
        devices.type().defaultOutput = c.defaultOutput;
        EditorHarness harness (standalone);
        harness.processor->settings.audioOutputDevicePin = c.pin;

        // Counted after the editor is built, so that scans made while it opens do not pass for the
        // menu's own.
        const auto scansBefore = devices.type().scans;
        EXPECT_EQ (linesOf (harness.editor->topBar.sources.createAudioDeviceMenu()), c.expected) << c.name;
        EXPECT_GT (devices.type().scans, scansBefore) << c.name << ": the list is fresh";
    }
}

TEST (EditorDeviceMenus, TheAudioMenuWithoutADeviceTypeOrInThePlugIn)
{
    {
        WrapperDevices devices;
        // Static because the hook's lambda captures nothing and so can reach a local variable only
        // if it is static.
        static juce::AudioDeviceManager* typeless = nullptr;
        juce::AudioDeviceManager manager;
        typeless = &manager;
        // Replaces the manager that the devices above supply with one that was never initialised,
        // which leaves the menu empty.
        standaloneDeviceManagerHook = [] { return typeless; };
        EditorHarness harness (standalone);
        EXPECT_EQ (linesOf (harness.editor->topBar.sources.createAudioDeviceMenu()), Items());
    }
    {
        EditorHarness harness (plugin);
        EXPECT_EQ (linesOf (harness.editor->topBar.sources.createAudioDeviceMenu()), Items ({ "1 Audio device is managed by the host off" }));
    }
}

TEST (EditorDeviceMenus, AudioMenuResultsPinTheChosenDeviceOrTheDefault)
{
    WrapperDevices devices ({ "Speakers", "Headphones" });
    EditorHarness harness (standalone);
    auto& editor = *harness.editor;
    auto& processor = *harness.processor;
    const auto choose = editor.topBar.sources.audioDeviceMenuCallback();

    choose (101);
    EXPECT_EQ (processor.settings.audioOutputDevicePin, "Headphones");
    EXPECT_EQ (devices.audio.manager.getAudioDeviceSetup().outputDeviceName, "Headphones");
    EXPECT_EQ (editor.topBar.sources.audioButton.getButtonText(), "Headphones");

    // 0 is what JUCE passes when a menu is dismissed; 98 and 102 lie just outside the range 99 to
    // 101 that two outputs give.
    for (const int stale : { 0, 1, 98, 102, 150, -5 })
    {
        choose (stale);
        EXPECT_EQ (processor.settings.audioOutputDevicePin, "Headphones") << stale;
    }

    devices.type().outputs.remove (1);   // gone while the menu was open
    // 101 means row 1, and one output is left at row 0, so the choice is dropped and the earlier
    // pin stays.
    choose (101);
    EXPECT_EQ (processor.settings.audioOutputDevicePin, "Headphones");

    // Clears the pin as well as moving the open device to the output that is left.
    choose (99);
    EXPECT_EQ (processor.settings.audioOutputDevicePin, "");
    EXPECT_EQ (devices.audio.manager.getAudioDeviceSetup().outputDeviceName, "Speakers");

    // A menu still open when the editor goes does nothing.
    const auto late = editor.topBar.sources.audioDeviceMenuCallback();
    harness.editor.reset();
    // With the editor alive this would pin Speakers, so the pin staying empty shows that nothing
    // was done.
    late (100);
    EXPECT_EQ (processor.settings.audioOutputDevicePin, "");
}

TEST (EditorDeviceMenus, TheMidiMenuListsEveryInputTickedWhenEnabled)
{
    WrapperDevices devices;
    devices.midi.addInput ("Keys A", "id-a");
    devices.midi.addInput ("Keys B", "id-b");
    devices.midi.managerEnabled["id-a"] = true;
    const auto inputs = devices.midi.inputs;
    {
        EditorHarness harness (standalone);
        EXPECT_EQ (linesOf (harness.editor->topBar.sources.createMidiInputsMenu (inputs)), Items ({ "100 Keys A ticked", "101 Keys B" }));
        EXPECT_EQ (linesOf (harness.editor->topBar.sources.createMidiInputsMenu ({})), Items ({ "1 No MIDI inputs off" }));
    }

    // Takes away the standalone program's device manager before the plug-in's editor is built. The
    // same inputs are then listed as disabled, and Keys A is not ticked although it was enabled
    // above.
    standaloneDeviceManagerHook = nullptr;
    EditorHarness harness (plugin);
    EXPECT_EQ (linesOf (harness.editor->topBar.sources.createMidiInputsMenu (inputs)), Items ({ "100 Keys A off", "101 Keys B off" }));
    EXPECT_EQ (linesOf (harness.editor->topBar.sources.createMidiInputsMenu ({})), Items ({ "1 No MIDI inputs off" }));
}

TEST (EditorDeviceMenus, MidiMenuResultsToggleTheInputListedAtMenuTime)
{
    WrapperDevices devices;
    devices.midi.addInput ("Keys A", "id-a");
    devices.midi.addInput ("Keys B", "id-b");
    devices.midi.managerEnabled["id-a"] = true;
    EditorHarness harness (standalone);
    auto& editor = *harness.editor;
    const auto choose = editor.topBar.sources.midiInputsMenuCallback (devices.midi.inputs);

    // Watches from here, so lines logged while the editor opened are not counted.
    const LogWatch log;
    choose (101);
    EXPECT_TRUE (devices.midiEnabled ("id-b"));
    // With two inputs enabled the button shows their number; with one, as after the next choice,
    // it shows that input's name.
    EXPECT_EQ (editor.topBar.sources.midiInButton.getButtonText(), "2 MIDI in");
    choose (100);
    EXPECT_FALSE (devices.midiEnabled ("id-a"));
    EXPECT_EQ (editor.topBar.sources.midiInButton.getButtonText(), "Keys B");
    EXPECT_EQ (log.newLinesStartingWith ("MIDI: "),
               juce::StringArray ({ "MIDI: user enabled input 'id-b'", "MIDI: user disabled input 'id-a'" }));

    // The list is the one the menu showed, even when the devices have changed since.
    devices.midi.removeInput ("id-a");
    for (const int stale : { 0, 1, 99, 102, 250 })
        choose (stale);
    // Still the two lines from before: an id outside the rows 100 and 101 neither toggles nor
    // logs.
    EXPECT_EQ (log.newLinesStartingWith ("MIDI: ").size(), 2);

    const auto late = editor.topBar.sources.midiInputsMenuCallback (devices.midi.inputs);
    harness.editor.reset();
    // Keys B is now row 0 and enabled, so a callback that still worked would disable it and log a
    // line.
    late (100);
    EXPECT_TRUE (devices.midiEnabled ("id-b"));
    EXPECT_EQ (log.newLinesStartingWith ("MIDI: ").size(), 2);
}

// Tries each way in: the menu's result, a direct request, the reconciling of inputs and a run of
// ticks. The manager's record of enabled inputs must stay empty, which also rules out an input
// being set to disabled.
TEST (EditorDeviceMenus, ThePlugInNeverTouchesMidiInputs)
{
    FakeMidiDevices midi;
    midi.install();
    midi.addInput ("Keys A", "id-a");
    EditorHarness harness (plugin);
    auto& editor = *harness.editor;
    const LogWatch log;

    editor.topBar.sources.midiInputsMenuCallback (midi.inputs) (100);
    editor.devices.setMidiInputEnabled ("id-a", true);
    editor.devices.reconcileMidiInputs();
    harness.tick (120);
    EXPECT_TRUE (midi.managerEnabled.empty());
    EXPECT_TRUE (log.newLinesStartingWith ("MIDI: ").isEmpty());
    EXPECT_EQ (editor.topBar.sources.midiInButton.getButtonText(), "MIDI in");
    EXPECT_EQ (editor.topBar.sources.audioButton.getButtonText(), "Audio");
}
