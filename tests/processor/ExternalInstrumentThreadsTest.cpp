/*
 * Runs a hosted instrument from two threads and checks which thread does what. One test starts a
 * restore on a second thread while that thread holds the message lock, then pumps messages here
 * until the new plug-in appears and compares the thread ids noted at each unload. The other
 * renders blocks on a repeating thread while this one installs instances of alternating width; the
 * counts cross in atomics and are judged after the audio thread has stopped.
 */
#include "processor/Processor.h"
#include "tests/processor/MakeProcessor.h"
#include "tests/processor/StateTestSupport.h"
#include "tests/instruments/hosting/HostingTestSupport.h"
#include "tests/RepeatingThread.h"

#include <gtest/gtest.h>

#include <thread>

// The hosted instrument where threads meet: restores asked for off the message thread, and
// instances swapped while the audio thread renders. Also run under ThreadSanitizer.

using namespace hostingtest;

TEST (HostedThreads, ARestoreAskedForOnAnotherThreadRunsOnTheMessageThread)
{
    const struct
    {
        const char* name;
        bool stateFirst;   // the state arrives first; the device then prepares on its own thread
    } cases[] { { "a host's setState", false }, { "a device's prepareToPlay", true } };

    for (const auto& c : cases)
    {
        auto processor = testsupport::makeProcessor (juce::AudioProcessor::wrapperType_VST3);
        auto& instrument = *processor->soundSources.externalInstrument;
        const auto saved = savedElement (addFake (instrument, "New"), "3.ZZZZ");
        addFake (instrument, "Old");
        // With the state first, preparation is left to the other thread, since that call must set
        // off the restore there.
        if (! c.stateFirst)
            processor->prepareToPlay (48000.0, 512);
        instrument.loadPlugin (fakeDescription ("Old"));
        ASSERT_TRUE (runUntil ([&] { return instrument.hasPlugin(); })) << c.name;

        std::vector<std::thread::id> unloadThreads;
        instrument.onBeforeUnload = [&] { unloadThreads.push_back (std::this_thread::get_id()); };
        // The header is left out because an XML declaration inside the root element would make the
        // document malformed.
        const auto state = statetest::binaryOf ("<SonolumeState>" + saved->toString (juce::XmlElement::TextFormat().withoutHeader())
                                                + "</SonolumeState>");
        if (c.stateFirst)
            processor->setStateInformation (state.getData(), (int) state.getSize());

        // The message thread stays held until the other thread has looked: nothing of the
        // restore may have run by then.
        size_t unloadsOnReturn = 0;
        juce::String pluginOnReturn;
        testsupport::runOnHostThread ([&]
                                      {
                                          const juce::MessageManagerLock messageThread;
                                          if (c.stateFirst)
                                              processor->prepareToPlay (48000.0, 512);
                                          else
                                              processor->setStateInformation (state.getData(), (int) state.getSize());
                                          // Read while the lock is still held; after its release
                                          // the message thread could already have begun the
                                          // restore.
                                          unloadsOnReturn = unloadThreads.size();
                                          pluginOnReturn = instrument.getPluginName();
                                      });
        EXPECT_EQ (unloadsOnReturn, 0u) << c.name;
        EXPECT_EQ (pluginOnReturn, "Old") << c.name;

        ASSERT_TRUE (runUntil ([&] { return instrument.getPluginName() == "New"; })) << c.name;
        // An empty list would let the loop below pass without checking a thread.
        ASSERT_FALSE (unloadThreads.empty()) << c.name;
        for (const auto& id : unloadThreads)
            EXPECT_EQ (id, std::this_thread::get_id()) << c.name;
        // The callback refers to unloadThreads, which is destroyed before the processor, so it
        // must be gone before an unload during destruction could call it.
        instrument.onBeforeUnload = nullptr;
    }
}

TEST (HostedThreads, SwappingStereoAndMonoWhileBlocksRenderNeverGivesAnInstanceAnotherWidth)
{
    HostedInstrument hosted;
    auto& instrument = *hosted.instrument;
    instrument.prepareToPlay (48000.0, 256);

    std::atomic<int> wrongWidth { 0 }, rendered { 0 };
    juce::AudioBuffer<float> buffer (2, 256);
    juce::MidiBuffer midi;
    testsupport::RepeatingThread audio ([&]
                                        {
                                            if (instrument.processBlock (buffer, midi))
                                                ++rendered;
                                        });

    for (int swap = 0; swap < 400; ++swap)
    {
        FakeBehaviour behaviour;
        // Even swaps give two outputs, odd ones one: swap 0 is stereo, swap 1 mono.
        behaviour.outputs = swap % 2 == 0 ? 2 : 1;
        behaviour.wrongWidthBlocks = &wrongWidth;
        instrument.installInstance (std::make_unique<FakeInstance> ("Swapped", behaviour));
        // Swaps 0, 50, 100 and so on to 350 wait for one more rendered block, so that the
        // installing does not run through all 400 before the audio thread gets a turn.
        if (swap % 50 == 0)
            runUntil ([&, seen = rendered.load()] { return rendered > seen; });
    }
    audio.stop();

    EXPECT_GT (rendered.load(), 0);
    EXPECT_EQ (wrongWidth.load(), 0);
}
