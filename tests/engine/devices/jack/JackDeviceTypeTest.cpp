#include "engine/devices/SoundServerCheck.h"
#include "engine/devices/jack/JackDeviceType.h"
#include "tests/engine/devices/jack/JackDummyServer.h"

#include <gtest/gtest.h>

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

juce::AudioDeviceManager::AudioDeviceSetup setupOf (const juce::String& output, const juce::String& input)
{
    juce::AudioDeviceManager::AudioDeviceSetup setup;
    setup.outputDeviceName = output;
    setup.inputDeviceName = input;
    return setup;
}
} // namespace

// JACK's server stops running a client that registers ports right after it unregistered others:
// the next device plays through the ports the last one left.
TEST (JackDeviceType, EachDeviceOpenedInTurnPlaysAtOnce)
{
    JackDummyServer jack;
    ASSERT_TRUE (jack.isRunning());
    juce::AudioDeviceManager manager;
    manager.addAudioDeviceType (JackDeviceType::create());
    ASSERT_EQ (manager.initialise (2, 2, nullptr, false), "");
    BlockCounter counter;
    manager.addAudioCallback (&counter);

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
        ASSERT_EQ (manager.setAudioDeviceSetup (setupOf (row.output, row.input), true), "") << row.what;
        EXPECT_TRUE (counter.blocksArrive()) << row.what;
        EXPECT_EQ (counter.channels.load(), row.channels) << row.what;
    }
    manager.removeAudioCallback (&counter);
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
