/*
 * Runs real WAV and MIDI takes on the message thread while a second thread keeps feeding blocks to
 * the same processor. The routing and prepareToPlay come first, before the audio thread exists.
 * From then on the block, the MIDI buffer and the counter belong to that thread until it is
 * stopped.
 */
#include "processor/Processor.h"
#include "tests/processor/MakeProcessor.h"
#include "tests/RepeatingThread.h"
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
    processor->routing.audioBridge.setTrackMask (0, 0b1111);
    processor->applyRecordTracks();
    processor->prepareToPlay (48000.0, 128);
    ASSERT_EQ (processor->routing.getRoutedTrackCount(), 4);

    juce::AudioBuffer<float> block (2, 128);
    juce::MidiBuffer midi;
    // Reserved up front so that adding two events per block need not allocate on the audio thread.
    midi.ensureSize (1024);
    int n = 0;
    testsupport::RepeatingThread audio ([&]
                                        {
                                            block.clear();
                                            midi.clear();
                                            midi.addEvent (juce::MidiMessage::noteOn (1, 40 + n % 40, (juce::uint8) 90), n % 128);
                                            // Ends the note begun 20 blocks earlier: note 40
                                            // starts in block 0 and stops in block 20, where (20 +
                                            // 20) % 40 is 0 again.
                                            midi.addEvent (juce::MidiMessage::noteOff (1, 40 + (n + 20) % 40), 64);
                                            processor->processBlock (block, midi);
                                            ++n;
                                            std::this_thread::sleep_for (1ms);
                                        });

    for (int round = 0; round < 8; ++round)
    {
        ASSERT_TRUE (processor->takes.startAudioTake()) << round;
        processor->takes.startMidiTake();
        // Leaves time for some blocks, so that the grab and both takes have material.
        std::this_thread::sleep_for (20ms);
        EXPECT_EQ (processor->takes.grabAudioClip().size(), 4) << round;
        processor->takes.stopAudioTake();
        EXPECT_TRUE (processor->takes.stopMidiTake().saved.existsAsFile()) << round;
        // The files are closed after the stop returns, so the list of saved files is read once
        // that is done.
        ASSERT_TRUE (processor->takes.recorder->waitUntilClosed (60000)) << round;
        EXPECT_EQ (processor->takes.recorder->getLastSavedFiles().size(), 4) << round;
        EXPECT_FALSE (processor->takes.isAnyTakeRunning()) << round;
    }

    audio.stop();
}
