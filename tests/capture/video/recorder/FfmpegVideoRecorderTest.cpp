/*
 * Drives whole takes from start to finish callback and checks what reached the script, what the
 * recorder called back, and what it logged. Pictures and audio flow through pipes into a shell
 * script, which leaves its evidence in the output file or in notes such as "audio1" that the tests
 * read afterwards. Errors and finishes are posted to the message thread, so a test has to run the
 * message loop before it looks at them, even to show that nothing came. The usual order is start,
 * run the loop until enough pictures were written, stop, then await the finish; only then are the
 * files and counters compared.
 */
#include "capture/video/PowerThrottlingGuard.h"
#include "tests/capture/video/recorder/RecorderTestSupport.h"

// The recorder against fake ffmpeg scripts, on a window of the display (the tests run under Xvfb).
namespace
{
// Reads the pictures, notes the audio of track 1 in "audio1", and writes a file once its inputs end.
const juce::String readsEverything = "cat \"$in1\" > /dev/null &\n"
                                     "if [ -n \"$in2\" ]; then cat \"$in2\" > \"$dir/audio1\"; fi\n"
                                     "wait\n"
                                     "echo written > \"$out\"\n";

// Reads both pipes to their end and writes nothing.
const juce::String readsBothPipes = "cat \"$in1\" > /dev/null & cat \"$in2\" > /dev/null\n";

/** The raw samples a fake noted, as the machine's own byte order has them. */
template <typename Sample>
std::vector<Sample> readSamples (const juce::File& file)
{
    juce::MemoryBlock data;
    file.loadFileAsData (data);
    // Integer division drops a partial sample at the end, so the copy below stays inside the data.
    // An empty file gives an empty vector, which the callers' size assertions then catch.
    std::vector<Sample> samples (data.getSize() / sizeof (Sample));
    std::memcpy (samples.data(), data.getData(), samples.size() * sizeof (Sample));
    return samples;
}

/** Counts the opt-outs and give-backs of the power-throttling guard while it lives. */
struct GuardCalls
{
    // The callback holds this object's address, so the destructor has to clear it before the
    // counters go. The system call is one for the whole process: two of these alive at once would
    // replace each other's callback.
    GuardCalls() { PowerThrottlingGuard::setSystemCall ([this] (bool optOut) { ++(optOut ? optOuts : givenBack); }); }
    ~GuardCalls() { PowerThrottlingGuard::setSystemCall (nullptr); }
    int optOuts = 0, givenBack = 0;
};
} // namespace

TEST_F (RecorderTest, AStartThatCannotWorkPostsItsTextOnceAndHoldsNothing)
{
    TakeWindow window (80, 60), tiny (1, 1);
    const auto good = fake (dir() + readsEverything);
    // Each copy of the working probe has one thing spoilt, so a case can fail for that reason
    // alone.
    auto noLibx264 = good, qtrleOnly = good, unstartable = good;
    noLibx264.hasLibx264 = false;
    qtrleOnly.hasProres = false;
    // The folder "missing" is not there either, so starting the program fails with the system's
    // "No such file or directory", which the alpha text quotes.
    unstartable.path = fakes.folder.getChildFile ("missing/ffmpeg").getFullPathName();
    const auto missing = probeFfmpeg ({});
    // A plain file used as a parent folder: nothing can be created beneath it, whatever rights the
    // user running the tests has.
    const auto aFile = fakes.writeScript ("a-file", "");
    // Its address is not null but belongs to no window, which sets this case apart from the null
    // window, where no text is posted.
    int bogusWindow = 0;

    struct Case
    {
        const char* name;
        FfmpegProbe probe;
        bool alpha;
        int codec;
        void* window;
        juce::File file;
        juce::String text;
    };
    const auto file = takes.getChildFile ("take.mp4");
    const std::vector<Case> cases {
        { "no ffmpeg, MP4", missing, false, 2, window.handle(), file,
          "ffmpeg was not found in the ffmpeg folder beside Sonolume, next to Sonolume, or on PATH." },
        { "no ffmpeg, alpha", missing, true, 2, window.handle(), file,
          "Alpha video: ffmpeg was not found in the ffmpeg folder beside Sonolume, next to Sonolume, or on PATH." },
        { "no libx264", noLibx264, false, 2, window.handle(), file, "this ffmpeg has no libx264 encoder." },
        { "codec refused", qtrleOnly, true, 3, window.handle(), file,
          "Alpha video: the bundled ffmpeg cannot encode the selected codec (id 3). Pick another in Settings > Recording > Video." },
        { "unknown codec", good, true, 1, window.handle(), file,
          "Alpha video: the bundled ffmpeg cannot encode the selected codec (id 1). Pick another in Settings > Recording > Video." },
        { "file in a file", good, false, 2, window.handle(), aFile.getChildFile ("take.mp4"), "Could not create the video file." },
        { "not the program's window", good, false, 2, &bogusWindow, file, "Could not target the Sonolume window for capture." },
        { "window under 2 px", good, false, 2, tiny.handle(), file, "The Sonolume window is too small to capture." },
        { "ffmpeg does not start, MP4", unstartable, false, 2, window.handle(), file, "Could not begin writing the video file." },
        { "ffmpeg does not start, alpha", unstartable, true, 2, window.handle(), file,
          "Alpha video: Could not start ffmpeg (No such file or directory)." },
    };

    for (const auto& c : cases)
    {
        // Declared before the recorder and so destroyed after it: a give-back from the recorder's
        // destructor still finds the counters alive.
        const GuardCalls guard;
        const LogWatch log;
        TakeCalls take;
        FfmpegVideoRecorder recorder (c.probe, waitScale);
        // The settings are made from the file's name alone, so the full path is put in afterwards;
        // the "file in a file" case needs its own parent.
        auto request = settings (c.file.getFileName(), c.alpha, c.codec);
        request.file = c.file;
        AudioFeed audio (1, 48000.0, AudioFeed::sine (0.5f, 440.0, 48000.0));

        EXPECT_FALSE (recorder.start (c.window, request, audio.puller(), take.onError(), take.onFinished())) << c.name;
        EXPECT_FALSE (recorder.isRecording()) << c.name;
        // The text is posted, not called from within start, so the queue has to run before the
        // errors are compared. Comparing the whole array also catches a text posted twice.
        runPostedMessages();
        EXPECT_EQ (take.errors, juce::StringArray { c.text }) << c.name;
        EXPECT_TRUE (take.finishes.empty()) << c.name;
        EXPECT_FALSE (c.file.exists()) << c.name << ": the file made to try the folder is gone";
        // Equal counts instead of zero, as a start may fail before or after the opt-out. The
        // recorder is still alive here, so the give-back cannot be left to its destructor.
        EXPECT_EQ (guard.optOuts, guard.givenBack) << c.name;
        EXPECT_TRUE (log.newLinesStartingWith (c.alpha ? "Alpha video: take" : "Video: take").isEmpty()) << c.name;
    }
}

TEST_F (RecorderTest, TheTakeAfterAFailedStartWorks)
{
    TakeWindow window (80, 60), tiny (1, 1);
    FfmpegVideoRecorder recorder (fake (dir() + readsEverything), waitScale);

    // An empty audio source will do, since this start is refused because of the window's size.
    ASSERT_FALSE (recorder.start (tiny.handle(), settings ("tiny.mp4"), {}, calls.onError(), calls.onFinished()));
    ASSERT_TRUE (start (recorder, window, settings ("take.mp4"), nullptr));
    // The result is not asserted here; the count is checked after the finish, which also shows
    // that the counters outlast the take.
    runUntil ([&] { return recorder.getCounters().written.load() >= 3; }, 5000);
    recorder.stop();
    ASSERT_TRUE (awaitFinishes (1));

    // The one text comes from the refused start, so the second take added none.
    EXPECT_EQ (calls.errors, juce::StringArray { "The Sonolume window is too small to capture." });
    ASSERT_EQ (calls.finishes.size(), 1u);
    EXPECT_TRUE (calls.finishes[0].written);
    EXPECT_EQ (calls.finishes[0].file, takes.getChildFile ("take.mp4"));
    EXPECT_GE (recorder.getCounters().written.load(), 3);
}

TEST_F (RecorderTest, ANullWindowStartsNothingAndPostsNothing)
{
    FfmpegVideoRecorder recorder (fake (dir() + readsEverything), waitScale);
    EXPECT_FALSE (recorder.start (nullptr, settings ("take.mp4"), {}, calls.onError(), calls.onFinished()));
    runPostedMessages();
    EXPECT_TRUE (calls.errors.isEmpty());
    EXPECT_TRUE (calls.finishes.empty());
    EXPECT_FALSE (takes.getChildFile ("take.mp4").exists());
}

TEST_F (RecorderTest, StopTwiceFinishesOnce)
{
    TakeWindow window (80, 60);
    FfmpegVideoRecorder recorder (fake (dir() + readsEverything), waitScale);
    const LogWatch log;

    ASSERT_TRUE (start (recorder, window, settings ("take.mp4"), nullptr));
    EXPECT_TRUE (recorder.isRecording());
    testsupport::runMessageLoop (300);
    recorder.stop();
    EXPECT_FALSE (recorder.isRecording());
    recorder.stop();
    ASSERT_TRUE (awaitFinishes (1));
    // Gives a second finish, had the second stop posted one, the chance to arrive before the
    // count.
    runPostedMessages();

    EXPECT_EQ (calls.finishes.size(), 1u);
    EXPECT_EQ (log.newLinesStartingWith ("Video: take finished").size(), 1);
    // The finish line is one of these three; a second ending that logged anything under this
    // prefix would make it four.
    EXPECT_EQ (log.newLinesStartingWith ("Video: ").size(), 3) << log.newLines().joinIntoString ("\n");
}

TEST_F (RecorderTest, DeletingTheRecorderMidTakeClosesTheFileWithoutCallingBack)
{
    TakeWindow window (80, 60);
    auto recorder = std::make_unique<FfmpegVideoRecorder> (fake (dir() + readsEverything), waitScale);
    ASSERT_TRUE (start (*recorder, window, settings ("take.mp4"), nullptr));
    testsupport::runMessageLoop (300);

    // The pointer lets the test choose the moment of destruction while the take is still running.
    recorder.reset();
    runPostedMessages();
    EXPECT_TRUE (calls.finishes.empty());
    EXPECT_TRUE (calls.errors.isEmpty());
    // The script writes this word only after its inputs have ended, and the file is read right
    // after the deletion. So the destructor must have closed the pipes and waited for the script,
    // not killed it.
    EXPECT_EQ (takes.getChildFile ("take.mp4").loadFileAsString().trim(), "written") << "ffmpeg ended its file";
}

TEST_F (RecorderTest, StopReturnsAtOnceAndTheTakesEndFollowsWhenFfmpegHasEndedTheFile)
{
    // Reads everything, then takes a second to end its file.
    const auto script = dir() + readsBothPipes + "wait; sleep 1; echo written > \"$out\"\n";
    TakeWindow window (80, 60);
    FfmpegVideoRecorder recorder (fake (script), waitScale);
    AudioFeed audio (1, 48000.0, AudioFeed::sine (0.5f, 440.0, 48000.0));
    const LogWatch log;
    const auto take = settings ("take.mov", true);

    ASSERT_TRUE (start (recorder, window, take, &audio));
    ASSERT_TRUE (runUntil ([&] { return recorder.getCounters().written.load() >= 3; }, 5000));
    recorder.stop();
    // The script still sleeps for a second at this point, so the word can be there only if stop
    // waited for it.
    EXPECT_NE (take.file.loadFileAsString().trim(), "written") << "stop waited for ffmpeg to end the file";
    EXPECT_FALSE (recorder.isRecording());
    // Taken right after stop and compared once the take has finished, so a pull during the second
    // of ending would show.
    const auto delivered = audio.delivered.load();

    runPostedMessages();
    EXPECT_TRUE (calls.finishes.empty()) << "called back before ffmpeg ended the file";
    ASSERT_TRUE (awaitFinishes (1));
    EXPECT_TRUE (calls.finishes[0].written);
    EXPECT_EQ (calls.finishes[0].file, take.file);
    EXPECT_EQ (take.file.loadFileAsString().trim(), "written");
    EXPECT_EQ (audio.delivered.load(), delivered) << "audio pulled after stop";
    EXPECT_TRUE (log.newLinesStartingWith ("Alpha video: ffmpeg did not").isEmpty()) << "given the time it needed";
}

// The script writes its own output path into the file, so the contents tell which take's process
// wrote it and a mix-up of the two would show.
TEST_F (RecorderTest, ATakeStartedWhileTheLastOneIsEndingRecordsOnItsOwn)
{
    // Reads everything, then takes a second to end its file.
    const auto script = dir() + readsBothPipes + "wait; sleep 1; echo \"$out\" > \"$out\"\n";
    TakeWindow window (80, 60);
    FfmpegVideoRecorder recorder (fake (script), waitScale);
    AudioFeed audio (1, 48000.0, AudioFeed::sine (0.5f, 440.0, 48000.0));
    const auto first = settings ("first.mov", true), second = settings ("second.mov", true);

    ASSERT_TRUE (start (recorder, window, first, &audio));
    ASSERT_TRUE (runUntil ([&] { return recorder.getCounters().written.load() >= 3; }, 5000));
    recorder.stop();
    // Starts within the second the first script sleeps, so two scripts are alive at once.
    ASSERT_TRUE (start (recorder, window, second, &audio));
    EXPECT_EQ (recorder.getCounters().written.load(), 0) << "the new take counts its own pictures";
    ASSERT_TRUE (runUntil ([&] { return recorder.getCounters().written.load() >= 3; }, 5000));
    recorder.stop();

    ASSERT_TRUE (awaitFinishes (2));
    // Both scripts need the same second to end and the first was stopped earlier, so the finishes
    // are expected in the order of the takes.
    EXPECT_EQ (calls.finishes[0].file, first.file);
    EXPECT_EQ (calls.finishes[1].file, second.file);
    for (const auto& take : { first, second })
        EXPECT_EQ (take.file.loadFileAsString().trim(), take.file.getFullPathName());
    EXPECT_TRUE (calls.finishes[0].written && calls.finishes[1].written);
}

// The script would run for ever without the interrupt. A shell runs its trap only after the
// current command returns, hence the loop of short sleeps: one long sleep would hold up the
// answer.
TEST_F (RecorderTest, DeletingTheRecorderWhileATakeIsEndingAsksFfmpegToEndTheFileAndCallsNothing)
{
    // Reads everything, then "encodes" on until asked to end its file.
    const auto script = dir() + "trap 'echo ended > \"$out\"; exit 255' INT\n" + readsBothPipes
                      + "wait; while :; do sleep 0.05; done\n";
    TakeWindow window (80, 60);
    auto recorder = std::make_unique<FfmpegVideoRecorder> (fake (script), waitScale);
    AudioFeed audio (1, 48000.0, AudioFeed::sine (0.5f, 440.0, 48000.0));
    const LogWatch log;
    const auto take = settings ("take.mov", true);

    ASSERT_TRUE (start (*recorder, window, take, &audio));
    ASSERT_TRUE (runUntil ([&] { return recorder->getCounters().written.load() >= 3; }, 5000));
    recorder->stop();
    const auto before = juce::Time::getMillisecondCounterHiRes();
    recorder.reset();
    // The limit lies between the two waits: 1000 ms is well above 100 ms, for a busy machine, yet
    // below the 1500 ms that an ordinary ending may take.
    EXPECT_LT (juce::Time::getMillisecondCounterHiRes() - before, 1000.0) << "30 s are 1.5 s here; a closing recorder gives 0.1 s";

    runPostedMessages();
    EXPECT_TRUE (calls.finishes.empty());
    EXPECT_EQ (take.file.loadFileAsString().trim(), "ended");
    // Compared as one text, so a missing, extra or misplaced line fails, and a failure prints the
    // lines as they came.
    EXPECT_EQ (log.newLinesStartingWith ("Alpha video: ffmpeg").joinIntoString ("\n"),
               juce::StringArray ({ "Alpha video: ffmpeg started (qtrle, 80x60 @ 30, 1 audio track(s))",
                                    "Alpha video: ffmpeg is still encoding as the recorder closes; asking it to end the file.",
                                    "Alpha video: ffmpeg ended the file early; it holds what was encoded by then." })
                   .joinIntoString ("\n"));
}

// A picture is 80 x 60 x 4 = 19200 bytes. A pipe may hand over less in one read, so dd gathers
// full blocks; a cut-off picture gives a smaller count and ends the loop without being noted.
// Descriptor 3 keeps the pipe open from one dd to the next.
TEST_F (RecorderTest, ABusyMessageThreadGetsTheLastPictureRepeatedFiveTimesASecond)
{
    // Counts the whole pictures of 80 x 60 it reads.
    const auto script = dir() + "exec 3<\"$in1\"\n"
                        "while [ \"$(dd bs=19200 count=1 iflag=fullblock status=none <&3 | wc -c)\" -eq 19200 ]; do\n"
                        "  echo picture >> \"$dir/pictures\"\n"
                        "done\n"
                        "echo written > \"$out\"\n";
    TakeWindow window (80, 60);
    FfmpegVideoRecorder recorder (fake (script), waitScale);
    const LogWatch log;

    auto take = settings ("take.mov", true);
    // The script opens only the picture pipe, so the take must not have an audio input that nobody
    // reads.
    take.withAudio = false;
    ASSERT_TRUE (start (recorder, window, take, nullptr));
    ASSERT_TRUE (runUntil ([&] { return recorder.getCounters().written.load() >= 5; }, 5000));

    // The message thread is held, painting nothing, until eight repeats went out. They come at
    // least 0.2 s apart and at most 0.25 s (the writer looks every 50 ms); the upper bound has room
    // for a busy machine. The time is taken before the count: a repeat that came between them
    // would otherwise be one of the eight, sent before the time began.
    const auto& counters = recorder.getCounters();
    const auto heldFrom = juce::Time::getMillisecondCounterHiRes();
    const auto repeatsBefore = counters.keepAlive.load();
    // Sleeping here instead of running the message loop is what holds the message thread. The ten
    // seconds keep a recorder that repeats nothing from hanging the test.
    while (counters.keepAlive.load() < repeatsBefore + 8 && juce::Time::getMillisecondCounterHiRes() - heldFrom < 10000.0)
        juce::Thread::sleep (5);
    const auto held = juce::Time::getMillisecondCounterHiRes() - heldFrom;
    ASSERT_GE (counters.keepAlive.load(), repeatsBefore + 8) << "fewer than eight repeats in ten seconds";
    // Eight repeats have seven gaps between them, and the first may come right after the time was
    // taken: at least 7 x 200 = 1400 ms. The upper bound is 8 x 250 + 1500 = 3500 ms.
    EXPECT_GE (held, 7 * 200.0) << "repeated more often than five times a second";
    EXPECT_LE (held, 8 * 250.0 + 1500.0) << "the repeats came late";

    testsupport::runMessageLoop (200);
    recorder.stop();
    ASSERT_TRUE (awaitFinishes (1));

    // Read after the finish, when the writer has ended and the number can be compared with the
    // logged one.
    const auto repeats = counters.keepAlive.load();
    EXPECT_TRUE (log.newLines().contains ("Alpha video: " + juce::String (repeats) + " keepalive frames sent while the canvas was idle"));
    EXPECT_EQ (juce::StringArray::fromLines (noted ("pictures").loadFileAsString().trim()).size(), counters.written.load())
        << "every picture sent, repeats too, reached ffmpeg whole";
}

TEST_F (RecorderTest, AnAudioPipeOpenedLateFirstGetsTheTwoSecondsHeldForIt)
{
    // Opens the audio pipe three seconds after the pictures'.
    const auto script = dir() + "cat \"$in1\" > /dev/null &\n"
                        "sleep 3\n"
                        "cat \"$in2\" > \"$dir/audio1\"\n"
                        "wait\n"
                        "echo written > \"$out\"\n";
    constexpr double rate = 48000.0;
    TakeWindow window (80, 60);
    FfmpegVideoRecorder recorder (fake (script), waitScale);
    // The samples carry their own frame number, negated on the right, so a lost, repeated or
    // swapped frame can be told from the values. A float holds whole numbers exactly up to
    // 16777216, far beyond the frames of these four seconds.
    AudioFeed audio (1, rate, [] (juce::int64 frame, int channel) { return (float) (channel == 0 ? frame : -frame); });

    ASSERT_TRUE (start (recorder, window, settings ("take.mov", true), &audio));
    // The audio pipe opens after about three seconds, which leaves about one second of live audio
    // after the held part.
    testsupport::runMessageLoop (4000);
    recorder.stop();
    ASSERT_TRUE (awaitFinishes (1));

    // Left channel: the held frames in order, a gap of what did not fit, then the live audio in order.
    const auto samples = readSamples<float> (noted ("audio1"));
    // Two seconds of two interleaved channels: 192000 samples. More than that means live audio
    // followed the held part.
    ASSERT_GT (samples.size(), (size_t) rate * 2 * 2);
    std::vector<std::pair<float, size_t>> runs; // first value, length
    for (size_t i = 0; i < samples.size(); i += 2)
    {
        ASSERT_EQ (samples[i + 1], -samples[i]) << i;
        // A run goes on while the value equals its first value plus its length. Frames 100, 101,
        // 102, 50000 give {100, 3}, as 50000 is not 103, and then {50000, 1}.
        if (runs.empty() || samples[i] != runs.back().first + (float) runs.back().second)
            runs.push_back ({ samples[i], 0 });
        ++runs.back().second;
    }
    // One run would mean that nothing was dropped, three or more that the audio broke up in
    // further places.
    ASSERT_EQ (runs.size(), 2u) << ::testing::PrintToString (runs);
    EXPECT_LT (runs[0].first, rate * 0.5) << "the audio starts near the first picture";
    // Between 91200 and 96000 frames: the two seconds were nearly filled but not exceeded.
    EXPECT_GT (runs[0].second, rate * 1.9);
    EXPECT_LE (runs[0].second, rate * 2.0);
    // The second run starts more than 120000 frames after the first, which holds at most 96000, so
    // at least 24000 frames were left out between them.
    EXPECT_GT (runs[1].first, runs[0].first + rate * 2.5) << "what did not fit in 2 s is gone";
}

TEST_F (RecorderTest, Mp4AudioGoesAsSixteenBitsClippedToFullScale)
{
    constexpr double rate = 48000.0;
    TakeWindow window (80, 60);
    FfmpegVideoRecorder recorder (fake (dir() + readsEverything), waitScale);
    // At an amplitude of 1.5 the sine is beyond full scale for about half of each cycle, so
    // clipped samples are sure to be among those noted.
    AudioFeed audio (1, rate, AudioFeed::sine (1.5f, 441.0, rate));

    ASSERT_TRUE (start (recorder, window, settings ("take.mp4"), &audio));
    testsupport::runMessageLoop (1000);
    recorder.stop();
    ASSERT_TRUE (awaitFinishes (1));

    const auto samples = readSamples<juce::int16> (noted ("audio1"));
    ASSERT_GT (samples.size(), (size_t) rate / 2);
    // Without clipping, a peak of 1.5 x 32767 = 49150 does not fit in 16 bits and could wrap to
    // -16386. The scale is the same both ways, so the lowest value is -32767 and not -32768.
    EXPECT_EQ (*std::max_element (samples.begin(), samples.end()), 32767);
    EXPECT_EQ (*std::min_element (samples.begin(), samples.end()), -32767);
}

TEST_F (RecorderTest, ARecorderMadeBeforeFfmpegCouldBeFoundTakesVideoOnceItIs)
{
    // Set before the recorder is made, so that an ffmpeg installed on the machine is not found
    // through PATH. The script written later goes into this same folder.
    TakeWindow window (80, 60);
    ::setenv ("PATH", fakes.folder.getChildFile ("bin").getFullPathName().toRawUTF8(), 1);
    // Made without a probe, unlike the recorders above, so it has to look for ffmpeg itself.
    FfmpegVideoRecorder recorder;

    EXPECT_FALSE (start (recorder, window, settings ("before.mp4"), nullptr));
    runPostedMessages();
    EXPECT_EQ (calls.errors, juce::StringArray { "ffmpeg was not found in the ffmpeg folder beside Sonolume, next to Sonolume, or on PATH." });

    // One script plays both parts: asked for its encoders, it lists libx264 and exits; with other
    // arguments it reads its inputs and records a take.
    fakes.writeScript ("bin/ffmpeg", "if [ \"$2\" = -encoders ]; then\n" + listEncoders ({ "libx264" }) + "exit 0\nfi\n"
                                     + readInputs() + dir() + readsEverything);
    // The second start needs a new search, so it comes 100 ms after the retry interval has passed;
    // an earlier one could still go by the failed search.
    juce::Thread::sleep (probeRetryIntervalMs + 100);
    ASSERT_TRUE (start (recorder, window, settings ("after.mp4"), nullptr)) << calls.errors.joinIntoString ("\n").toStdString();
    runUntil ([&] { return recorder.getCounters().written.load() >= 3; }, 5000);
    recorder.stop();
    ASSERT_TRUE (awaitFinishes (1));
    EXPECT_TRUE (calls.finishes[0].written);
    EXPECT_EQ (calls.finishes[0].file, takes.getChildFile ("after.mp4"));
}
