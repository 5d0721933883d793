/*
 * Runs the processor against real threads that the fake back ends start from their onStart and
 * onStop hooks. Those threads pull audio, report errors and ends of takes, or deliver desktop
 * audio, while the test thread processes blocks, prepares again or destroys the processor. The
 * threads hold copies of the callbacks, because the next start replaces those in the shared
 * record. They are joined when the fake recorder is destroyed or the fake capture is stopped, so a
 * thread that loops must be told to quit before that.
 */
#include "tests/processor/TakesTestSupport.h"

#include <chrono>

// The threads that meet the processor during takes and captures, run for real: the recorder's
// writer thread pulling audio, take callbacks from the recorder's threads, and the desktop
// capture thread. Meant to run under ThreadSanitizer as well.

namespace
{
using namespace std::chrono_literals;
using TakeThreads = ProcessorWithFakes;

/** Waits up to two seconds for the condition, checking it on this thread. */
template <typename Condition>
bool eventually (Condition&& condition)
{
    const auto deadline = std::chrono::steady_clock::now() + 2s;
    while (! condition())
    {
        // The condition is tested before the deadline, so one that came true during the last sleep
        // still counts. It may have side effects, such as processing a block, and runs again on
        // each pass until it holds.
        if (std::chrono::steady_clock::now() > deadline)
            return false;
        std::this_thread::sleep_for (1ms);
    }
    return true;
}
} // namespace

//==============================================================================
TEST_F (TakeThreads, TheWriterThreadPullsWhileBlocksAreWrittenAndTheRingIsRebuilt)
{
    // The writer thread of every take keeps pulling until the recorder goes: prepareToPlay rebuilds
    // the ring under a thread that has not yet noticed that its take was stopped.
    std::atomic<bool> quit { false };
    // The writer threads use both atomics by reference, so they have to be joined before this test
    // body ends.
    std::atomic<juce::int64> pulled { 0 };
    fakes.video->onStop = [] (VideoRecorderCalls&) {};
    fakes.video->onStart = [&] (VideoRecorderCalls& calls)
    {
        // The copy of pull keeps a thread on its own take's callback even after a later start has
        // stored a new one.
        calls.run ([&, pull = calls.pullAudio]
                   {
                       // Room for 512 frames of eight channels, the width of all four tracks.
                       std::vector<float> interleaved (512 * 8);
                       while (! quit)
                       {
                           pulled += pull (interleaved.data(), 512);
                           std::this_thread::yield();
                       }
                   });
    };

    constexpr int takes = 12;
    for (int take = 0; take < takes; ++take)
    {
        ASSERT_TRUE (processor->takes.startVideoTake (window(), 0));
        processBlocks (*processor, 40);
        // The rates alternate from the fixture's 48000, so each call is a real change of rate:
        // 44100, 48000, 44100 and so on. It also ends the take, without which the next start would
        // begin nothing new.
        processor->prepareToPlay (take % 2 == 0 ? 44100.0 : 48000.0, 256);
        EXPECT_FALSE (processor->takes.videoRingActive.load());
    }

    EXPECT_TRUE (eventually ([&] { return pulled.load() > 0; }));
    // This must come before the reset: the join would otherwise wait for loops that never end.
    quit = true;
    processor.reset(); // joins the writer threads
    EXPECT_EQ (fakes.video->starts.size(), (size_t) takes);
}

TEST_F (TakeThreads, EndsOfTakesFromTheRecordersThreadsReachTheEditor)
{
    fakes.video->onStart = [] (VideoRecorderCalls& calls)
    {
        // The file and the number are read here, on the thread that starts the take, so the new
        // thread never touches the list of starts while a later take adds to it.
        calls.run ([pull = calls.pullAudio, error = calls.onError, finished = calls.onFinished, file = calls.starts.back().file,
                    number = calls.starts.size()]
                   {
                       std::vector<float> interleaved (256 * 2);
                       for (int i = 0; i < 20; ++i)
                           pull (interleaved.data(), 256);
                       // The first take ends with an error, the second with a written file that
                       // reached the size limit.
                       if (number == 1)
                           error ("the encoder stopped");
                       else
                           finished (file, true, true);
                   });
    };
    fakes.video->onStop = [] (VideoRecorderCalls&) {};

    ASSERT_TRUE (processor->takes.startVideoTake (window(), 0));
    juce::String message;
    EXPECT_TRUE (eventually ([&]
                             {
                                 processBlocks (*processor, 1);
                                 return processor->takes.takeVideoError (message);
                             }));
    EXPECT_EQ (message, "the encoder stopped");
    // The message and the end of the take are waited for separately, so the test does not depend
    // on which becomes visible first.
    EXPECT_TRUE (eventually ([&] { return ! processor->takes.isAnyTakeRunning(); }));

    ASSERT_TRUE (processor->takes.startVideoTake (window(), 0));
    const auto file = fakes.video->starts.back().file;
    EXPECT_TRUE (eventually ([&]
                             {
                                 processBlocks (*processor, 1);
                                 return processor->takes.getLastVideoFile() == file;
                             }));
    EXPECT_TRUE (eventually ([&] { return processor->takes.takeSizeLimitStop(); }));
    EXPECT_TRUE (eventually ([&] { return ! processor->takes.isAnyTakeRunning(); }));
}

TEST_F (TakeThreads, TakeCallbacksDuringOrAfterTheTeardownDoNothing)
{
    VideoRecorder::OnError lateError;
    VideoRecorder::OnFinished lateFinish;
    fakes.video->onStop = [&] (VideoRecorderCalls& calls)
    {
        // These copies outlive the processor, which lets the test call them once it is gone.
        lateError = calls.onError;
        lateFinish = calls.onFinished;
        // The stop of the teardown makes the recorder's thread report the end at once.
        calls.run ([error = calls.onError, finished = calls.onFinished, file = calls.starts.back().file]
                   {
                       error ("lost during the teardown");
                       finished (file, true, true);
                   });
    };

    ASSERT_TRUE (processor->takes.startVideoTake (window(), 0));
    // Created after the start, so that only lines from the teardown and the late calls are looked
    // at.
    const LogWatch log;
    processor.reset();

    // The processor no longer exists, so the callbacks have to notice that without touching it.
    lateError ("arrived after the teardown");
    lateFinish (juce::File(), true, true);

    EXPECT_EQ (fakes.video->stops, 1);
    EXPECT_TRUE (log.newLinesStartingWith ("Video").isEmpty()) << log.newLines().joinIntoString ("\n").toStdString();
}

TEST_F (TakeThreads, DesktopAudioReachesTheRecordTracksFromItsCaptureThread)
{
    fakes.desktop->onStart = [] (DesktopCaptureCalls& calls)
    {
        // The reference to calls stays valid because the record outlives the capture. The loop
        // ends on stopRequested, which stop sets before it joins.
        calls.run ([&calls, audio = calls.onAudio, error = calls.onError]
                   {
                       std::vector<float> left (480, 0.5f), right (480, 0.5f);
                       const float* channels[] { left.data(), right.data() };
                       for (int packet = 0; ! calls.stopRequested; ++packet)
                       {
                           audio (channels, 2, 480, 48000.0);
                           // Reported once per capture, at packet 20; the audio goes on
                           // afterwards.
                           if (packet == 20)
                               error ("the loopback stream broke");
                           std::this_thread::sleep_for (1ms);
                       }
                   });
    };

    processor->routing.audioBridge.setTrackMask (0, 0); // only desktop audio on track 1
    processor->externalSources.setDesktopCaptureEnabled (true);
    EXPECT_TRUE (eventually ([&]
                             {
                                 processBlocks (*processor, 1);
                                 // The packets hold 0.5 and the blocks are silent, so a peak above
                                 // 0.4 on the first channel can come only from the desktop audio.
                                 return processor->routing.getRecordTracks().getMagnitude (0, 0, 256) > 0.4f;
                             }));

    int notice = 0;
    EXPECT_TRUE (eventually ([&] { return processor->externalSources.takePermissionNotice (notice); }));
    EXPECT_EQ (notice, ExternalSources::desktopAudioNotice);

    // The processor now runs at 44100 while the packets still say 48000, so the audio has to
    // arrive with two different rates as well.
    processor->prepareToPlay (44100.0, 256); // stops the capture thread and starts it again
    EXPECT_EQ (fakes.desktop->starts, 2);
    EXPECT_TRUE (eventually ([&]
                             {
                                 processBlocks (*processor, 1);
                                 return processor->routing.getRecordTracks().getMagnitude (0, 0, 256) > 0.4f;
                             }));
    processor->externalSources.setDesktopCaptureEnabled (false);
}
