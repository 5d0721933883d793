#include "editor/DeviceHousekeeping.h"
#include "tests/LogWatch.h"
#include "tests/editor/WrapperDevices.h"
#include "tests/engine/devices/jack/JackDummyServer.h"
#include "tests/engine/devices/pulse/PrivatePulseServer.h"
#include "tests/processor/MakeProcessor.h"
#include "engine/devices/SoundServerCheck.h"
#include "engine/devices/jack/JackDeviceType.h"

#include <gtest/gtest.h>

// The device housekeeping on its own, with a processor and the wrapper's devices but no editor.

namespace
{
using testsupport::standalone;
using testsupport::plugin;

struct Housekeeping
{
    explicit Housekeeping (juce::AudioProcessor::WrapperType wrapper)
        : processor (testsupport::makeProcessor (wrapper)), devices (*processor, clock)
    {
        devices.onDevicesChanged = [this] { ++changes; };
    }

    /** The heartbeat's watchdog step, 16 ms of the millisecond counter after the last. */
    void tick (int count = 1)
    {
        for (int i = 0; i < count; ++i)
        {
            counterMs += tickMs;
            devices.watchAudioCallback();
        }
    }

    static constexpr juce::uint32 tickMs = 16;
    juce::int64 wallClockMs = 1700000000000;
    // near its wrap, which the watchdog's times cross
    juce::uint32 counterMs = 0xffffffffu - 3000;
    EditorClock clock { [this] { return wallClockMs; }, [this] { return counterMs; } };
    std::unique_ptr<AudioPluginAudioProcessor> processor;
    DeviceHousekeeping devices;
    int changes = 0;
};

/** The standalone wrapper's device manager on JACK, as the hook hands it out, with the output
    open on the server's default device and a callback that counts the device's blocks. */
struct WrapperOnJack : juce::AudioIODeviceCallback
{
    WrapperOnJack()
    {
        manager.addAudioDeviceType (JackDeviceType::create());
        opened = manager.initialise (0, 2, nullptr, false);
        manager.addAudioCallback (this);
    }

    ~WrapperOnJack() override
    {
        manager.removeAudioCallback (this);
    }

    /** The device's callback runs: twenty more blocks within twenty seconds. */
    bool blocksArrive() const
    {
        const auto target = blocks.load() + 20;
        for (int wait = 0; wait < 400 && blocks.load() < target; ++wait)
            std::this_thread::sleep_for (std::chrono::milliseconds (50));
        return blocks.load() >= target;
    }

    void audioDeviceIOCallbackWithContext (const float* const*, int, float* const* outputs, int numOutputs, int numSamples,
                                           const juce::AudioIODeviceCallbackContext&) override
    {
        for (int channel = 0; channel < numOutputs; ++channel)
            juce::FloatVectorOperations::clear (outputs[channel], numSamples);
        ++blocks;
    }
    void audioDeviceAboutToStart (juce::AudioIODevice*) override {}
    void audioDeviceStopped() override {}

    juce::AudioDeviceManager manager;
    const WrapperManagerHook hook { manager };
    juce::String opened;
    std::atomic<int> blocks { 0 };
};

/** Waits up to twenty seconds for the condition, asking it again each tenth of a second. */
bool within20Seconds (const std::function<bool()>& condition)
{
    for (int wait = 0; wait < 200 && ! condition(); ++wait)
        std::this_thread::sleep_for (std::chrono::milliseconds (100));
    return condition();
}

/** The heartbeat's device steps for about a second, with the messages between them handled as
    the message loop would: 60 ticks of the watchdog, then the output check. */
void aboutASecond (Housekeeping& h)
{
    h.tick (60);
    testsupport::runMessageLoop (20);
    h.devices.applyPinnedOutputDevice();
    testsupport::runMessageLoop (20);
}

bool playsOn (const juce::AudioDeviceManager& manager)
{
    auto* device = manager.getCurrentAudioDevice();
    return device != nullptr && device->isOpen();
}

/** The output check, asked every tenth of a second, opens the wrapper's device within twenty
    seconds, and the device plays. */
bool outputCheckOpensTheDevice (Housekeeping& h, WrapperOnJack& wrapper)
{
    return within20Seconds ([&] { h.devices.applyPinnedOutputDevice(); return playsOn (wrapper.manager); })
        && wrapper.blocksArrive();
}

constexpr int watchdogTicks = 48;
constexpr int startGraceTicks = 313;

/** The standalone wrapper's device manager on JUCE's ALSA type, as the hook hands it out, with the
    output open on the type's default device and the processor playing on it, as the wrapper's
    player plays it. */
struct WrapperOnAlsa : WrapperPlayer
{
    explicit WrapperOnAlsa (AudioPluginAudioProcessor& processor)
    {
        manager.addAudioDeviceType (std::unique_ptr<juce::AudioIODeviceType> (juce::AudioIODeviceType::createAudioIODeviceType_ALSA()));
        opened = manager.initialise (0, 2, nullptr, false);
        play (processor);
    }
};

/** A JACK server of the test's own with the wrapper's output playing on it. */
class DeviceHousekeepingOnJack : public ::testing::Test
{
protected:
    void SetUp() override
    {
        ASSERT_TRUE (jack.isRunning());
        ASSERT_EQ (wrapper.opened, "");
        ASSERT_TRUE (wrapper.blocksArrive());
    }

    JackDummyServer jack;
    WrapperOnJack wrapper;
};
} // namespace

TEST (DeviceHousekeeping, TheWatchdogRestartsAFrozenDeviceEvery48ChecksAtMostThreeTimes)
{
    WrapperDevices wrapper ({ "Speakers" });
    wrapper.audio.open ("Speakers");
    Housekeeping h (standalone);
    const LogWatch log;

    h.tick (47);
    EXPECT_TRUE (log.newLinesStartingWith ("Audio: callback is not advancing").isEmpty()) << "47 checks";
    h.tick (48 * 5 - 47);

    EXPECT_EQ (log.newLinesStartingWith ("Audio: callback is not advancing").size(), 3);
    EXPECT_EQ (wrapper.type().devicesCreated - 1, 3);
}

// A sound server takes the first blocks that ALSA's pulse plugin buffers only as its sink plays,
// which may take seconds: JUCE's ALSA thread then waits with the buffer full after four blocks; a
// server that is busy plays its clients' blocks in bursts, with pauses between. A started device is
// left alone for 5 s, whatever it plays, and then restarted once it stands still for 768 ms; one
// whose I/O failed, as JUCE's ALSA device's does when its server restarts under it, waits on no
// sink: it is restarted as soon as one that started long ago.
TEST (DeviceHousekeeping, TheWatchdogLeavesAStartedDeviceAloneForFiveSecondsUnlessItsIoFailed)
{
    struct Burst { juce::uint32 fromMs, toMs; };
    struct Case { const char* what; std::vector<Burst> plays; bool ioFails; juce::uint32 restartMs; };
    const Case cases[] = {
        { "nothing played", {}, false, 5008 },
        { "four blocks that fill the server's buffer", { { 0, 64 } }, false, 5008 },
        { "its first second, then still", { { 0, 1000 } }, false, 5008 },
        { "bursts and pauses as its server catches up", { { 0, 300 }, { 2300, 2600 }, { 4400, 4500 } }, false, 4496 + 768 },
        { "six seconds, then still", { { 0, 6000 } }, false, 5984 + 768 },
        { "four blocks, then its I/O fails", { { 0, 64 } }, true, 48 + 768 },
        { "a second, then its I/O fails", { { 0, 1000 } }, true, 992 + 768 },
    };

    for (const auto& c : cases)
    {
        WrapperDevices wrapper ({ "Speakers" });
        wrapper.audio.open ("Speakers");
        Housekeeping h (standalone);
        const LogWatch log;
        const auto restarted = [&log] { return ! log.newLinesStartingWith ("Audio: callback is not advancing").isEmpty(); };
        const auto plays = [&c] (juce::uint32 ms)
        {
            return std::any_of (c.plays.begin(), c.plays.end(), [ms] (const Burst& b) { return ms >= b.fromMs && ms < b.toMs; });
        };

        h.processor->prepareToPlay (44100.0, 512); // as the device starts
        const auto started = h.counterMs;
        juce::uint32 ms = 0;
        for (; ms <= 10000 && ! restarted(); ms += Housekeeping::tickMs)
        {
            if (plays (ms))
                ++h.processor->routing.audioCallbackCount;
            else if (c.ioFails && ms > 0)
                dynamic_cast<FakeAudioDevice&> (*wrapper.audio.manager.getCurrentAudioDevice()).failIo ("Input/output error");
            h.counterMs = started + ms - Housekeeping::tickMs;
            h.tick();
        }
        EXPECT_EQ (ms - Housekeeping::tickMs, c.restartMs) << c.what;
        EXPECT_EQ (log.newLinesStartingWith ("Audio: callback is not advancing -- forcing a device close+reopen (attempt 1/3)").size(), 1)
            << c.what;
    }
}

// JUCE's ALSA thread waits up to 2 s for its device before it writes on, and on a busy machine
// ALSA's pulse plugin misses the server's wake-up now and then: such a device stands still for the
// wait and plays on. It is restarted once it stands longer than that; other devices, and an ALSA
// device whose I/O failed, after 768 ms.
TEST (DeviceHousekeeping, TheWatchdogGivesADeviceOfJucesAlsaTypeItsTwoSecondWait)
{
    const juce::String card ("HDA Intel PCH, ALC892 Analog; Front output / input");
    struct Case { const char* what; const char* typeName; juce::String device; bool ioFails; juce::uint32 stillMs, restartMs; };
    const Case cases[] = {
        { "another type's device, still", "Test", "Speakers", false, 10000, 768 },
        { "an ALSA device through a sound server, still for JUCE's wait", "ALSA", "default", false, 1936, 0 },
        { "an ALSA card, still for JUCE's wait", "ALSA", card, false, 1936, 0 },
        { "an ALSA device, still: at the first check past the wait", "ALSA", "default", false, 10000, 3072 },
        { "an ALSA device whose I/O failed", "ALSA", "default", true, 10000, 768 },
    };

    for (const auto& c : cases)
    {
        WrapperDevices wrapper ({ c.device }, c.typeName);
        ASSERT_EQ (wrapper.audio.open (c.device), "") << c.what;
        Housekeeping h (standalone);
        const LogWatch log;
        const auto restarted = [&log] { return ! log.newLinesStartingWith ("Audio: callback is not advancing").isEmpty(); };
        ++h.processor->routing.audioCallbackCount; // the last block before it stands still
        h.tick();
        const auto lastBlock = h.counterMs;
        if (c.ioFails)
            dynamic_cast<FakeAudioDevice&> (*wrapper.audio.manager.getCurrentAudioDevice()).failIo ("Input/output error");

        while (! restarted() && h.counterMs - lastBlock < c.stillMs)
            h.tick();
        EXPECT_EQ (restarted() ? h.counterMs - lastBlock : 0u, c.restartMs) << c.what;
    }
}

// A sound server that was held (stopped, or too busy to answer) plays its clients' blocks in
// bursts as it catches up, with pauses between: its device is left alone for 5 s from the answer,
// whatever it plays meanwhile, and restarted once it stands still after that. Timed on the
// watchdog's clock; the server is the test's own.
TEST (DeviceHousekeeping, ADeviceWhoseServerAnswersAgainIsLeftAloneForFiveSecondsFromTheAnswer)
{
    PrivatePulseServer server;
    ASSERT_EQ (server.start (PrivatePulseServer::Output::none), "");
    WrapperDevices devices ({ "default" }, "ALSA");
    ASSERT_EQ (devices.audio.open ("default"), "");
    Housekeeping h (standalone);
    auto& callbacks = h.processor->routing.audioCallbackCount;
    h.processor->prepareToPlay (44100.0, 512);
    for (int tick = 0; tick < 400; ++tick) // six seconds of play: the start's grace is over
    {
        ++callbacks;
        h.tick();
    }
    const LogWatch log;
    const auto restarted = [&log] { return ! log.newLinesStartingWith ("Audio: callback is not advancing").isEmpty(); };

    server.pause();
    const auto skipped = [&log] { return log.newLinesStartingWith ("Audio: the sound server is not answering -- skipped the stalled device's close+reopen"); };
    for (int tick = 0; tick < 48 * 8 && skipped().isEmpty(); ++tick)
        h.tick();
    h.tick (48 * 3);
    ASSERT_EQ (skipped().size(), 1);
    ASSERT_FALSE (restarted());

    const auto returns = SoundServerCheck::serverReturns();
    server.resume();
    ASSERT_TRUE (within20Seconds ([returns] { return SoundServerCheck::serverReturns() != returns; })) << "no answer";
    // The next tick learns of the answer; then the device plays a burst of 1.5 s of blocks within
    // 0.96 s, and stands still.
    h.tick();
    const auto answered = h.counterMs;
    for (int tick = 0; tick < 60; ++tick)
    {
        callbacks += 2;
        h.tick();
    }
    while (! restarted() && h.counterMs - answered < 10000)
        h.tick();
    EXPECT_EQ (h.counterMs - answered, 5008u) << "the restart, from the answer";
    EXPECT_EQ (log.newLinesStartingWith ("Audio: callback is not advancing -- forcing a device close+reopen (attempt 1/3)").size(), 1);
}

TEST (DeviceHousekeeping, AWallClockGapOfMoreThanFiveSecondsReleasesTheNotesOnce)
{
    struct Case { juce::int64 gapMs; bool resumes; };
    for (const auto& c : { Case { 16, false }, Case { 5000, false }, Case { 5001, true }, Case { 60000, true } })
    {
        Housekeeping h (plugin);
        h.devices.checkForStall();
        h.processor->noteTracker.panicRequested = false;
        const LogWatch log;

        h.wallClockMs += c.gapMs;
        h.devices.checkForStall();
        h.wallClockMs += 16;
        h.devices.checkForStall();

        EXPECT_EQ (log.newLinesStartingWith ("Resumed after a ").size(), c.resumes ? 1 : 0) << c.gapMs << " ms";
        EXPECT_EQ (h.processor->noteTracker.panicRequested.load(), c.resumes) << c.gapMs << " ms";
    }
}

TEST (DeviceHousekeeping, APinOrAMidiInputChoiceTellsTheSourceControlsOnlyWhereThereAreDevices)
{
    {
        WrapperDevices wrapper ({ "Speakers", "Headphones" });
        wrapper.midi.addInput ("Keys A", "id-a");
        Housekeeping h (standalone);

        h.devices.setPinnedOutputDevice ("Headphones");
        EXPECT_EQ (h.processor->settings.audioOutputDevicePin, "Headphones");
        EXPECT_EQ (h.changes, 1);

        h.devices.setMidiInputEnabled ("id-a", true);
        EXPECT_TRUE (wrapper.midiEnabled ("id-a"));
        EXPECT_EQ (h.changes, 2);
    }
    {
        Housekeeping h (plugin);
        h.devices.setMidiInputEnabled ("id-a", true);
        EXPECT_EQ (h.changes, 0) << "the host manages the plug-in's devices";
    }
}

TEST_F (DeviceHousekeepingOnJack, TheWatchdogAndTheOutputScanLeaveAStoppedJackServerAloneAndTheDeviceRestartsOnceItAnswers)
{
    auto* device = wrapper.manager.getCurrentAudioDevice();
    ASSERT_NE (device, nullptr);
    // The processor is no callback of the device here: its audio callback count stands still.
    Housekeeping h (standalone);
    const LogWatch log;

    jack.stop();
    EXPECT_LT (jack.secondsTaken ([&]
    {
        for (int tick = 0; tick < watchdogTicks * 3; ++tick)
            h.tick();
    }), JackDummyServer::stalledCallBoundSeconds);
    EXPECT_EQ (log.newLinesStartingWith ("Audio: the JACK server is not answering -- skipped the stalled device's close+reopen").size(), 1);
    EXPECT_TRUE (log.newLinesStartingWith ("Audio: callback is not advancing").isEmpty()) << "no restart counted";
    EXPECT_EQ (wrapper.manager.getCurrentAudioDevice(), device);

    OutputDevicePin::Outputs outputs;
    EXPECT_LT (jack.secondsTaken ([&] { outputs = OutputDevicePin::scanOutputs (*wrapper.manager.getCurrentDeviceTypeObject()); }),
               JackDummyServer::stalledCallBoundSeconds);
    EXPECT_EQ (outputs.names, juce::StringArray ("system")) << "the last scan's names";

    // Once the server answers, the device gets the time of a start to play on by itself; still
    // standing after it, the device is restarted and runs again.
    jack.resume();
    const auto restarted = [&log] { return ! log.newLinesStartingWith ("Audio: callback is not advancing").isEmpty(); };
    int ticksToRestart = 0;
    for (int check = 0; check < 200 && ! restarted(); ++check)
    {
        std::this_thread::sleep_for (std::chrono::milliseconds (100));
        for (int tick = 0; tick < watchdogTicks && ! restarted(); ++tick, ++ticksToRestart)
            h.tick();
    }
    EXPECT_GE (ticksToRestart, startGraceTicks) << "restarted as soon as the server answered";
    EXPECT_EQ (log.newLinesStartingWith ("Audio: callback is not advancing -- forcing a device close+reopen (attempt 1/3)").size(), 1);
    EXPECT_NE (wrapper.manager.getCurrentAudioDevice(), nullptr);
    EXPECT_TRUE (wrapper.blocksArrive());
}

// A JACK server that ends (a change of its buffer size in a control panel restarts it) closes the
// program's device under the manager. While it is gone no restart or open is spent on it; once a
// new one runs, the output is on it at the next check, as often as that happens.
TEST_F (DeviceHousekeepingOnJack, AJackServerThatEndsAndStartsAgainCostsNoAttemptAndTheOutputIsOnTheNewOne)
{
    Housekeeping h (standalone);
    // the device started: the watchdog asks after its server
    ++h.processor->routing.prepareCount;
    h.tick();
    ASSERT_TRUE (SoundServerCheck::serverAnswers (SoundServerCheck::Server::jack));
    const LogWatch log;

    // The processor is no callback of the device here: the watchdog runs only while the server is
    // gone, as its audio callback count always stands still.
    for (int restart = 1; restart <= 2; ++restart)
    {
        SCOPED_TRACE ("restart " + std::to_string (restart));
        const LogWatch gone;
        jack.end();
        ASSERT_TRUE (within20Seconds ([&] { return ! playsOn (wrapper.manager); })) << "the device was not closed under the manager";
        for (int second = 0; second < 8; ++second)
            aboutASecond (h);
        EXPECT_TRUE (gone.newLinesStartingWith ("Audio: callback is not advancing").isEmpty()) << "a restart spent on a gone server";
        EXPECT_TRUE (gone.newLinesStartingWith ("Audio output: FAILED").isEmpty()) << "an open spent on a gone server";

        jack.startAgain();
        ASSERT_TRUE (jack.isRunning());
        EXPECT_TRUE (outputCheckOpensTheDevice (h, wrapper)) << log.newLines().joinIntoString ("\n");
    }
    EXPECT_EQ (log.newLinesStartingWith ("Audio: the JACK server has gone -- its devices open again once it is back").size(), 2);
    EXPECT_EQ (log.newLinesStartingWith ("Audio: the JACK server is back (after ").size(), 2);
    EXPECT_EQ (log.newLinesStartingWith ("Audio output: system -> system (system default, di=0, 1 outputs)").size(), 2);
}

// A JACK server that ends closes the device under the manager. The output check that first finds
// the device closed asks its server nothing: the next one does.
TEST_F (DeviceHousekeepingOnJack, TheFirstCheckToFindAJackDeviceClosedByItsEndingServerAsksTheServerNothing)
{
    ASSERT_TRUE (SoundServerCheck::serverAnswers (SoundServerCheck::Server::jack)) << "the device's server runs";
    Housekeeping h (standalone);
    const LogWatch log;

    jack.end();
    ASSERT_TRUE (within20Seconds ([&] { return ! playsOn (wrapper.manager); }));
    EXPECT_FALSE (h.devices.applyPinnedOutputDevice());
    testsupport::runMessageLoop (500);
    EXPECT_FALSE (h.devices.applyPinnedOutputDevice());
    testsupport::runMessageLoop (500);
    EXPECT_EQ (log.newLinesStartingWith ("Audio output: \"system\" was closed by its sound server").size(), 1);
    EXPECT_EQ (log.newLinesStartingWith ("Audio: the JACK server has gone").size(), 1) << "the second check asks";
}

// Set to JACK before its server runs, the wrapper opens no device; the watchdog restarts nothing
// that never opened, and once the server runs the output check opens its device.
TEST (DeviceHousekeeping, AJackServerStartedAfterTheProgramHasItsOutputOpenedOnceItRuns)
{
    JackDummyServer jack;
    jack.end();
    WrapperOnJack wrapper;
    ASSERT_EQ (wrapper.manager.getCurrentAudioDevice(), nullptr);
    Housekeeping h (standalone);
    const LogWatch log;

    for (int second = 0; second < 5; ++second)
        aboutASecond (h);
    EXPECT_TRUE (log.newLinesStartingWith ("Audio: callback is not advancing").isEmpty()) << "restarted a device that never opened";

    jack.startAgain();
    ASSERT_TRUE (jack.isRunning());
    EXPECT_TRUE (outputCheckOpensTheDevice (h, wrapper)) << log.newLines().joinIntoString ("\n");
    EXPECT_EQ (log.newLinesStartingWith ("Audio output: (none) -> system (system default, di=0, 1 outputs)").size(), 1);
}

// ALSA's devices that go through a sound server stay open, silent, when it ends: the watchdog
// spends no restart on one while its server is gone, and restarts it once the server is back, also
// within the grace of a device that has just started: one whose server has gone waits no grace.
TEST (DeviceHousekeeping, ADeviceOfASoundServerThatHasGoneIsRestartedOnceItIsBackAndNotBefore)
{
    PrivatePulseServer server;
    ASSERT_EQ (server.start (PrivatePulseServer::Output::none), "");
    WrapperDevices devices ({ "default" }, "ALSA");
    ASSERT_EQ (devices.audio.open ("default"), "");
    Housekeeping h (standalone);
    // the device started: the watchdog asks after its server
    ++h.processor->routing.prepareCount;
    h.tick();
    ASSERT_TRUE (SoundServerCheck::serverAnswers (SoundServerCheck::Server::pulse));
    const LogWatch log;

    // The heartbeat's ticks, a little time between each watchdog's worth, as the answers come.
    int ticksSinceTheEnd = 0;
    const auto tickFor = [&] (int looks, const std::function<bool()>& until)
    {
        for (int look = 0; look < looks && ! until(); ++look)
        {
            for (int tick = 0; tick < watchdogTicks; ++tick, ++ticksSinceTheEnd)
                h.tick();
            std::this_thread::sleep_for (std::chrono::milliseconds (50));
        }
        return until();
    };
    const auto restarted = [&log] { return ! log.newLinesStartingWith ("Audio: callback is not advancing").isEmpty(); };

    server.kill();
    tickFor (3, [] { return false; });
    EXPECT_EQ (log.newLinesStartingWith ("Audio: the sound server has gone -- its devices open again once it is back").size(), 1);
    EXPECT_FALSE (restarted()) << "a restart spent on a gone server";

    ASSERT_EQ (server.start (PrivatePulseServer::Output::none), "");
    EXPECT_TRUE (tickFor (200, restarted));
    EXPECT_LT (ticksSinceTheEnd, startGraceTicks) << "waited the grace of a starting device";
    EXPECT_EQ (log.newLinesStartingWith ("Audio: callback is not advancing -- forcing a device close+reopen (attempt 1/3)").size(), 1);
    EXPECT_EQ (log.newLinesStartingWith ("Audio: the sound server is back (after ").size(), 1);
}

// A musician who ends PulseAudio to play through the interface directly: the hardware devices of
// ALSA's type do not go through the server, and are pinned and restarted while it is gone.
TEST (DeviceHousekeeping, AHardwareDeviceOfTheAlsaTypeIsPinnedAndRestartedWhileTheSoundServerIsGone)
{
    PrivatePulseServer server;
    ASSERT_EQ (server.start (PrivatePulseServer::Output::none), "");
    const juce::String card ("HDA Intel PCH, ALC892 Analog; Front output / input");
    const juce::String interface ("Scarlett 2i2 USB, USB Audio; Direct hardware device without any conversions");
    WrapperDevices devices ({ card, interface }, "ALSA");
    ASSERT_EQ (devices.audio.open (card), "");
    Housekeeping h (standalone);
    h.processor->settings.audioOutputDevicePin = interface;
    ASSERT_TRUE (SoundServerCheck::serverAnswers (SoundServerCheck::Server::pulse));

    server.kill();
    ASSERT_TRUE (within20Seconds ([]
    {
        return SoundServerCheck::serverAnswers (SoundServerCheck::Server::pulse) && SoundServerCheck::isServerAway (SoundServerCheck::Server::pulse);
    }));
    const LogWatch log;

    // The processor is no callback of the device here: its audio callback count stands still.
    for (int check = 0; check < 5; ++check)
        aboutASecond (h);
    auto* device = devices.audio.manager.getCurrentAudioDevice();
    ASSERT_NE (device, nullptr);
    EXPECT_EQ (device->getName(), interface) << "the device after five checks";
    EXPECT_EQ (log.newLinesStartingWith ("Audio output: " + card + " -> " + interface + " (pinned, ").size(), 1)
        << log.newLines().joinIntoString ("\n");
    EXPECT_EQ (log.newLinesStartingWith ("Audio: callback is not advancing -- forcing a device close+reopen (attempt 1/3)").size(), 1)
        << "a stalled hardware device was not restarted";
}

// JUCE's ALSA device stops its I/O with an error as the sound server it plays through ends. One
// whose server restarts within the device's first second, while it has the start's grace, is
// restarted as soon as a device that started long ago, and plays on the new server.
TEST (DeviceHousekeeping, ADeviceWhoseServerRestartsInItsFirstSecondIsRestartedWithoutTheStartGrace)
{
    PrivatePulseServer server;
    ASSERT_EQ (server.start(), "");
    Housekeeping h (standalone);
    WrapperOnAlsa wrapper (*h.processor);
    ASSERT_EQ (wrapper.opened, "");
    auto& callbacks = h.processor->routing.audioCallbackCount;
    const auto blocksArrive = [&callbacks] (juce::uint32 from)
    {
        return within20Seconds ([&] { return callbacks.load() > from + 4; });
    };
    ASSERT_TRUE (blocksArrive (0));
    h.tick(); // the device started
    ASSERT_TRUE (SoundServerCheck::serverAnswers (SoundServerCheck::Server::pulse));
    const LogWatch log;

    server.kill();
    ASSERT_EQ (server.start(), "");
    const auto restarted = [&log] { return ! log.newLinesStartingWith ("Audio: callback is not advancing").isEmpty(); };
    int ticks = 0;
    for (; ticks < 2 * startGraceTicks && ! restarted(); ++ticks)
    {
        h.tick();
        std::this_thread::sleep_for (std::chrono::milliseconds (16));
    }
    EXPECT_LT (ticks, startGraceTicks) << "waited the grace of a starting device";
    EXPECT_EQ (log.newLinesStartingWith ("Audio: callback is not advancing -- forcing a device close+reopen (attempt 1/3)").size(), 1);
    EXPECT_TRUE (blocksArrive (callbacks.load())) << "no sound on the new server";
}
