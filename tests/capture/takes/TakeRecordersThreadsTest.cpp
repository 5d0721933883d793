#include "capture/takes/AudioRecorder.h"
#include "capture/takes/MidiPerformanceRecorder.h"
#include "tests/TestSupport.h"

#include <gtest/gtest.h>

#include <chrono>
#include <thread>

// The recorders' threads run for real against a thread that plays the audio thread: the WAV
// writer thread draining four stems and the stem closer closing them, the MIDI take's timer
// draining its FIFO, while this (the message) thread starts, stops and grabs. Meant to run under
// ThreadSanitizer as well.
namespace
{
using namespace std::chrono_literals;

/** Runs the block function every half millisecond on its own thread until destroyed. */
class AudioThread
{
public:
    explicit AudioThread (std::function<void()> block)
        : thread ([this, work = std::move (block)]
                  {
                      while (! stop)
                      {
                          work();
                          std::this_thread::sleep_for (500us);
                      }
                  })
    {
    }

    ~AudioThread()
    {
        stop = true;
        thread.join();
    }

private:
    std::atomic<bool> stop { false };
    std::thread thread;
};

const juce::File home = juce::File::getSpecialLocation (juce::File::userHomeDirectory);
} // namespace

TEST (TakeRecorderThreads, AFourStemTakeWhileTheMessageThreadStartsStopsAndGrabs)
{
    HistoryRing ring;
    ring.resize (8000.0, 10.0, 8);
    AudioRecorder recorder (ring);
    recorder.setFolder (home.getChildFile ("Takes"));

    std::array<std::vector<float>, 8> channels;
    std::array<const float*, 8> pointers {};
    for (size_t c = 0; c < channels.size(); ++c)
    {
        channels[c].assign (64, 0.1f * (float) (c + 1));
        pointers[c] = channels[c].data();
    }

    const AudioThread audio ([&]
                             {
                                 ring.write (pointers.data(), 8, 64);
                                 if (recorder.takeRunning)
                                     recorder.writeBlock (pointers.data(), 8, 64);
                             });

    const int tracks[] { 0, 1, 2, 3 };
    for (int round = 0; round < 12; ++round)
    {
        ASSERT_TRUE (recorder.startTake (8000.0, tracks, 4)) << round;
        std::this_thread::sleep_for (15ms);
        const auto clip = recorder.grabClip (0.01, tracks, 4);
        EXPECT_EQ (clip.size(), 4) << round;
        std::this_thread::sleep_for (10ms);
        recorder.stopTake();
        ASSERT_TRUE (recorder.waitUntilClosed (60000)) << round;

        const auto stems = recorder.getLastSavedFiles();
        ASSERT_EQ (stems.size(), 4) << round;
        for (const auto& stem : stems)
            EXPECT_GT (stem.getSize(), 44) << round << ": " << stem.getFileName();
    }
}

TEST (TakeRecorderThreads, TheAudioThreadPushesWhileTheTimerDrainsAndTakesStopAndStart)
{
    MidiPerformanceRecorder recorder;
    recorder.setFolder (home.getChildFile ("MidiTakes"));

    std::atomic<juce::int64> sample { 0 };
    const AudioThread audio ([&]
                             {
                                 const juce::uint8 note[] { 0x90, (juce::uint8) (sample % 128), 100 };
                                 for (int i = 0; i < 8; ++i)
                                     recorder.push (sample + i, note, 3);
                                 sample += 64;
                             });

    for (int round = 0; round < 12; ++round)
    {
        recorder.start (120.0, 48000.0, 4, 4);
        std::this_thread::sleep_for (20ms);
        if (round % 3 == 0)
            recorder.setFolder (home.getChildFile ("MidiTakes").getChildFile (juce::String (round)));
        const auto result = recorder.stopAndSave();
        EXPECT_TRUE (result.saved.existsAsFile()) << round;
    }
}
