#include "processor/Processor.h"
#include "tests/processor/MakeProcessor.h"
#include "tests/TestSupport.h"

#include <gtest/gtest.h>

#include <chrono>
#include <thread>

// The processor's blocks on an audio thread of their own while the message thread starts, stops
// and grabs WAV and MIDI takes of four tracks. Meant to run under ThreadSanitizer as well.
TEST (TakesRecordersThreads, BlocksRunWhileTheMessageThreadStartsStopsAndGrabs)
{
    using namespace std::chrono_literals;
    auto processor = testsupport::makeProcessor (juce::AudioProcessor::wrapperType_VST3);
    processor->audioBridge.setTrackMask (0, 0b1111);
    processor->applyRecordTracks();
    processor->prepareToPlay (48000.0, 128);
    ASSERT_EQ (processor->routedTrackCount, 4);

    std::atomic<bool> stop { false };
    std::thread audio ([&]
                       {
                           juce::AudioBuffer<float> block (2, 128);
                           juce::MidiBuffer midi;
                           midi.ensureSize (1024);
                           for (int n = 0; ! stop; ++n)
                           {
                               block.clear();
                               midi.clear();
                               midi.addEvent (juce::MidiMessage::noteOn (1, 40 + n % 40, (juce::uint8) 90), n % 128);
                               midi.addEvent (juce::MidiMessage::noteOff (1, 40 + (n + 20) % 40), 64);
                               processor->processBlock (block, midi);
                               std::this_thread::sleep_for (1ms);
                           }
                       });

    for (int round = 0; round < 8; ++round)
    {
        ASSERT_TRUE (processor->startAudioTake()) << round;
        processor->startMidiTake();
        std::this_thread::sleep_for (20ms);
        EXPECT_EQ (processor->grabAudioClip().size(), 4) << round;
        processor->stopAudioTake();
        EXPECT_TRUE (processor->stopMidiTake().saved.existsAsFile()) << round;
        EXPECT_EQ (processor->recorder->getLastSavedFiles().size(), 4) << round;
        EXPECT_FALSE (processor->isAnyTakeRunning()) << round;
    }

    stop = true;
    audio.join();
}
