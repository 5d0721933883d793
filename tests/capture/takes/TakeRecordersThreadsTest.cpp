#include "capture/takes/AudioRecorder.h"
#include "capture/takes/MidiPerformanceRecorder.h"
#include "engine/support/Log.h"
#include "engine/support/WaitNote.h"
#include "tests/LogWatch.h"
#include "tests/TestSupport.h"
#include "tests/capture/takes/CloserThreads.h"
#include "tests/capture/takes/HeldStemFile.h"
#include "tests/capture/takes/TakeFileReaders.h"

#include <gtest/gtest.h>

#include <algorithm>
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

/** A recorder of one-stem takes and clips of 2048 frames of a steady level, whose stems close
    through the test's sync seam on closer threads that the test starts. */
struct HeldRecorder
{
    static constexpr double rate = 8000.0;
    static constexpr int frames = 2048;

    HeldRecorder()
    {
        ring.resize (rate, 10.0, 8);
        recorder->setFolder (home.getChildFile ("HeldTakes"));
        seam.install (*recorder);
    }

    /** Stops the take, or grabs the clip, with the audio thread's blocks written meanwhile. */
    void record (bool clip)
    {
        std::vector<float> left (frames, 0.25f), right (frames, -0.25f);
        const float* const sides[] { left.data(), right.data() };
        const int tracks[] { 0 };
        ring.write (sides, 2, frames);
        if (clip)
        {
            EXPECT_EQ (recorder->grabClip (frames / rate, tracks, 1).size(), 1);
            return;
        }
        ASSERT_TRUE (recorder->startTake (rate, tracks, 1));
        recorder->writeBlock (sides, 2, frames);
        recorder->stopTake();
    }

    /** Waits, with room for a loaded machine, for the next result handed out. */
    bool awaitResult (AudioRecorder::SaveResult& result)
    {
        for (int waited = 0; waited < 60000; waited += 5)
        {
            if (recorder->takeNextResult (result))
                return true;
            std::this_thread::sleep_for (5ms);
        }
        return false;
    }

    HistoryRing ring;
    heldstems::CloserThreads threads;
    /** Reset by a test that quits it. */
    std::unique_ptr<AudioRecorder> recorder = std::make_unique<AudioRecorder> (ring, threads.starter());
    heldstems::SyncSeam seam;
};

/** The stems being synced, as the quit's watch names them, in the order of the names. */
juce::StringArray syncsNamed (const juce::String& waits)
{
    auto names = juce::StringArray::fromTokens (waits, ";", {});
    names.trim();
    names.sort (false);
    return names;
}

/** What a closed recording saved: a stem whose header tells all its frames. */
void expectWhole (const AudioRecorder::SaveResult& result)
{
    EXPECT_EQ (result.notWritten, juce::File()) << result.reason;
    ASSERT_EQ (result.files.size(), 1);
    EXPECT_EQ (takereaders::soxi (result.files[0]).frames, HeldRecorder::frames) << result.files[0].getFileName();
}
} // namespace

// A take whose sync never returns, as in a folder on a mount that stopped answering: the take or
// clip after it is closed and handed out meanwhile, and the quit's watch names the stem still
// syncing.
TEST (TakeRecorderThreads, ASyncThatNeverReturnsHoldsBackNoOtherRecording)
{
    for (const bool clip : { false, true })
    {
        SCOPED_TRACE (clip ? "a clip after the take" : "a take after the take");
        HeldRecorder held;
        held.seam.holdNext();
        held.record (false);
        ASSERT_TRUE (held.seam.awaitHolding());
        const auto syncing = held.seam.synced()[0];

        held.record (clip);
        AudioRecorder::SaveResult second;
        ASSERT_TRUE (held.awaitResult (second));
        EXPECT_FALSE (held.seam.wasReleased()) << "handed out only once the first take's sync returned";
        EXPECT_EQ (second.number, 2);
        EXPECT_EQ (second.clip, clip);
        expectWhole (second);
        EXPECT_EQ (describeWaits(), "the sync of " + syncing);

        held.seam.release();
        ASSERT_TRUE (held.recorder->waitUntilClosed (60000));
        AudioRecorder::SaveResult first;
        ASSERT_TRUE (held.recorder->takeNextResult (first));
        EXPECT_EQ (first.number, 1);
        expectWhole (first);
        EXPECT_EQ (first.files[0].getFileName(), syncing);
        EXPECT_EQ (describeWaits(), "");
    }
}

// Syncs that never return leave their threads behind, a handful at most: a recording beyond them
// waits for one, which the log says, and closes once it is free.
TEST (TakeRecorderThreads, AtMostAHandfulOfRecordingsCloseAtOnce)
{
    ensureLogging();
    constexpr int closing = StemCloser::maxThreads;
    HeldRecorder held;
    held.seam.holdNext (closing);
    for (int take = 0; take < closing; ++take)
        held.record (false);
    ASSERT_TRUE (held.seam.awaitHolding (closing));

    AudioRecorder::CloseWait wait;
    EXPECT_FALSE (held.recorder->takeNextWait (wait)) << "each of the four closes on a thread of its own";
    const LogWatch log;
    held.record (false);
    EXPECT_EQ (log.newLinesStartingWith ("WAV: "),
               juce::StringArray ("WAV: 4 recordings are still closing (a disk that does not answer?) -- the next closes once one of them has"));
    ASSERT_TRUE (held.recorder->takeNextWait (wait));
    EXPECT_EQ (wait.number, 5);
    EXPECT_EQ (wait.reason, "4 recordings are still closing (a disk that does not answer?)");
    // A closer thread beyond the held ones would have synced the fifth by the time it ended.
    ASSERT_TRUE (held.threads.awaitRunningAtMost (closing));
    EXPECT_EQ (held.threads.started(), closing);
    const auto syncing = held.seam.synced();
    EXPECT_EQ (syncing.size(), closing) << "the fifth is not synced meanwhile";
    juce::StringArray named;
    for (const auto& name : syncing)
        named.add ("the sync of " + name);
    named.sort (false);
    EXPECT_EQ (syncsNamed (describeWaits()), named);

    held.seam.release();
    ASSERT_TRUE (held.recorder->waitUntilClosed (60000));
    std::vector<int> numbers;
    for (AudioRecorder::SaveResult result; held.recorder->takeNextResult (result);)
    {
        numbers.push_back (result.number);
        expectWhole (result);
    }
    std::sort (numbers.begin(), numbers.end());
    EXPECT_EQ (numbers, (std::vector<int> { 1, 2, 3, 4, 5 }));
}

// A thread that cannot be made to close a recording, as in a process out of threads, throws out of
// neither the stop nor the grab, and leaves no recording unclosed: with no thread closing, it
// closes before the stop or grab returns, on that thread; with one closing, that one closes it
// next, and the recording is handed out as waiting meanwhile.
TEST (TakeRecorderThreads, ARecordingForWhichNoThreadCanBeMadeClosesAllTheSame)
{
    ensureLogging();
    for (const bool clip : { false, true })
    {
        for (const bool closing : { false, true })
        {
            SCOPED_TRACE (juce::String (clip ? "a clip" : "a take") + (closing ? " while a take closes" : " with none closing"));
            HeldRecorder held;
            if (closing)
            {
                held.seam.holdNext();
                held.record (false);
                ASSERT_TRUE (held.seam.awaitHolding());
            }

            held.threads.failNext (1);
            const LogWatch log;
            EXPECT_NO_THROW (held.record (clip));
            const juce::String noThread ("WAV: no thread to close a recording on (Resource temporarily unavailable) -- ");
            EXPECT_EQ (log.newLinesStartingWith ("WAV: "),
                       juce::StringArray (noThread + (closing ? "it closes once a thread closing another is free" : "closing it on this thread")));
            AudioRecorder::CloseWait wait;
            EXPECT_EQ (held.recorder->takeNextWait (wait), closing);
            if (closing)
            {
                EXPECT_EQ (wait.number, 2);
                EXPECT_EQ (wait.clip, clip);
                EXPECT_EQ (wait.reason, "no thread to close it on, and another recording is still closing (a disk that does not answer?)");
                EXPECT_FALSE (held.recorder->takeNextWait (wait)) << "handed out once";
            }

            AudioRecorder::SaveResult result;
            if (closing)
            {
                EXPECT_FALSE (held.recorder->takeNextResult (result)) << "closed only once the take before it has";
                held.seam.release();
                ASSERT_TRUE (held.recorder->waitUntilClosed (60000));
                ASSERT_TRUE (held.recorder->takeNextResult (result));
                EXPECT_EQ (result.number, 1);
                expectWhole (result);
            }
            ASSERT_TRUE (held.recorder->takeNextResult (result)) << "closed before the stop or grab returned";
            EXPECT_EQ (result.number, closing ? 2 : 1);
            EXPECT_EQ (result.clip, clip);
            expectWhole (result);
            EXPECT_EQ (held.seam.syncedOn (std::this_thread::get_id()), ! closing);
            EXPECT_EQ (held.threads.started(), closing ? 1 : 0);
        }
    }
}

// No closer thread can be made while the one closing a take is held by a sync that never returns:
// the take stopped meanwhile waits for that thread, and the quit closes it on its own thread
// instead of waiting behind the held sync, on which alone it then waits, named for its watch.
TEST (TakeRecorderThreads, AQuitClosesTheRecordingsThatWaitBehindASyncThatNeverReturns)
{
    ensureLogging();
    HeldRecorder held;
    held.seam.holdNext (1, 600000);
    held.record (false);
    ASSERT_TRUE (held.seam.awaitHolding());
    const auto stuck = held.seam.synced()[0];
    held.threads.failNext (1);
    held.record (false);
    AudioRecorder::CloseWait wait;
    ASSERT_TRUE (held.recorder->takeNextWait (wait));
    EXPECT_EQ (wait.number, 2);

    const LogWatch log;
    std::thread quit ([&held] { held.recorder.reset(); });
    const auto waitFor = [] (const std::function<bool()>& done)
    {
        for (int waited = 0; waited < 60000 && ! done(); waited += 5)
            std::this_thread::sleep_for (5ms);
        return done();
    };
    EXPECT_TRUE (waitFor ([&held] { return held.seam.synced().size() == 2; })) << "the waiting take was never closed";
    EXPECT_FALSE (held.seam.wasReleased()) << "closed only once the held sync returned";
    EXPECT_TRUE (held.seam.syncedOn (quit.get_id())) << "closed on the quit's thread";
    EXPECT_EQ (log.newLinesStartingWith ("WAV: "),
               juce::StringArray ("WAV: 1 recording waits for a thread to close on -- closing it on this thread"));
    EXPECT_TRUE (waitFor ([&stuck] { return describeWaits() == "the sync of " + stuck; })) << describeWaits();
    if (held.seam.synced().size() == 2)
        EXPECT_EQ (takereaders::soxi (home.getChildFile ("HeldTakes").getChildFile (held.seam.synced()[1])).frames, HeldRecorder::frames);

    held.seam.release();
    quit.join();
}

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
