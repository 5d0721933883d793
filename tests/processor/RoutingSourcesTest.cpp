/*
 * Exercises the audio sources outside the plug-in's own buses: desktop capture on bridge source 1
 * and the input device on the bridge's input slot. Failures leave by three ways, the log, a
 * permission notice and a status bar text, and the tests check which of them each failure uses.
 * Fakes stand in for the capture and for most input devices, while private sound servers play the
 * part of servers that come and go. An input that waits is retried through keepInputOpen, which
 * the tests call in place of the heartbeat.
 */
#include "processor/StandaloneDeviceManagerHook.h"
#include "tests/engine/devices/FakeAudioDevices.h"
#include "tests/engine/devices/jack/JackDummyServer.h"
#include "tests/engine/devices/pulse/PrivatePulseServer.h"
#include "tests/processor/TakesTestSupport.h"

namespace
{
using Notice = ExternalSources::PermissionNoticeKind;

/** The standalone wrapper's device manager as the hook finds it; null for none. */
juce::AudioDeviceManager* wrapperDevices = nullptr;

class ExternalAudio : public ProcessorWithFakes
{
protected:
    void SetUp() override
    {
        ProcessorWithFakes::SetUp();
        // The hook reads the pointer at each call, so a test changes the output device manager
        // just by assigning wrapperDevices.
        standaloneDeviceManagerHook = [] { return wrapperDevices; };
    }

    void TearDown() override
    {
        // Both are globals that outlive the test. An ASSERT that leaves a loop early skips the
        // reset there, and wrapperDevices would still point at a manager that was local to the
        // loop.
        standaloneDeviceManagerHook = nullptr;
        wrapperDevices = nullptr;
    }

    int takeNotice()
    {
        // Taking a notice also removes it, so a test that asks twice sees the second answer only
        // after the first is gone. Without a notice the kind is not read at all.
        int kind = -1;
        return processor->externalSources.takePermissionNotice (kind) ? kind : Notice::noPermissionNotice;
    }
};
} // namespace

//==============================================================================
TEST_F (ExternalAudio, DesktopCaptureFeedsSourceOneWhileItIsOn)
{
    processor->externalSources.setDesktopCaptureEnabled (true);
    EXPECT_EQ (fakes.desktop->starts, 1);
    EXPECT_TRUE (processor->externalSources.desktopCaptureActive.load());
    // Two states have to move together: the capture's own flag and the bridge source that carries
    // its audio. A source left on after the capture stops would stay in the routing without being
    // fed.
    EXPECT_TRUE (processor->routing.audioBridge.isEnabled (1));

    processor->externalSources.setDesktopCaptureEnabled (true);
    EXPECT_EQ (fakes.desktop->starts, 1) << "a running capture is not started again";

    processor->externalSources.setDesktopCaptureEnabled (false);
    EXPECT_EQ (fakes.desktop->stops, 1);
    EXPECT_FALSE (processor->externalSources.desktopCaptureActive.load());
    EXPECT_FALSE (processor->routing.audioBridge.isEnabled (1));

    processor->externalSources.setDesktopCaptureEnabled (true);
    EXPECT_EQ (fakes.desktop->starts, 2) << "the capture made first is started again";
    EXPECT_EQ (takeNotice(), Notice::noPermissionNotice);
}

TEST_F (ExternalAudio, DesktopCaptureThatCannotRunLeavesALogLine)
{
    struct Case { const char* name; bool plugIn, available, refuses; const char* line; int notice; };
    // The plug-in row has a capture available, so the wrapper alone makes it fail. Only the
    // refused start asks for a notice, as a missing back end is nothing a permission could mend.
    const Case cases[] = {
        { "plug-in", true, true, false,
          "Desktop capture unavailable (not Standalone, or the OS backend reports unsupported).", Notice::noPermissionNotice },
        { "no back end", false, false, false, "Desktop capture: backend could not be created.", Notice::noPermissionNotice },
        { "start refused", false, true, true,
          "Desktop capture: start() refused (permission denied, or no capturable output device).", Notice::desktopAudioNotice },
    };

    for (const auto& c : cases)
    {
        // Each row gets a new processor, since the wrapper type is fixed when it is made. The
        // fakes are set afterwards, before the capture is switched on, and the log is watched from
        // there on.
        remake (c.plugIn ? juce::AudioProcessor::wrapperType_VST3 : juce::AudioProcessor::wrapperType_Standalone);
        fakes.setAvailable (true, true, c.available);
        fakes.desktop->refuseStart = c.refuses;
        const LogWatch log;

        processor->externalSources.setDesktopCaptureEnabled (true);
        EXPECT_EQ (log.newLinesStartingWith ("Desktop capture"), juce::StringArray (c.line)) << c.name;
        EXPECT_FALSE (processor->externalSources.desktopCaptureActive.load()) << c.name;
        EXPECT_FALSE (processor->routing.audioBridge.isEnabled (1)) << c.name;
        EXPECT_EQ (takeNotice(), c.notice) << c.name;
    }
}

TEST_F (ExternalAudio, DesktopCaptureFailingLaterStaysOnWithANotice)
{
    processor->externalSources.setDesktopCaptureEnabled (true);
    const LogWatch log;
    // Calls the capture's error callback directly, as a back end would that fails while running.
    // Unlike a refused start, this leaves the capture switched on.
    fakes.desktop->onError ("the output device went away");

    EXPECT_EQ (log.newLinesStartingWith ("Desktop capture"), juce::StringArray ("Desktop capture failed: the output device went away"));
    EXPECT_EQ (takeNotice(), Notice::desktopAudioNotice);
    EXPECT_TRUE (processor->externalSources.desktopCaptureActive.load());
}

// The input's failures as the device layer and the sound servers tell them: one that waits for its
// server (not there yet, or gone) or for its device opens by itself once it is back, with a log line
// and nothing shown; only a refused permission, the device's own (its error's code) or its
// server's, asks for the microphone notice.
TEST_F (ExternalAudio, AnInputWaitsQuietlyForItsServerOrDeviceAndOnlyARefusedPermissionAsksForTheNotice)
{
    // With none no server object is made. With notYetThere it is made but not started until the
    // recovery below; gone is started and then killed; deniesAccess runs but turns its clients
    // away.
    enum class Pulse { none, notYetThere, gone, deniesAccess };
    struct Row
    {
        const char* name;
        Pulse pulse;
        const char* typeName;
        const char* device;
        bool listed;
        const char* error;
        const char* waitLine; // empty: no wait
        int notice;
    };
    // Kept in a local because the rows hold only a raw pointer into its text, which has to stay
    // valid through the loop.
    const juce::String refused ("Could not open input device \"hw:CARD=Mic,DEV=0\": Permission denied (-13)");
    const Row rows[] = {
        { "server not yet there", Pulse::notYetThere, "ALSA", "default", true, "no channels",
          "Audio input: \"default\" waits for its sound server -- it opens once the server runs", Notice::noPermissionNotice },
        { "server gone", Pulse::gone, "ALSA", "default", true, "no channels",
          "Audio input: \"default\" waits for its sound server -- it opens once the server runs", Notice::noPermissionNotice },
        { "device missing", Pulse::none, "Test", "USB Mic", false, "",
          "Audio input: \"USB Mic\" is not there -- it opens once it is back", Notice::noPermissionNotice },
        { "permission refused by the device", Pulse::none, "Test", "USB Mic", true, refused.toRawUTF8(), "", Notice::microphoneNotice },
        { "permission refused by the sound server", Pulse::deniesAccess, "ALSA", "default", true, "no channels", "",
          Notice::microphoneNotice },
    };

    for (const auto& row : rows)
    {
        SCOPED_TRACE (row.name);
        std::unique_ptr<PrivatePulseServer> server;
        if (row.pulse != Pulse::none)
            server = std::make_unique<PrivatePulseServer>();
        if (row.pulse == Pulse::gone)
        {
            ASSERT_EQ (server->start (PrivatePulseServer::Output::none), "");
            // The server must be seen answering before it is killed; otherwise this row would be
            // the same as the one whose server was never there.
            ASSERT_TRUE (SoundServerCheck::serverAnswers (SoundServerCheck::Server::pulse));
            server->kill();
        }
        if (row.pulse == Pulse::deniesAccess)
            ASSERT_EQ (server->startDenyingAccess(), "");

        FakeInputManagers managers;
        managers.typeName = row.typeName;
        if (row.listed)
            managers.inputs.add (row.device);
        // An empty text means that the device does not fail to open. In the row of the missing
        // device it is simply not listed.
        if (juce::String (row.error).isNotEmpty())
        {
            managers.failing.add (row.device);
            managers.failingError = row.error;
        }
        auto& sources = processor->externalSources;
        // The tap is replaced before the device is opened, so that the attempt goes to this row's
        // fake managers and not to the machine's devices.
        sources.inputMeterTap = makeTimed<InputMeterTap> ("inputMeterTap", processor->routing.audioBridge, AudioBridge::inputSlot,
                                                          managers.maker(), managers.devicesChanged());
        auto& tap = *sources.inputMeterTap;
        sources.inputDevice.set (row.device);
        const LogWatch log;

        sources.openInputDevice (true);
        // Three further checks without a pause. They must neither build another device manager nor
        // log anything new, so made stays at 1 after four attempts.
        for (int second = 0; second < 3; ++second)
            sources.keepInputOpen();
        EXPECT_FALSE (tap.isOpen.load());
        EXPECT_EQ (managers.made, 1) << "the checks of a waiting input scanned every device type afresh";
        const auto lines = log.newLinesStartingWith ("Audio input: ");
        ASSERT_FALSE (lines.isEmpty());
        EXPECT_TRUE (lines[0].startsWith ("Audio input: could not open device \"" + juce::String (row.device) + "\": ")) << lines[0];
        const auto waits = juce::String (row.waitLine).isNotEmpty();
        // The first line gives the failure; a second follows only for an input that waits. A
        // killed server gives two lines and no notice, whereas a device refusing permission gives
        // one line and the microphone notice, and its row ends here.
        EXPECT_EQ (lines, waits ? juce::StringArray (lines[0], row.waitLine) : juce::StringArray (lines[0])) << "logged once";
        EXPECT_EQ (takeNotice(), row.notice);
        EXPECT_EQ (sources.takeStatusNotice(), "") << log.newLinesStartingWith ("Audio").joinIntoString ("\n");
        if (! waits)
            continue;

        // back: the server runs, or the device is there
        if (server != nullptr)
            ASSERT_EQ (server->start (PrivatePulseServer::Output::none), "");
        // Most waiting rows list their device already, and a second entry would show the same name
        // twice. Clearing the failures lets the next attempt succeed.
        managers.inputs.addIfNotAlreadyThere (row.device);
        managers.failing.clear();
        // the checks as the heartbeat makes them, ten times faster
        for (int check = 0; check < 200 && ! tap.isOpen; ++check)
        {
            sources.keepInputOpen();
            std::this_thread::sleep_for (std::chrono::milliseconds (tap.isOpen ? 0 : 100));
        }
        EXPECT_TRUE (tap.isOpen.load()) << tap.lastError << "\n" << log.newLinesStartingWith ("Audio").joinIntoString ("\n");
        EXPECT_TRUE (processor->routing.audioBridge.isEnabled (AudioBridge::inputSlot));
        // The text is cut before the reason, because a returning server and a returning device are
        // worded differently.
        EXPECT_EQ (log.newLinesStartingWith ("Audio input: opened \"" + juce::String (row.device) + "\" now that ").size(), 1);
        EXPECT_EQ (takeNotice(), Notice::noPermissionNotice);
        // Closed while this row's server and managers still exist, as both go out of scope with
        // the loop body.
        sources.openInputDevice (false);
    }
}

// Any other failure says its reason in the status bar, and asks for no permission; the same name
// as the output device is said to be a device conflict in the log.
TEST_F (ExternalAudio, AnInputThatFailsOtherwiseSaysWhyInTheStatusBarAndAsksForNoPermission)
{
    struct Case { const char* name; const char* outputDevice; bool sameDevice; };
    // The names are compared exactly: "studio interface" is not taken for "Studio Interface", so
    // that row gets no line about a conflict.
    const Case cases[] = {
        { "the device the program plays through", "Studio Interface", true },
        { "a name differing in case", "studio interface", false },
        { "another output device", "Speakers", false },
        { "no output device", nullptr, false },
    };

    for (const auto& c : cases)
    {
        FakeAudioDevices devices (c.outputDevice != nullptr ? juce::StringArray (c.outputDevice) : juce::StringArray());
        wrapperDevices = nullptr;
        if (c.outputDevice != nullptr)
        {
            ASSERT_TRUE (devices.open (c.outputDevice).isEmpty()) << c.name;
            wrapperDevices = &devices.manager;
        }
        FakeInputManagers managers;
        managers.inputs = { "Studio Interface" };
        // The device is listed but refuses to open. No error text is set, so the fake answers with
        // its default, the "Device busy" expected below.
        managers.failing = managers.inputs;
        processor->externalSources.inputMeterTap = makeTimed<InputMeterTap> ("inputMeterTap", processor->routing.audioBridge,
                                                                             AudioBridge::inputSlot, managers.maker());

        processor->externalSources.inputDevice.set ("Studio Interface");
        const LogWatch log;
        processor->externalSources.openInputDevice (true);

        const auto lines = log.newLinesStartingWith ("Audio input: ");
        ASSERT_EQ (lines.size(), c.sameDevice ? 2 : 1) << c.name;
        // A null name becomes an empty juce::String, so without an output device the line ends in:
        // currently open: "".
        EXPECT_EQ (lines[0], "Audio input: could not open device \"Studio Interface\": Device busy [output device currently open: \""
                                 + juce::String (c.outputDevice) + "\"]");
        if (c.sameDevice)
        {
            EXPECT_EQ (lines[1], "Audio input: that is the SAME device the synth is playing through. A duplex driver "
                                 "(ASIO) cannot be opened twice in one process, so this is a device conflict, NOT a "
                                 "microphone permission problem.");
        }
        EXPECT_EQ (takeNotice(), Notice::noPermissionNotice) << c.name;
        // The status bar gets the bare reason. The open output device is named only in the log.
        EXPECT_EQ (processor->externalSources.takeStatusNotice(), "Input \"Studio Interface\" did not open: Device busy") << c.name;
        EXPECT_FALSE (processor->routing.audioBridge.isEnabled (2)) << c.name;
        // Cleared before the devices it points into are destroyed at the end of the loop body.
        wrapperDevices = nullptr;
    }
}

TEST_F (ExternalAudio, ThePlugInOpensNoInputDevice)
{
    remake (juce::AudioProcessor::wrapperType_VST3);
    processor->externalSources.inputDevice.set ("Studio Interface");
    const LogWatch log;
    processor->externalSources.openInputDevice (true);

    EXPECT_TRUE (log.newLinesStartingWith ("Audio input").isEmpty());
    EXPECT_EQ (processor->externalSources.inputMeterTap, nullptr) << "the input tap is the standalone program's";
    EXPECT_FALSE (processor->externalSources.isInputOpen());
    EXPECT_EQ (takeNotice(), Notice::noPermissionNotice);
}

TEST_F (ExternalAudio, AnInputRefusedWhileTheJackServerIsSilentAsksForNoPermissionAndOpensOnceItAnswers)
{
    JackDummyServer jack;
    ASSERT_TRUE (jack.isRunning());
    // Unlike end() in the next test, this leaves a server that resume() can wake again. A call to
    // it could block, which is why the open is timed against a bound.
    jack.stop();
    processor->externalSources.inputDevice.set ("system");
    const LogWatch log;
    EXPECT_LT (jack.secondsTaken ([this] { processor->externalSources.openInputDevice (true); }),
               JackDummyServer::stalledCallBoundSeconds);

    const auto lines = log.newLinesStartingWith ("Audio input: ");
    ASSERT_EQ (lines.size(), 2) << lines.joinIntoString ("\n");
    EXPECT_TRUE (lines[0].startsWith ("Audio input: could not open device \"system\": the JACK server is not answering")) << lines[0];
    EXPECT_EQ (lines[1], "Audio input: \"system\" waits for its sound server -- it opens once the server runs");
    EXPECT_EQ (takeNotice(), Notice::noPermissionNotice);

    // Asked again as the heartbeat asks, once a second: quietly while the server stays silent,
    // and opened once it answers.
    EXPECT_LT (jack.secondsTaken ([this] { processor->externalSources.keepInputOpen(); }),
               JackDummyServer::stalledCallBoundSeconds);
    // Still the two lines of the first attempt: a repeated check that finds the server silent logs
    // nothing.
    EXPECT_EQ (log.newLinesStartingWith ("Audio input: ").size(), 2);
    jack.resume();
    auto& tap = *processor->externalSources.inputMeterTap;
    // Here the checks keep the heartbeat's own pace of one a second, for at most 20 tries.
    for (int second = 0; second < 20 && ! tap.isOpen; ++second)
    {
        processor->externalSources.keepInputOpen();
        std::this_thread::sleep_for (std::chrono::milliseconds (tap.isOpen ? 0 : 1000));
    }
    EXPECT_TRUE (tap.isOpen.load()) << tap.lastError;
    EXPECT_TRUE (processor->routing.audioBridge.isEnabled (2));
    EXPECT_EQ (log.newLinesStartingWith ("Audio input: opened \"system\" now that the sound server answers").size(), 1);
    processor->externalSources.openInputDevice (false);
}

// A JACK server that ends (restarted from a control panel) closes the input tap's device: the
// input waits for the server without a word to the user, and opens on the new one by itself, as
// often as that happens.
TEST_F (ExternalAudio, AnInputOnAJackServerThatEndsOpensOnTheNextServerByItself)
{
    JackDummyServer jack;
    ASSERT_TRUE (jack.isRunning());
    auto& sources = processor->externalSources;
    auto& tap = *sources.inputMeterTap;
    sources.inputDevice.set ("system");
    sources.openInputDevice (true);
    ASSERT_TRUE (tap.isOpen.load()) << tap.lastError;
    // Watched only from here, after the first opening, so that the counts at the end cover nothing
    // but the restarts.
    const LogWatch log;

    // the heartbeat asks once a second
    const auto secondsUntil = [&] (const std::function<bool()>& condition)
    {
        for (int second = 0; second < 20 && ! condition(); ++second)
        {
            sources.keepInputOpen();
            std::this_thread::sleep_for (std::chrono::milliseconds (condition() ? 0 : 1000));
        }
        return condition();
    };
    for (int restart = 1; restart <= 2; ++restart)
    {
        SCOPED_TRACE ("restart " + std::to_string (restart));
        jack.end();
        EXPECT_TRUE (secondsUntil ([&] { return ! tap.isOpen; })) << "the stopped input was not closed";
        // With no server running, further checks must leave the input closed and log no failure;
        // the last expectations count on that silence.
        for (int second = 0; second < 3; ++second)
            sources.keepInputOpen();
        EXPECT_FALSE (tap.isOpen.load());

        jack.startAgain();
        ASSERT_TRUE (jack.isRunning());
        // An open device alone is not enough: the callback shows that audio really runs on the new
        // server.
        EXPECT_TRUE (secondsUntil ([&] { return tap.isOpen && tap.hasCalledBack(); })) << tap.lastError;
        EXPECT_TRUE (processor->routing.audioBridge.isEnabled (AudioBridge::inputSlot));
    }
    // Two restarts give two lines of each kind. The second round shows that an input reopened by
    // itself can wait and recover again.
    EXPECT_EQ (log.newLinesStartingWith ("Audio input: \"system\" stopped -- it opens again once its sound server answers").size(), 2);
    EXPECT_EQ (log.newLinesStartingWith ("Audio input: opened \"system\" now that the sound server answers").size(), 2);
    EXPECT_TRUE (log.newLinesStartingWith ("Audio input: could not open").isEmpty()) << log.newLines().joinIntoString ("\n");
    EXPECT_EQ (takeNotice(), Notice::noPermissionNotice);
    sources.openInputDevice (false);
}

TEST_F (ExternalAudio, ClosingTheInputTurnsItsSourceOff)
{
    // Switched on by hand, since no input was opened in this test and closing would otherwise have
    // nothing to turn off.
    processor->routing.audioBridge.setEnabled (2, true);
    processor->externalSources.openInputDevice (false);
    EXPECT_FALSE (processor->routing.audioBridge.isEnabled (2));
    EXPECT_FALSE (processor->externalSources.inputMeterTap->isOpen.load());

    // False here means that nothing was opened. The name is stored all the same, ready for the
    // next time the input is switched on.
    EXPECT_FALSE (processor->externalSources.setInputDevice ("Line In")) << "a closed input stays closed";
    EXPECT_EQ (processor->externalSources.inputDevice.get(), "Line In");
    EXPECT_FALSE (processor->externalSources.inputMeterTap->isOpen.load());
}

TEST_F (ExternalAudio, TheFirstNoticePostedWins)
{
    fakes.desktop->refuseStart = true;
    processor->externalSources.setDesktopCaptureEnabled (true);
    FakeInputManagers managers;
    managers.inputs = { "USB Mic" };
    managers.failing = managers.inputs;
    managers.failingError = "Could not open input device \"hw:CARD=Mic,DEV=0\": Permission denied (-13)";
    processor->externalSources.inputMeterTap = makeTimed<InputMeterTap> ("inputMeterTap", processor->routing.audioBridge,
                                                                         AudioBridge::inputSlot, managers.maker());
    processor->externalSources.inputDevice.set ("USB Mic");
    processor->externalSources.openInputDevice (true);

    // There is room for one notice, and the earliest keeps it. The input's refusal came second and
    // was dropped, not queued, so the next take finds nothing.
    EXPECT_EQ (takeNotice(), Notice::desktopAudioNotice);
    EXPECT_EQ (takeNotice(), Notice::noPermissionNotice) << "the microphone notice was dropped";

    // Once the first notice has been taken the place is free again, and the same rule holds for
    // the next two.
    processor->externalSources.postPermissionNotice (Notice::screenRecordingNotice);
    processor->externalSources.postPermissionNotice (Notice::microphoneNotice);
    EXPECT_EQ (takeNotice(), Notice::screenRecordingNotice);
}

TEST_F (ExternalAudio, PrepareBringsBackTheSourcesThatWereOn)
{
    processor->externalSources.setDesktopCaptureEnabled (true);
    processor->prepareToPlay (44100.0, 512);

    // Preparing stops and restarts the running capture once: one stop, and a second start after
    // the one made by switching it on.
    EXPECT_EQ (fakes.desktop->stops, 1);
    EXPECT_EQ (fakes.desktop->starts, 2);
    EXPECT_TRUE (processor->externalSources.desktopCaptureActive.load());
    EXPECT_TRUE (processor->routing.audioBridge.isEnabled (1));

    processor->externalSources.setDesktopCaptureEnabled (false);
    // The capture was switched off just before, so this prepare must leave the number of starts at
    // 2.
    processor->prepareToPlay (48000.0, 256);
    EXPECT_EQ (fakes.desktop->starts, 2) << "a capture that was off stays off";
}
