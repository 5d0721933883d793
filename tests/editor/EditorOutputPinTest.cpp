/*
 * Checks how the standalone program keeps its audio output on the pinned device, follows the
 * system default without a pin, and adopts the open device as the pin. Fake devices stand in for
 * the hardware, and are set up before the editor or pin that works on them. A test then triggers
 * checks directly or through ticks and compares the log, the settings and the manager's setup. The
 * log matters most, as it tells a check that did nothing from one that opened the same device
 * again. The last two tests run a private sound server to separate a failing device from a failing
 * server.
 */
#include "tests/LogWatch.h"
#include "tests/editor/EditorHarness.h"
#include "tests/editor/WrapperDevices.h"
#include "tests/engine/devices/FullSocketQueue.h"
#include "tests/engine/devices/pulse/PrivatePulseServer.h"
#include "tests/processor/MakeProcessor.h"
#include "engine/devices/SoundServerCheck.h"

#include <gtest/gtest.h>

namespace
{
using testsupport::standalone;
using testsupport::plugin;

// Shared by the table and the preferences test; the comparison is exact, so a change to the logged
// wording has to be made here too.
const juce::String adoptedSpeakers = "Audio output: adopted 'Speakers' as the pin (upgrade from a build with no pin; "
                                     "following the system default here would have moved the user).";

// What a row does to the editor and its devices, in order. closeUnder closes the open device under
// the manager, as a JACK server that goes away closes its devices.
enum class Step { check, status, gap, plugIn, unplug, closeUnder };
// One step of a row, repeated times times. A step that needs no device but repeats has to spell
// out the empty name, as in { Step::check, "", 8 }.
struct Action
{
    Step step;
    const char* device = "";
    int times = 1;
};

// One scenario. An empty openOutput leaves no device open at the start, and an empty pin means
// that the default is followed. The last two fields have defaults, so that only the rows that need
// them name them. The plugIn flag selects the plug-in wrapper; it is unrelated to Step::plugIn,
// which adds a device.
struct Row
{
    const char* name;
    juce::StringArray outputs;
    int defaultOutput;
    juce::StringArray failing;
    juce::String pin;
    bool adoptPending;
    juce::String openOutput, openInput;
    std::vector<Action> actions;
    juce::StringArray expectedLines;
    juce::String expectedPin;
    bool plugIn = false;
    bool listsLastScan = false;
};

// Runs one action against the editor. What the calls return is dropped, since rows judge by the
// log and the final pin. Plugging and unplugging change only the fake type's list, so the editor
// learns of them at a later check. closeUnder needs an open device, because it uses the current
// one without a null test.
void perform (const Action& action, AudioPluginAudioProcessorEditor& editor, WrapperDevices& devices)
{
    auto& type = devices.type();
    for (int i = 0; i < action.times; ++i)
    {
        switch (action.step)
        {
            case Step::check:   editor.devices.applyPinnedOutputDevice(); break;
            case Step::status:  editor.devices.logAudioOutputStatus(); break;
            // The length of the gap is passed in, so the row doesn't have to wait for one.
            case Step::gap:     editor.devices.resumeAfterGap (10000); break;
            case Step::plugIn:  type.outputs.add (action.device); break;
            case Step::unplug:  type.outputs.removeString (action.device); break;
            case Step::closeUnder: devices.audio.manager.getCurrentAudioDevice()->close(); break;
        }
    }
}

} // namespace

TEST (EditorOutputPin, KeepsTheOutputOnThePinnedDeviceAndLogsEachStep)
{
    // Builds the line a failed open must leave; in the table it follows the line that announced
    // the switch.
    const auto failed = [] (const char* device) { return "Audio output: FAILED to open \"" + juce::String (device) + "\": Device busy"; };
    // In the expected lines, di is the index of the default output when the default is followed,
    // and -1 for a pin or when there is no default. In the first row the default index 1 gives
    // "Headphones" with di=1; once "USB DAC" is plugged in, the pin wins with di=-1 and 3 outputs.
    // In the row with the failing device, eight checks, a gap and two more checks leave just eight
    // failed opens, so some checks were silent; unplugging the device then lets the default open.
    const Row rows[] = {
        { "an absent pin follows the default and returns when its device does",
          { "Speakers", "Headphones" }, 1, {}, "USB DAC", false, "Speakers", {},
          { { Step::check }, { Step::check }, { Step::plugIn, "USB DAC" }, { Step::check }, { Step::status } },
          { "Audio output: Speakers -> Headphones (system default, di=1, 2 outputs)",
            "Audio output: Headphones -> USB DAC (pinned, di=-1, 3 outputs)",
            "Audio output: USB DAC @ 48000 Hz, 512 samples [pinned: USB DAC]" },
          "USB DAC" },
        { "an input device in the setup is dropped, even on the right output",
          { "Speakers" }, 0, {}, "", false, "Speakers", "Mic",
          { { Step::check }, { Step::check } },
          { "Audio output: Speakers -> Speakers (system default, di=0, 1 outputs)" }, "" },
        { "no default output: the first name, with di=-1",
          { "Speakers", "Headphones" }, -1, {}, "", false, {}, {},
          { { Step::check } },
          { "Audio output: (none) -> Speakers (system default, di=-1, 2 outputs)" }, "" },
        { "a failing device is tried until five attempts left nothing open, then after a gap or for a new name",
          { "Speakers", "USB DAC" }, 0, { "USB DAC" }, "USB DAC", false, "Speakers", {},
          { { Step::check, "", 8 }, { Step::gap }, { Step::check, "", 2 }, { Step::unplug, "USB DAC" }, { Step::check } },
          { "Audio output: Speakers -> USB DAC (pinned, di=-1, 2 outputs)", failed ("USB DAC"),
            "Audio output: (none) -> USB DAC (pinned, di=-1, 2 outputs)", failed ("USB DAC"),
            "Audio output: (none) -> USB DAC (pinned, di=-1, 2 outputs)", failed ("USB DAC"),
            "Audio output: (none) -> USB DAC (pinned, di=-1, 2 outputs)", failed ("USB DAC"),
            "Audio output: (none) -> USB DAC (pinned, di=-1, 2 outputs)", failed ("USB DAC"),
            "Audio output: (none) -> USB DAC (pinned, di=-1, 2 outputs)", failed ("USB DAC"),
            "Audio output: (none) -> USB DAC (pinned, di=-1, 2 outputs)", failed ("USB DAC"),
            "Audio output: (none) -> USB DAC (pinned, di=-1, 2 outputs)", failed ("USB DAC"),
            "Audio output: (none) -> Speakers (system default, di=0, 1 outputs)" },
          "USB DAC" },
        { "adoption of the open device, once",
          { "Speakers", "Headphones" }, 1, {}, "", true, "Speakers", {},
          { { Step::check, "", 3 }, { Step::status } },
          { adoptedSpeakers, "Audio output: Speakers @ 48000 Hz, 512 samples [pinned: Speakers]" }, "Speakers" },
        { "adoption waits until a device is named",
          { "Speakers" }, 0, {}, "", true, {}, {},
          { { Step::check }, { Step::check } },
          { "Audio output: (none) -> Speakers (system default, di=0, 1 outputs)", adoptedSpeakers }, "Speakers" },
        { "a status logged before the adoption is logged again with the pin",
          { "Speakers" }, 0, {}, "", true, {}, {},
          { { Step::check }, { Step::status }, { Step::check }, { Step::check } },
          { "Audio output: (none) -> Speakers (system default, di=0, 1 outputs)",
            "Audio output: Speakers @ 48000 Hz, 512 samples [following the system default]", adoptedSpeakers,
            "Audio output: Speakers @ 48000 Hz, 512 samples [pinned: Speakers]" },
          "Speakers" },
        { "status with no device open",
          { "Speakers" }, 0, {}, "", false, {}, {},
          { { Step::status } }, { "Audio output: (no device open) [following the system default]" }, "" },
        { "status following the default",
          { "Speakers" }, 0, {}, "", false, "Speakers", {},
          { { Step::status } }, { "Audio output: Speakers @ 48000 Hz, 512 samples [following the system default]" }, "" },
        { "a type that listed no output is scanned at each check and opens the first that comes",
          {}, 0, {}, "", false, {}, {},
          { { Step::check }, { Step::plugIn, "Speakers" }, { Step::check } },
          { "Audio output: (none) -> Speakers (system default, di=0, 1 outputs)" }, "", false, true },
        { "a device closed under the manager is opened again",
          { "Speakers" }, 0, {}, "", false, "Speakers", {},
          { { Step::check }, { Step::closeUnder }, { Step::check }, { Step::check } },
          { "Audio output: \"Speakers\" was closed by its sound server",
            "Audio output: Speakers -> Speakers (system default, di=0, 1 outputs)" }, "" },
        { "the plug-in leaves the host's device alone",
          { "Speakers" }, 0, {}, "Headphones", true, "Speakers", {},
          { { Step::check, "", 3 }, { Step::status }, { Step::gap }, { Step::check } }, {}, "Headphones", true },
    };

    // Each row gets its own devices, harness and log, so no failed attempts or pending adoption
    // carry over to the next.
    for (const auto& row : rows)
    {
        // Declared before the harness, so the devices exist when the editor is made and outlive it
        // when the row ends.
        WrapperDevices devices (row.outputs);
        auto& type = devices.type();
        type.defaultOutput = row.defaultOutput;
        type.failing = row.failing;
        type.listsLastScan = row.listsLastScan;
        type.inputs = { "Mic" };
        // Opened before the editor exists, as a device that was already playing when the program's
        // window came up.
        if (row.openOutput.isNotEmpty())
        {
            ASSERT_TRUE (devices.audio.open (row.openOutput, row.openInput).isEmpty()) << row.name;
        }
        // Takes the manager out of the plug-in's reach, after the row has opened its device
        // through devices directly.
        if (row.plugIn)
            standaloneDeviceManagerHook = nullptr;

        EditorHarness harness (row.plugIn ? plugin : standalone);
        auto& processor = *harness.processor;
        // Set once the harness stands, so the row decides the pin and the adoption, whatever the
        // processor started with.
        processor.settings.audioOutputDevicePin = row.pin;
        processor.settings.adoptOutputPinPending = row.adoptPending;

        // Begins after the editor is made; lines logged during its construction don't count.
        const LogWatch log;
        for (const auto& action : row.actions)
            perform (action, *harness.editor, devices);

        // The whole list is compared, so an extra line fails the row as surely as a missing one.
        // That is how rows prove that a repeated check does nothing once the output is right.
        EXPECT_EQ (log.newLinesStartingWith ("Audio output: "), row.expectedLines)
            << row.name << "\n" << log.newLines().joinIntoString ("\n");
        EXPECT_EQ (processor.settings.audioOutputDevicePin, row.expectedPin) << row.name;
    }
}

// The output is already the right one here, so the input device alone must make the first check
// open the setup again. The second check returns false because nothing is left to change.
TEST (EditorOutputPin, DropsTheInputDeviceAndUsesTheDefaultChannelsOfTheOutput)
{
    WrapperDevices devices ({ "Speakers" });
    devices.type().inputs = { "Mic" };
    ASSERT_TRUE (devices.audio.open ("Speakers", "Mic").isEmpty());
    EditorHarness harness (standalone);

    EXPECT_TRUE (harness.editor->devices.applyPinnedOutputDevice());
    const auto setup = devices.audio.manager.getAudioDeviceSetup();
    EXPECT_TRUE (setup.inputDeviceName.isEmpty());
    // Clearing the name is not enough: the channel bits of the input have to be empty as well.
    EXPECT_TRUE (setup.inputChannels.isZero());
    EXPECT_EQ (setup.outputDeviceName, "Speakers");
    ASSERT_NE (devices.audio.manager.getCurrentAudioDevice(), nullptr);
    EXPECT_FALSE (harness.editor->devices.applyPinnedOutputDevice());
}

// Covers the way from the preferences to the saved pin, where the table above sets the pending
// flag by hand. The default is "Headphones" while "Speakers" is open, so following the default
// instead of adopting would show in the last expectation.
TEST (EditorOutputPin, AdoptsTheOpenDeviceWhenThePreferencesHadNoPinAndSavesIt)
{
    // Preferences that exist but hold no pin are what raises adoptOutputPinPending; they must be
    // in place before the harness makes its processor.
    AudioPluginAudioProcessor::getGlobalPrefsFile().replaceWithText ("<SonolumePrefs glowEnabled=\"1\"/>");
    WrapperDevices devices ({ "Speakers", "Headphones" });
    devices.type().defaultOutput = 1;
    ASSERT_TRUE (devices.audio.open ("Speakers").isEmpty());

    EditorHarness harness (standalone);
    ASSERT_TRUE (harness.processor->settings.adoptOutputPinPending);
    const LogWatch log;
    // No check is called directly: the editor's own ticks must lead to the adoption, and 200 of
    // them must still log it only once.
    harness.tick (200);

    EXPECT_EQ (log.newLinesStartingWith ("Audio output: adopted "), juce::StringArray (adoptedSpeakers));
    EXPECT_EQ (log.newLinesStartingWith ("Audio output: Speakers @"),
               juce::StringArray ("Audio output: Speakers @ 48000 Hz, 512 samples [pinned: Speakers]"));
    EXPECT_EQ (savedPrefsAttribute ("audioOutputDevicePin"), "Speakers");
    EXPECT_EQ (devices.audio.manager.getAudioDeviceSetup().outputDeviceName, "Speakers") << "the user was not moved";
}

// The choice comes before any tick, while the adoption is still pending. It must clear the pending
// flag as well as save the pin, or a later check could adopt over the user's choice.
TEST (EditorOutputPin, APinChosenBeforeTheAdoptionIsSaved)
{
    AudioPluginAudioProcessor::getGlobalPrefsFile().replaceWithText ("<SonolumePrefs/>");
    WrapperDevices devices ({ "Speakers", "Headphones" });
    EditorHarness harness (standalone);
    ASSERT_TRUE (harness.processor->settings.adoptOutputPinPending);

    harness.editor->setPinnedOutputDevice ("Headphones");
    EXPECT_EQ (savedPrefsAttribute ("audioOutputDevicePin"), "Headphones");
    EXPECT_FALSE (harness.processor->settings.adoptOutputPinPending);
    EXPECT_EQ (devices.audio.manager.getAudioDeviceSetup().outputDeviceName, "Headphones");
    EXPECT_EQ (harness.editor->topBar.sources.audioButton.getButtonText(), "Headphones");
}

// Setting a pin has to start the count of failed attempts afresh, even when the name is the same
// as before.
TEST (EditorOutputPin, ANewPinIsTriedAtOnceEvenAfterTheLastOneGaveUp)
{
    WrapperDevices devices ({ "Speakers", "USB DAC" });
    devices.type().failing = { "USB DAC" };
    EditorHarness harness (standalone);
    auto& editor = *harness.editor;
    editor.setPinnedOutputDevice ("USB DAC");
    // Together with the try made by setting the pin, these six checks go past the limit of five
    // attempts.
    for (int i = 0; i < 6; ++i)
        editor.devices.applyPinnedOutputDevice();

    // Started after the failures, so the successful open below is the only line it may hold.
    const LogWatch log;
    EXPECT_FALSE (editor.devices.applyPinnedOutputDevice()) << "given up";
    devices.type().failing.clear();
    // The line starts from "(none)" because the failed opens left no device open.
    editor.setPinnedOutputDevice ("USB DAC");
    EXPECT_EQ (log.newLinesStartingWith ("Audio output: "),
               juce::StringArray ("Audio output: (none) -> USB DAC (pinned, di=-1, 2 outputs)"));
    EXPECT_NE (devices.audio.manager.getCurrentAudioDevice(), nullptr);
}

// Devices of JUCE's "ALSA" type go through the sound server. One that stops taking clients (stopped,
// its queue full) refuses every open: such an open says nothing of the device and counts no
// attempt, however often that happens, and once the server answers again the output opens.
TEST (EditorOutputPin, OpensRefusedByASilentServerCountNoAttemptAndTheOutputOpensOnceItAnswers)
{
    // The fake type is named "ALSA" so that its devices count as going through this server. An
    // empty string from start() means that it came up.
    PrivatePulseServer server;
    ASSERT_EQ (server.start (PrivatePulseServer::Output::none), "");
    FakeAudioDevices devices ({ "default" }, "ALSA");
    auto& type = *devices.type;
    type.failing = { "default" };
    // Kept outside the callback, because the server's queue has to stay full after the open has
    // failed, until the round ends.
    std::unique_ptr<FullSocketQueue> queue;
    // The server goes silent during the open and not before it: apply() must first find it
    // answering, or it would not try the device at all. Pausing stops the server from taking
    // clients, and the full queue keeps new ones from waiting in line.
    type.onOpen = [&]
    {
        server.pause();
        queue = std::make_unique<FullSocketQueue> (server.socketPath());
    };

    // Polls for up to 200 pauses of 100 ms, about 20 seconds, and then reports the state at the
    // end, so a server that never answers fails the assertion and doesn't hang the test.
    const auto awaitAnswer = []
    {
        for (int i = 0; i < 200 && ! SoundServerCheck::serverAnswers (SoundServerCheck::Server::pulse); ++i)
            std::this_thread::sleep_for (std::chrono::milliseconds (100));
        return SoundServerCheck::serverAnswers (SoundServerCheck::Server::pulse);
    };

    const auto processor = testsupport::makeProcessor (standalone);
    OutputDevicePin pin (*processor);
    const LogWatch log;
    // Seven rounds, two more than the five attempts after which a device is given up. If refusals
    // counted, a later round would not try the open and its first expectation would fail.
    for (int refusal = 0; refusal < 7; ++refusal)
    {
        ASSERT_TRUE (awaitAnswer()) << server.daemonOutput();
        // True means that an open was tried, even though it failed. The next apply() must return
        // false, as the silent server is reason enough not to try again.
        EXPECT_TRUE (pin.apply (devices.manager)) << "refusal " << refusal;
        EXPECT_EQ (pin.getFailedAttempts(), 0) << "refusal " << refusal << " counted while the server is silent";
        EXPECT_FALSE (pin.apply (devices.manager)) << "tried while the server is silent";
        // Undoes both halves of the silence, the full queue and the paused server; the next round
        // waits for an answer before it tries again.
        queue.reset();
        server.resume();
    }
    // One failure for each of the seven rounds, which also shows that the second apply() of a
    // round never reached the device.
    EXPECT_EQ (log.newLinesStartingWith ("Audio output: FAILED to open \"default\"").size(), 7);

    type.failing.clear();
    // Without this the open that should succeed would silence the server once more.
    type.onOpen = nullptr;
    ASSERT_TRUE (awaitAnswer());
    EXPECT_TRUE (pin.apply (devices.manager));
    EXPECT_NE (devices.manager.getCurrentAudioDevice(), nullptr) << log.newLines().joinIntoString ("\n");
}

// A device that goes through a sound server stays listed while the server is gone, as ALSA's
// default does, and fails to open then ("no channels"): no open is spent on it, one that fails as
// the server ends counts no attempt, and the output opens once a server is back.
TEST (EditorOutputPin, ADeviceListedWhileItsServerIsGoneIsNotOpenedAndCountsNoAttemptUntilItIsBack)
{
    // Hides the table's Row within this test. failedOpens is the number of opens that may fail in
    // seven checks: 0 if the server was gone beforehand, 1 if it ends during the first open.
    struct Row
    {
        const char* name;
        bool endsAsTheDeviceOpens;
        int failedOpens;
    };
    const Row rows[] = {
        { "the server gone before the checks", false, 0 },
        { "the server ending as the device opens", true, 1 },
    };

    // Waits until the server counts as away, which may take a while after it ends. The server is
    // asked again on each pass, but that answer is dropped: isServerAway() decides.
    const auto serverIsGone = []
    {
        for (int i = 0; i < 200 && ! SoundServerCheck::isServerAway (SoundServerCheck::Server::pulse); ++i)
        {
            SoundServerCheck::serverAnswers (SoundServerCheck::Server::pulse);
            std::this_thread::sleep_for (std::chrono::milliseconds (100));
        }
        return SoundServerCheck::isServerAway (SoundServerCheck::Server::pulse);
    };

    for (const auto& row : rows)
    {
        SCOPED_TRACE (row.name);
        PrivatePulseServer server;
        ASSERT_EQ (server.start (PrivatePulseServer::Output::none), "");
        // The server must be known to answer first, so that its end is a change from a working
        // state in both rows.
        ASSERT_TRUE (SoundServerCheck::serverAnswers (SoundServerCheck::Server::pulse));
        FakeAudioDevices devices ({ "default" }, "ALSA");
        auto& type = *devices.type;
        type.failing = { "default" };
        if (row.endsAsTheDeviceOpens)
            type.onOpen = [&server] { server.kill(); };
        else
            server.kill();
        // The wait applies only to the row that has already ended its server. In the other one the
        // server still runs at this point, so waiting for its end would use up all 200 passes and
        // fail.
        ASSERT_TRUE (row.endsAsTheDeviceOpens || serverIsGone());

        const auto processor = testsupport::makeProcessor (standalone);
        OutputDevicePin pin (*processor);
        const LogWatch log;
        // Seven checks again, to go past the limit of five; the count is read after each one, so a
        // failure names the check that raised it.
        for (int check = 1; check <= 7; ++check)
        {
            pin.apply (devices.manager);
            EXPECT_EQ (pin.getFailedAttempts(), 0) << "check " << check << ": an attempt counted while the server is gone";
        }
        EXPECT_EQ (log.newLinesStartingWith ("Audio output: FAILED to open \"default\"").size(), row.failedOpens)
            << "opens tried while the server is gone\n" << log.newLines().joinIntoString ("\n");

        // Makes the device able to open and keeps the callback from ending the new server as it
        // does.
        type.failing.clear();
        type.onOpen = nullptr;
        ASSERT_EQ (server.start (PrivatePulseServer::Output::none), "");
        // The return of the server need not be noticed at the first check, so checks go on until a
        // device is open or 200 have passed.
        for (int check = 0; check < 200 && devices.manager.getCurrentAudioDevice() == nullptr; ++check)
        {
            pin.apply (devices.manager);
            std::this_thread::sleep_for (std::chrono::milliseconds (100));
        }
        EXPECT_NE (devices.manager.getCurrentAudioDevice(), nullptr) << "not opened once the server is back";
    }
}
