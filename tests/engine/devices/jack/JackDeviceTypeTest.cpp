#include "engine/devices/SoundServerCheck.h"
#include "engine/devices/jack/JackDeviceType.h"
#include "engine/realtime/InputMeterTap.h"
#include "engine/support/Log.h"
#include "tests/AwaitMessages.h"
#include "tests/LogWatch.h"
#include "tests/engine/devices/jack/JackDummyServer.h"
#include "tests/engine/devices/jack/JackPatchbay.h"

#include <gtest/gtest.h>
#include <juce_audio_formats/juce_audio_formats.h>

#include <chrono>
#include <iostream>

// The program's JACK device type on a server of the test's own: its devices play through the
// program's one client on the server.
namespace
{
/** Counts the blocks a device plays. */
struct BlockCounter final : juce::AudioIODeviceCallback
{
    void audioDeviceIOCallbackWithContext (const float* const*, int numInputs, float* const*, int numOutputs, int,
                                           const juce::AudioIODeviceCallbackContext&) override
    {
        ++blocks;
        channels = numInputs + numOutputs;
    }
    void audioDeviceAboutToStart (juce::AudioIODevice*) override {}
    void audioDeviceStopped() override {}

    /** Twenty more blocks come within twenty seconds. */
    bool blocksArrive() const
    {
        const auto target = blocks.load() + 20;
        for (int wait = 0; wait < 400 && blocks.load() < target; ++wait)
            juce::Thread::sleep (50);
        return blocks.load() >= target;
    }

    std::atomic<int> blocks { 0 }, channels { 0 };
};

/** A server of the test's own and a device manager on the program's JACK device type, the
    hardware's input and output opened, counting the blocks its device plays. */
struct CountedDevices
{
    CountedDevices()
    {
        manager.addAudioDeviceType (JackDeviceType::create());
        opened = manager.initialise (2, 2, nullptr, false);
        manager.addAudioCallback (&counter);
    }
    ~CountedDevices() { manager.removeAudioCallback (&counter); }

    JackDummyServer jack;
    juce::AudioDeviceManager manager;
    BlockCounter counter;
    /** What the first open said: empty where it opened. */
    juce::String opened;
};

/** Plays a sine into every output, its phase running on from block to block, as a processor that
    the standalone program's player prepares as the device starts: notes each size it was started
    with (message thread) and counts the blocks of another size. */
struct ToneCallback final : juce::AudioIODeviceCallback
{
    static constexpr double frequency = 440.0, amplitude = 0.5;

    void audioDeviceAboutToStart (juce::AudioIODevice* device) override
    {
        prepared = device->getCurrentBufferSizeSamples();
        preparedSizes.push_back (prepared);
        step = juce::MathConstants<double>::twoPi * frequency / device->getCurrentSampleRate();
    }

    void audioDeviceIOCallbackWithContext (const float* const*, int, float* const* outputs, int numOutputs, int numSamples,
                                           const juce::AudioIODeviceCallbackContext&) override
    {
        ++blocks;
        if (numSamples > prepared.load())
            ++largerThanPrepared;
        else if (numSamples != prepared.load())
            ++smallerThanPrepared;
        for (int sample = 0; sample < numSamples; ++sample)
        {
            const auto value = (float) (amplitude * std::sin (phase));
            phase = std::fmod (phase + step, juce::MathConstants<double>::twoPi);
            for (int channel = 0; channel < numOutputs; ++channel)
                outputs[channel][sample] = value;
        }
    }

    void audioDeviceStopped() override {}

    std::vector<int> preparedSizes;
    std::atomic<int> blocks { 0 }, prepared { 0 }, largerThanPrepared { 0 }, smallerThanPrepared { 0 };
    double phase = 0.0, step = 0.0;
};

/** The channels of a WAV file, or an empty buffer. */
juce::AudioBuffer<float> readWav (const juce::File& file)
{
    juce::AudioBuffer<float> samples;
    juce::WavAudioFormat wav;
    if (auto reader = std::unique_ptr<juce::AudioFormatReader> (wav.createReaderFor (file.createInputStream().release(), true)))
    {
        samples.setSize ((int) reader->numChannels, (int) reader->lengthInSamples);
        reader->read (&samples, 0, (int) reader->lengthInSamples, 0, true, true);
    }
    return samples;
}

/** The longest stretch of silence in the recording from the sample given on: a sine of the test's
    frequency and amplitude is near zero for a sample at a time. A device that stopped playing, or
    played a block without its callback, leaves one; a late cycle on a loaded machine does not
    (the server then hands on what the client's ports last held). */
int longestSilence (const juce::AudioBuffer<float>& recorded, int from)
{
    const auto* x = recorded.getReadPointer (0);
    int longest = 0, run = 0;
    for (int n = from; n < recorded.getNumSamples(); ++n)
    {
        run = std::abs (x[n]) < 0.001f ? run + 1 : 0;
        longest = std::max (longest, run);
    }
    return longest;
}

/** How far the recording strays, at its worst sample from the one given on, from the sine those
    samples began: each sample of a sine follows from the two before it, so that a stretch skipped
    or played twice, or a jump of phase, strays by about the tone's amplitude, and rounding by far
    less. */
double largestStray (const juce::AudioBuffer<float>& recorded, int from, double frequency, double sampleRate)
{
    const auto* x = recorded.getReadPointer (0);
    const auto twiceCosine = 2.0 * std::cos (juce::MathConstants<double>::twoPi * frequency / sampleRate);
    double stray = 0.0;
    for (int n = juce::jmax (2, from + 2); n < recorded.getNumSamples(); ++n)
        stray = std::max (stray, std::abs (x[n] - twiceCosine * x[n - 1] + x[n - 2]));
    return stray;
}

/** The program's ports as a patchbay shows them, each alone and with each port it is connected to
    ("out_1 system:playback_1"). */
juce::StringArray programPorts()
{
    juce::ChildProcess lister;
    if (! lister.start ("jack_lsp -c"))
        return {};
    const auto ownPrefix = juce::String (JackServerLink::clientName) + ":";
    juce::StringArray ports;
    juce::String port;
    for (const auto& line : juce::StringArray::fromLines (lister.readAllProcessOutput()))
    {
        if (! line.startsWithChar (' '))
            port = line.startsWith (ownPrefix) ? line.fromFirstOccurrenceOf (ownPrefix, false, false) : juce::String();
        if (port.isNotEmpty())
            ports.add (line.startsWithChar (' ') ? port + " " + line.trim() : port);
    }
    return ports;
}

/** The program's client in a process of its own, as the process of a test whose turn at the server
    is over may keep one (see tests/fixtures/FixtureJackClient.cpp); killed with the object. */
class ClientInAnotherProcess
{
public:
    struct State
    {
        juce::String name;
        juce::int64 cycles = -1;
        bool shutDown = false;
    };

    ClientInAnotherProcess() { process.start (juce::StringArray { FIXTURE_JACK_CLIENT, report.getFile().getFullPathName() }, 0); }

    ~ClientInAnotherProcess()
    {
        process.kill();
        process.waitForProcessToFinish (5000);
    }

    /** What the process last wrote; cycles -1 before its client is on the server. */
    State state() const
    {
        const auto words = juce::StringArray::fromTokens (report.getFile().loadFileAsString(), " ", "");
        if (words.size() != 3)
            return {};
        return { words[0], words[1].getLargeIntValue(), words[2] == "down" };
    }

    /** Whether the state comes to hold within twenty seconds. */
    bool await (const std::function<bool (const State&)>& holds) const
    {
        return testsupport::await ([&] { return holds (state()); }, 20000, 20);
    }

private:
    const juce::TemporaryFile report;
    juce::ChildProcess process;
};

juce::AudioDeviceManager::AudioDeviceSetup setupOf (const juce::String& output, const juce::String& input)
{
    juce::AudioDeviceManager::AudioDeviceSetup setup;
    setup.outputDeviceName = output;
    setup.inputDeviceName = input;
    return setup;
}
} // namespace

// jackd 1.9.21 gives a port registered at once the number of one just unregistered, while the graph
// its cycles run may still hold the old port's connections: an input that took an output's number
// held its process thread in a loop for good, and it ran no client. Each device opened in turn
// plays, an input's ports taken after an output's and the other way round.
TEST (JackDeviceType, EachDeviceOpenedInTurnPlaysAtOnce)
{
    CountedDevices devices;
    ASSERT_TRUE (devices.jack.isRunning());
    ASSERT_EQ (devices.opened, "");

    struct Row
    {
        const char* what;
        const char *output, *input;
        int channels;
    };
    const Row rows[] = {
        { "the output alone", "system", "", 2 },
        { "the input alone", "", "system", 2 },
        { "both", "system", "system", 4 },
        { "the output again", "system", "", 2 },
    };
    for (const auto& row : rows)
    {
        ASSERT_EQ (devices.manager.setAudioDeviceSetup (setupOf (row.output, row.input), true), "") << row.what;
        EXPECT_TRUE (devices.counter.blocksArrive()) << row.what;
        EXPECT_EQ (devices.counter.channels.load(), row.channels) << row.what;
    }
}

// The process of a test whose turn at the server is over may live on with the program's client of
// the server that ended (a table's next row, its teardown), the client's thread still waiting for
// that server's wakes. jackd 1.9.21 wakes a client through a word named after the server and the
// client, which it leaves behind for a client still on it as it ends and takes up again for the
// next client of that name: that one is woken alone, and the earlier process runs no cycle of it.
TEST (JackDeviceType, AClientKeptByTheProcessOfAnEarlierTurnTakesNoWakeOfTheNextServersClientOfItsName)
{
    JackDummyServer jack;
    ASSERT_TRUE (jack.isRunning());
    const ClientInAnotherProcess earlier;
    ASSERT_TRUE (earlier.await ([] (const auto& state) { return state.cycles > 0; }));
    jack.end();
    ASSERT_TRUE (earlier.await ([] (const auto& state) { return state.shutDown; }));
    const auto cyclesAtItsEnd = earlier.state().cycles;

    jack.startAgain();
    ASSERT_TRUE (jack.isRunning());
    const ClientInAnotherProcess next;
    ASSERT_TRUE (next.await ([] (const auto& state) { return state.cycles >= 200; }));
    EXPECT_EQ (next.state().name, earlier.state().name) << "the next server's client takes up the earlier one's name";
    EXPECT_EQ (earlier.state().cycles, cyclesAtItsEnd) << "the earlier turn's client ran cycles of the next server";
}

// A patchbay that puts the program's connections back wherever they are missing, every few
// milliseconds, as a persistent one or a session manager's connection keeper does, holds up no
// device switch: a dozen switches between the output alone and the input with the output, at each
// of three intervals, each open within half a second and playing. The failures and the slowest
// switch at each interval are written out.
TEST (JackDeviceType, ADeviceSwitchPlaysAtOnceWhileAPatchbayPutsTheProgramsConnectionsBack)
{
    CountedDevices devices;
    ASSERT_TRUE (devices.jack.isRunning());
    ASSERT_EQ (devices.opened, "");

    const juce::String program = JackServerLink::clientName;
    const std::vector<JackPatchbay::Connection> kept {
        { program + ":out_1", "system:playback_1" }, { program + ":out_2", "system:playback_2" },
        { "system:capture_1", program + ":in_1" },   { "system:capture_2", program + ":in_2" },
    };
    for (const auto interval : { 5, 20, 50 })
    {
        const JackPatchbay patchbay (kept, std::chrono::milliseconds (interval));
        ASSERT_TRUE (patchbay.isRunning());
        int failures = 0;
        double slowest = 0.0;
        for (int switchNumber = 1; switchNumber <= 12; ++switchNumber)
        {
            const auto withInput = switchNumber % 2 == 0;
            const auto what = "every " + std::to_string (interval) + " ms, switch " + std::to_string (switchNumber);
            const auto began = std::chrono::steady_clock::now();
            const auto error = devices.manager.setAudioDeviceSetup (setupOf ("system", withInput ? "system" : ""), true);
            const auto seconds = std::chrono::duration<double> (std::chrono::steady_clock::now() - began).count();
            slowest = std::max (slowest, seconds);
            failures += error.isNotEmpty() ? 1 : 0;

            EXPECT_TRUE (error.isEmpty()) << what << ": " << error;
            EXPECT_LT (seconds, 0.5) << what;
            if (error.isEmpty())
            {
                EXPECT_TRUE (devices.counter.blocksArrive()) << what;
                EXPECT_EQ (devices.counter.channels.load(), withInput ? 4 : 2) << what;
            }
        }
        EXPECT_GT (patchbay.connectionsPutBack(), 0) << "every " << interval << " ms";
        std::cout << "under a patchbay every " << interval << " ms: " << failures << " of 12 switches failed, the slowest took "
                  << juce::roundToInt (slowest * 1000.0) << " ms" << std::endl;
    }
}

// A jack2 server shared by the machine's users (JACK_PROMISCUOUS_SERVER) listens on a socket
// without the user's number: jack2's library is asked for no server anywhere else, so the program
// finds the server there and plays on it.
TEST (JackDeviceType, AServerSharedByUsersIsFoundAtItsOwnSocket)
{
    setenv ("JACK_PROMISCUOUS_SERVER", "", 1);
    {
        JackDummyServer jack;
        EXPECT_TRUE (jack.isRunning());
        const auto socket = JackServerLink::socketPath();
        EXPECT_TRUE (socket.endsWith ("/jack_sonolume-test_0")) << socket;
        EXPECT_TRUE (juce::File (socket).exists()) << socket;
    }
    unsetenv ("JACK_PROMISCUOUS_SERVER");
}

// Scans, questions, and devices opened and closed all go through the program's one client: no
// client comes and goes on the server, which JACK's client library does not survive around a
// server that is going.
TEST (JackDeviceType, OneClientOfTheProgramsServesEveryScanQuestionAndDevice)
{
    JackDummyServer jack (JackDummyServer::Clients::logged);
    ASSERT_TRUE (jack.isRunning());
    juce::AudioDeviceManager manager;
    manager.addAudioDeviceType (JackDeviceType::create());
    ASSERT_EQ (manager.initialise (0, 2, nullptr, false), "");

    for (int round = 0; round < 3; ++round)
    {
        manager.getCurrentDeviceTypeObject()->scanForDevices();
        EXPECT_TRUE (SoundServerCheck::mayCallServer (SoundServerCheck::Server::jack, "a test's call"));
        manager.closeAudioDevice();
        EXPECT_EQ (manager.setAudioDeviceSetup (setupOf ("system", "system"), true), "");
    }
    EXPECT_EQ (jack.clientsOpened (JackServerLink::clientName), 1);
    EXPECT_EQ (jack.clientsOpened (SoundServerCheck::clientName), 0);
}

// JACK's block size changed twice while a tone plays (as a user does from a JACK control panel):
// the device restarts its callback with each new size before a block of that size reaches it,
// reports the size, logs it, and the tone goes on whole through both changes. Where the message
// thread is busy for longer than the server's notice waits, a block larger than the callback was
// started with comes in parts until it restarts, and the tone goes on after (the restart, late,
// may leave a gap as long as itself).
TEST (JackDeviceType, AChangedBlockSizeRestartsTheCallbackWithItBeforeItsBlocksAndTheToneGoesOn)
{
    JackDummyServer jack;
    ASSERT_TRUE (jack.isRunning());
    ensureLogging();
    juce::AudioDeviceManager manager;
    manager.addAudioDeviceType (JackDeviceType::create());
    ASSERT_EQ (manager.initialise (0, 2, nullptr, false), "");
    ASSERT_EQ (manager.getCurrentAudioDevice()->getCurrentBufferSizeSamples(), 512);
    ToneCallback tone;
    manager.addAudioCallback (&tone);

    struct Row
    {
        const char* what;
        bool messageThreadBusy;
        int firstSize, secondSize, recordSeconds;
    };
    const Row rows[] = {
        { "the message thread answers", false, 1024, 256, 3 },
        { "the message thread is busy", true, 2048, 128, 6 },
    };
    for (const auto& row : rows)
    {
        const LogWatch log;
        const auto sizesBefore = tone.preparedSizes.size();
        const auto xrunsBefore = manager.getCurrentAudioDevice()->getXRunCount();
        const juce::TemporaryFile recording (".wav");
        juce::ChildProcess recorder;
        ASSERT_TRUE (recorder.start ("jack_rec -f " + recording.getFile().getFullPathName() + " -d " + juce::String (row.recordSeconds) + " "
                                     + JackServerLink::clientName + ":out_1"));
        // once the tone reaches it (its file grows past its header)
        ASSERT_TRUE (testsupport::await ([&recording] { return recording.getFile().getSize() > 10000; }, 20000, 10)) << row.what;

        for (const auto size : { row.firstSize, row.secondSize })
        {
            ASSERT_EQ (jack.setBlockSize (size, row.messageThreadBusy), "") << row.what;
            EXPECT_TRUE (testsupport::await ([&] { return manager.getCurrentAudioDevice()->getCurrentBufferSizeSamples() == size; }))
                << row.what << ": " << size;
            EXPECT_EQ (manager.getAudioDeviceSetup().bufferSize, size) << row.what;
            EXPECT_EQ (log.newLinesStartingWith ("Audio: JACK's block size is now " + juce::String (size) + " samples -- \"system\" restarted with it").size(), 1)
                << row.what;
            testsupport::runMessageLoop (300);
        }
        EXPECT_EQ (std::vector<int> (tone.preparedSizes.begin() + (long) sizesBefore, tone.preparedSizes.end()),
                   std::vector<int> ({ row.firstSize, row.secondSize })) << row.what;
        EXPECT_EQ (tone.largerThanPrepared.load(), 0) << row.what;
        if (! row.messageThreadBusy)
            EXPECT_EQ (tone.smallerThanPrepared.load(), 0) << row.what;

        EXPECT_TRUE (testsupport::await ([&recorder] { return ! recorder.isRunning(); }, 20000, 10)) << row.what;
        const auto recorded = readWav (recording.getFile());
        ASSERT_EQ (recorded.getNumSamples(), row.recordSeconds * 48000) << row.what;
        const auto lastQuarterSecond = recorded.getNumSamples() - 12000;
        // from where the recorder's port was connected, or the last quarter second
        auto checkedFrom = row.messageThreadBusy ? lastQuarterSecond : 0;
        while (checkedFrom < lastQuarterSecond && std::abs (recorded.getSample (0, checkedFrom)) < 0.05f)
            ++checkedFrom;
        EXPECT_LE (longestSilence (recorded, checkedFrom), 1) << row.what;
        // where the server ran every cycle in time, the recording is the sine itself
        if (manager.getCurrentAudioDevice()->getXRunCount() == xrunsBefore)
            EXPECT_LT (largestStray (recorded, checkedFrom, ToneCallback::frequency, 48000.0), 0.01) << row.what;
        EXPECT_GT (recorded.getRMSLevel (0, lastQuarterSecond, 12000), 0.3f) << row.what << ": the tone went on";
    }
    manager.removeAudioCallback (&tone);
}

// The standalone program's output device and its input tap's device on the program's client: the
// client carries the ports they use, named for what they carry and each connected, the input's
// without output ports and none registered twice, whichever opens first. The input's stay once it
// has closed, disconnected, and the input opened again takes them up.
TEST (JackDeviceType, TheProgramsClientCarriesThePortsItsDevicesUseNamedForWhatTheyCarry)
{
    constexpr int inputSlot = 2;
    const auto sorted = [] (juce::StringArray ports)
    {
        ports.sort (false);
        return ports;
    };
    const juce::StringArray outputPorts { "out_1", "out_1 system:playback_1", "out_2", "out_2 system:playback_2" };
    const auto bothPorts = sorted ({ "out_1", "out_1 system:playback_1", "out_2", "out_2 system:playback_2",
                                     "in_1",  "in_1 system:capture_1",   "in_2",  "in_2 system:capture_2" });
    const auto inputClosed = sorted ({ "out_1", "out_1 system:playback_1", "out_2", "out_2 system:playback_2", "in_1", "in_2" });
    const auto registeredOnce = sorted ({ "in_1", "in_2", "out_1", "out_2" });
    for (const auto outputFirst : { true, false })
    {
        const auto what = outputFirst ? "the output opened first" : "the input opened first";
        JackDummyServer jack (JackDummyServer::Clients::logged);
        ASSERT_TRUE (jack.isRunning());
        AudioBridge bridge;
        bridge.prepare (48000.0, 512);
        bridge.setEnabled (inputSlot, true);
        InputMeterTap tap (bridge, inputSlot);
        juce::AudioDeviceManager output;
        output.addAudioDeviceType (JackDeviceType::create());

        if (! outputFirst)
            ASSERT_TRUE (tap.openDevice ("system")) << tap.lastError;
        ASSERT_EQ (output.initialise (0, 2, nullptr, false), "") << what;
        if (outputFirst)
            ASSERT_TRUE (tap.openDevice ("system")) << tap.lastError;

        EXPECT_EQ (sorted (programPorts()), bothPorts) << what;
        EXPECT_EQ (sorted (jack.portsRegistered (JackServerLink::clientName)), registeredOnce) << what;

        // Given back on the link's thread after the close.
        tap.closeDevice();
        testsupport::await ([&] { return sorted (programPorts()) == inputClosed; }, 5000, 50);
        EXPECT_EQ (sorted (programPorts()), inputClosed) << what;

        ASSERT_TRUE (tap.openDevice ("system")) << tap.lastError;
        EXPECT_EQ (sorted (programPorts()), bothPorts) << what << ", the input opened again";
        EXPECT_EQ (sorted (jack.portsRegistered (JackServerLink::clientName)), registeredOnce) << what << ", the input opened again";
    }
}

// An output that the device opened now does not use stays the program's, disconnected, and carries
// silence where another client connects it: with the device opened again on its first channel
// alone, a recorder of both of the program's outputs hears the tone on the first and nothing on
// the second (which, unwritten, would repeat the last block the tone left in it).
TEST (JackDeviceType, AnOutputTheOpenDeviceDoesNotUseCarriesSilence)
{
    JackDummyServer jack;
    ASSERT_TRUE (jack.isRunning());
    juce::AudioDeviceManager manager;
    manager.addAudioDeviceType (JackDeviceType::create());
    ASSERT_EQ (manager.initialise (0, 2, nullptr, false), "");
    ToneCallback tone;
    manager.addAudioCallback (&tone);
    ASSERT_TRUE (testsupport::await ([&tone] { return tone.blocks.load() >= 20; }, 20000, 10));

    auto firstChannelAlone = manager.getAudioDeviceSetup();
    firstChannelAlone.useDefaultOutputChannels = false;
    firstChannelAlone.outputChannels = 1;
    ASSERT_EQ (manager.setAudioDeviceSetup (firstChannelAlone, true), "");
    const juce::StringArray ports { "out_1", "out_1 system:playback_1", "out_2" };
    testsupport::await ([&] { return programPorts() == ports; }, 5000, 50);
    EXPECT_EQ (programPorts(), ports);

    const juce::TemporaryFile recording (".wav");
    const juce::String program = JackServerLink::clientName;
    juce::ChildProcess recorder;
    ASSERT_TRUE (recorder.start ("jack_rec -f " + recording.getFile().getFullPathName() + " -d 1 " + program + ":out_1 " + program + ":out_2"));
    EXPECT_TRUE (testsupport::await ([&recorder] { return ! recorder.isRunning(); }, 20000, 10));
    const auto recorded = readWav (recording.getFile());
    ASSERT_EQ (recorded.getNumChannels(), 2);
    ASSERT_EQ (recorded.getNumSamples(), 48000);
    EXPECT_GT (recorded.getRMSLevel (0, 24000, 24000), 0.3f) << "the tone on the output used";
    EXPECT_EQ (recorded.getMagnitude (1, 0, 48000), 0.0f) << "the output not used";
    manager.removeAudioCallback (&tone);
}
