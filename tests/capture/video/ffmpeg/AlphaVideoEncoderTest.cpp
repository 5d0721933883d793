/*
 * Runs the encoder against small shell scripts in place of ffmpeg and checks what start, the
 * writes and finish return, which log lines appear and what is left on disk. A script finds the
 * picture pipe in $in1 and the take's file in $out, and ends in the way its test needs. The usual
 * order is start, the writes, finish, then the log and folder checks. waitScale cuts the encoder's
 * waits to a twentieth, so limits logged as 10 s and 30 s pass in 0.5 s and 1.5 s; the time bounds
 * in the tests are set around those.
 */
#include "tests/capture/video/ffmpeg/EncoderTestSupport.h"

#include <fcntl.h>
#include <filesystem>
#include <future>
#include <sys/stat.h>
#include <unistd.h>

// The encoder against fake ffmpeg scripts: how a failing, hanging or silent ffmpeg ends a take,
// what start refuses, and the safe forms of its files and child process.
namespace
{
using Clock = std::chrono::steady_clock;

// Uses the steady clock, so that a change of the system time cannot upset the bounds.
double secondsSince (Clock::time_point start)
{
    return std::chrono::duration<double> (Clock::now() - start).count();
}
} // namespace

TEST_F (FakeEncodeTest, AFailingFfmpegEndsTheTakeWithItsExitLineAndRemovesThePrivateFolder)
{
    struct Case
    {
        const char* name;
        const char* body;
        juce::StringArray expectedLines;
    };
    // Of eight lines on stderr the exit line quotes the first six, joined by bars. A script killed
    // by a signal is reported as code 1, with nothing after it because it printed nothing. Exit
    // code 0 alone does not make a good take: an empty file and an absent one fail with the same
    // text.
    const std::vector<Case> cases {
        { "exits 1 with eight lines", "for i in 1 2 3 4 5 6 7 8; do echo \"l$i\" >&2; done; exit 1",
          { "Alpha video: encoder pipe 0 -- ffmpeg exited (code 1)", "Alpha video: ffmpeg exited with code 1 -- l1 | l2 | l3 | l4 | l5 | l6" } },
        { "crashes", "kill -SEGV $$",
          { "Alpha video: encoder pipe 0 -- ffmpeg exited (code 1)", "Alpha video: ffmpeg exited with code 1" } },
        { "succeeds with an empty file", "cat \"$in1\" > /dev/null; : > \"$out\"",
          { "Alpha video: ffmpeg reported success but the file is empty." } },
        { "succeeds without a file", "cat \"$in1\" > /dev/null",
          { "Alpha video: ffmpeg reported success but the file is empty." } },
    };

    for (const auto& c : cases)
    {
        const LogWatch log;
        // The cases share one output path, so without this the last case would find the empty file
        // of the case before it.
        juce::File (smallTake().outputFile).deleteFile();
        AlphaVideoEncoder encoder (fake (c.body), waitScale);
        juce::String error;
        ASSERT_TRUE (encoder.start (smallTake(), error)) << c.name << ": " << error;
        EXPECT_EQ (tempEntries().size(), 1) << c.name << ": the private folder";

        const auto picture = flatPicture (64, 36);
        // The results are not checked here, since two scripts exit without reading and two drain
        // the pipe. Three writes against one expected pipe line show that a broken pipe is logged
        // once.
        for (int i = 0; i < 3; ++i)
            encoder.writeVideo (picture.data(), 64 * 4);
        EXPECT_FALSE (encoder.finish()) << c.name;

        auto lines = log.newLinesStartingWith ("Alpha video: ");
        lines.remove (0); // the start line
        EXPECT_EQ (lines, c.expectedLines) << c.name;
        EXPECT_TRUE (tempEntries().isEmpty()) << c.name << ": " << tempEntries().joinIntoString (", ");
    }
}

TEST_F (FakeEncodeTest, AnAudioPipeNeverOpenedBreaksTheAudioWhileTheVideoGoesOn)
{
    const LogWatch log;
    // Reads the pictures to their end but never opens the audio pipe, then leaves a one-byte file,
    // which is enough for finish to succeed.
    AlphaVideoEncoder encoder (fake ("cat \"$in1\" > /dev/null; printf x > \"$out\""), waitScale);
    juce::String error;
    ASSERT_TRUE (encoder.start (smallTake(), error)) << error;

    const auto picture = flatPicture (64, 36);
    ASSERT_TRUE (encoder.writeVideo (picture.data(), 64 * 4));
    // Pipe 0 carries the pictures and pipe 1 the first audio track. A wait of 0 asks for the state
    // at this moment.
    EXPECT_FALSE (encoder.waitPipeOpen (1, 0));

    // 512 samples are 256 stereo frames, the count passed to writeAudio.
    std::vector<float> audio (512, 0.25f);
    auto start = Clock::now();
    EXPECT_FALSE (encoder.writeAudio (0, audio.data(), 256));
    // The 10 s limit is 0.5 s here; 0.45 leaves a little room for timing.
    EXPECT_GE (secondsSince (start), 0.45) << "waited for the pipe";

    start = Clock::now();
    EXPECT_FALSE (encoder.writeAudio (0, audio.data(), 256));
    EXPECT_LT (secondsSince (start), 0.1) << "broken: fails at once";
    // The broken state belongs to one pipe, so the pictures still go through after the audio has
    // failed.
    EXPECT_TRUE (encoder.writeVideo (picture.data(), 64 * 4));

    EXPECT_TRUE (encoder.finish());
    EXPECT_EQ (log.newLinesStartingWith ("Alpha video: encoder pipe"), juce::StringArray { "Alpha video: encoder pipe 1 was never opened by ffmpeg." });
}

TEST_F (FakeEncodeTest, AnFfmpegThatNeverExitsIsKilledWithWhatItStarted)
{
    const LogWatch log;
    // The script notes its own process id and that of a background sleep, then waits for it.
    // Killing the script alone would leave the sleep running.
    AlphaVideoEncoder encoder (fake (dir() + "echo $$ > \"$dir/pid\"; sleep 1000 & echo $! > \"$dir/child\"; wait"), waitScale);
    juce::String error;
    ASSERT_TRUE (encoder.start (smallTake(), error)) << error;
    // Both ids must be there before finish, or the kill could come before the sleep has been
    // started.
    const auto pid = awaitText (noted ("pid"));
    const auto child = awaitText (noted ("child"));
    ASSERT_TRUE (pid.isNotEmpty() && child.isNotEmpty());

    const auto start = Clock::now();
    EXPECT_FALSE (encoder.finish());
    EXPECT_LT (secondsSince (start), 3.0);

    EXPECT_EQ (log.newLinesStartingWith ("Alpha video: ffmpeg"),
               (juce::StringArray { "Alpha video: ffmpeg started (qtrle, 64x36 @ 30, 1 audio track(s))",
                                    "Alpha video: ffmpeg did not exit within 30 s; terminating.",
                                    "Alpha video: ffmpeg exited with code 1" }));
    EXPECT_TRUE (processGone (pid)) << "the fake ffmpeg";
    // The sleep is not the encoder's own child, so the system clears it away at a time finish does
    // not control. It gets up to 100 x 10 ms = 1 s, while the script must be gone as soon as
    // finish returns.
    for (int i = 0; i < 100 && ! processGone (child); ++i)
        juce::Thread::sleep (10);
    EXPECT_TRUE (processGone (child)) << "what it started";
    EXPECT_TRUE (tempEntries().isEmpty());
}

TEST_F (FakeEncodeTest, AnFfmpegSlowToEndIsAskedToEndItsFileBeforeAnyKill)
{
    // Each reads its pictures, then goes on "encoding" until a signal ends it.
    const juce::String encodesOn = "cat \"$in1\" > /dev/null; while :; do sleep 0.05; done";
    struct Case
    {
        const char* name;
        juce::String body;
        // What finish should return: true also for a file that ended early on request.
        bool written;
        juce::StringArray expectedLines;
        // The text expected in the output file; empty when the script wrote none.
        const char* file;
    };
    // The request to end the file is an interrupt signal. Exit code 255 counts as success just
    // when it follows that request: the first script is asked and passes, the third leaves the
    // same code unasked and fails although its file holds data. The second ignores the signal and
    // has to be killed. The loop sleeps 0.05 s at a time because a shell runs its trap after the
    // current command ends.
    const std::vector<Case> cases {
        { "ends its file when asked, as ffmpeg does", "trap 'printf ended > \"$out\"; exit 255' INT; " + encodesOn, true,
          { "Alpha video: ffmpeg did not exit within 30 s; terminating.",
            "Alpha video: ffmpeg ended the file early; it holds what was encoded by then." }, "ended" },
        { "does not take the request", "trap '' INT; " + encodesOn, false,
          { "Alpha video: ffmpeg did not exit within 30 s; terminating.", "Alpha video: ffmpeg did not end its file within 10 s; killing it.",
            "Alpha video: ffmpeg exited with code 1" }, "" },
        { "exits 255 unasked", "cat \"$in1\" > /dev/null; printf x > \"$out\"; exit 255", false,
          { "Alpha video: ffmpeg exited with code 255" }, "x" },
    };

    for (const auto& c : cases)
    {
        const LogWatch log;
        const juce::File output (smallTake().outputFile);
        output.deleteFile();
        AlphaVideoEncoder encoder (fake (c.body), waitScale);
        juce::String error;
        ASSERT_TRUE (encoder.start (smallTake(), error)) << c.name << ": " << error;
        const auto picture = flatPicture (64, 36);
        EXPECT_TRUE (encoder.writeVideo (picture.data(), 64 * 4)) << c.name;

        const auto start = Clock::now();
        EXPECT_EQ (encoder.finish(), c.written) << c.name;
        // The longest case waits 1.5 s for the exit and 0.5 s more after the request, 2 s in all.
        EXPECT_LT (secondsSince (start), 3.0) << c.name;

        auto lines = log.newLinesStartingWith ("Alpha video: ffmpeg");
        lines.remove (0); // the start line
        EXPECT_EQ (lines, c.expectedLines) << c.name;
        EXPECT_EQ (output.loadFileAsString(), c.file) << c.name;
        EXPECT_TRUE (tempEntries().isEmpty()) << c.name;
    }
}

TEST_F (FakeEncodeTest, AHurriedFinishAsksFfmpegToEndItsFileAfterTwoSeconds)
{
    const LogWatch log;
    AlphaVideoEncoder encoder (fake ("trap 'printf ended > \"$out\"; exit 255' INT; cat \"$in1\" > /dev/null; while :; do sleep 0.05; done"),
                               waitScale);
    juce::String error;
    ASSERT_TRUE (encoder.start (smallTake(), error)) << error;
    const auto picture = flatPicture (64, 36);
    ASSERT_TRUE (encoder.writeVideo (picture.data(), 64 * 4));

    // Hurried while the finish waits on another thread: 2 s (0.1 s here) instead of 30 s (1.5 s).
    const auto start = Clock::now();
    // finish blocks its caller until ffmpeg has ended, so it needs a thread of its own for hurry
    // to reach it midway.
    auto finishing = std::async (std::launch::async, [&] { return encoder.finish(); });
    // Gives finish time to enter its wait; the script goes on until it is signalled, so the wait
    // cannot end by itself.
    juce::Thread::sleep (100);
    encoder.hurry();
    EXPECT_TRUE (finishing.get());
    // Lies under the unhurried 1.5 s, so a finish that ignored the hurry would fail here.
    EXPECT_LT (secondsSince (start), 1.0);

    EXPECT_EQ (log.newLinesStartingWith ("Alpha video: ffmpeg is"),
               juce::StringArray { "Alpha video: ffmpeg is still encoding as the recorder closes; asking it to end the file." });
    EXPECT_EQ (juce::File (smallTake().outputFile).loadFileAsString(), "ended");
}

TEST_F (FakeEncodeTest, AnFfmpegThatStopsReadingFailsTheWriteInTimeAndTheFinishReturns)
{
    const LogWatch log;
    // Opening the pipe for reading lets the encoder open its own end, so the write fails for lack
    // of room and not because the pipe was never opened.
    AlphaVideoEncoder encoder (fake ("exec 3<\"$in1\"; sleep 1000"), waitScale);
    juce::String error;
    ASSERT_TRUE (encoder.start (smallTake (1920, 1080), error)) << error;

    // A full picture is larger than any pipe this user may have.
    const auto picture = flatPicture (1920, 1080);
    auto start = Clock::now();
    EXPECT_FALSE (encoder.writeVideo (picture.data(), 1920 * 4));
    EXPECT_GE (secondsSince (start), 0.45);
    EXPECT_LT (secondsSince (start), 2.0);
    EXPECT_EQ (log.newLinesStartingWith ("Alpha video: encoder pipe"),
               juce::StringArray { "Alpha video: encoder pipe 0 took no data for 10 s -- ffmpeg stopped reading." });

    start = Clock::now();
    EXPECT_FALSE (encoder.writeVideo (picture.data(), 1920 * 4));
    EXPECT_LT (secondsSince (start), 0.1) << "broken: fails at once";

    start = Clock::now();
    // The script would sleep for 1000 s, so finish can return in time just by ending it.
    EXPECT_FALSE (encoder.finish());
    EXPECT_LT (secondsSince (start), 3.0);
}

TEST_F (FakeEncodeTest, StartRefusesWithItsTextsAndLeavesNothingBehind)
{
    // A probe that works; the variants below are copies with one property changed, so a refusal
    // can be traced to that property.
    const auto runs = fake ("cat \"$in1\" > /dev/null; printf x > \"$out\"");
    auto withoutQtrle = runs;
    withoutQtrle.hasQtrle = false;
    auto withoutX264 = runs;
    withoutX264.hasLibx264 = false;
    // Carries no more than an error text, which start is expected to pass on unchanged.
    FfmpegProbe missing;
    missing.error = "ffmpeg was not found in the ffmpeg folder beside Sonolume, next to Sonolume, or on PATH.";
    // The probe still reports a usable ffmpeg, so the fault shows up when the process is started
    // and the message ends with the system's reason.
    auto vanished = runs;
    vanished.path = fakes.folder.getChildFile ("gone/ffmpeg").getFullPathName();

    const auto take = [this] (int width, int height, int codec, bool mp4 = false)
    {
        auto config = smallTake (width, height);
        config.codecId = codec;
        config.mp4 = mp4;
        return config;
    };

    struct Case
    {
        const char* name;
        FfmpegProbe probe;
        AlphaEncoderConfig config;
        juce::String error;
    };
    // Codec ids 1 and 4 lie on either side of 2 and 3, the ids that the encodes with alpha use.
    // The size rows use a working probe, so nothing but the size can be refused.
    const std::vector<Case> cases {
        { "no size", runs, take (0, 0, 2), "Invalid frame size." },
        { "no height", runs, take (1, 0, 2), "Invalid frame size." },
        { "a negative width", runs, take (-4, 10, 2), "Invalid frame size." },
        { "codec id 1", runs, take (64, 36, 1), "This ffmpeg cannot encode the selected alpha codec." },
        { "codec id 4", runs, take (64, 36, 4), "This ffmpeg cannot encode the selected alpha codec." },
        { "qtrle missing", withoutQtrle, take (64, 36, 2), "This ffmpeg cannot encode the selected alpha codec." },
        { "no ffmpeg", missing, take (64, 36, 2), missing.error },
        { "no ffmpeg for MP4", missing, take (64, 36, 0, true), missing.error },
        { "MP4 without libx264", withoutX264, take (64, 36, 0, true), "This ffmpeg cannot encode MP4 video (it has no libx264 encoder)." },
        { "the executable gone", vanished, take (64, 36, 2), "Could not start ffmpeg (No such file or directory)." },
    };

    for (const auto& c : cases)
    {
        AlphaVideoEncoder encoder (c.probe, waitScale);
        juce::String error;
        EXPECT_FALSE (encoder.start (c.config, error)) << c.name;
        EXPECT_EQ (error, c.error) << c.name;
        // Looked at before finish, so start itself must clear away whatever it made before it
        // failed.
        EXPECT_TRUE (tempEntries().isEmpty()) << c.name;
        EXPECT_FALSE (encoder.finish()) << c.name;
    }

    AlphaVideoEncoder encoder (runs, waitScale);
    juce::String error;
    ASSERT_TRUE (encoder.start (smallTake(), error)) << error;
    // The refusal must not disturb the running take, which still finishes with success below.
    EXPECT_FALSE (encoder.start (smallTake(), error));
    EXPECT_EQ (error, "An encode is already running.");
    EXPECT_TRUE (encoder.finish());

    // No temporary folder to make the private one in.
    ::setenv ("TMPDIR", temp.getChildFile ("missing").getFullPathName().toRawUTF8(), 1);
    // The temporary folder named by the environment does not exist now, so this start fails
    // although the same probe has just worked.
    AlphaVideoEncoder homeless (runs, waitScale);
    EXPECT_FALSE (homeless.start (smallTake(), error));
    EXPECT_EQ (error, "Could not create the encoder pipe (No such file or directory).");
}

TEST_F (FakeEncodeTest, PipesAndLogStayInAPrivateFolderAndAPlantedLinkIsNotFollowed)
{
    // Where a fixed log name in the shared temporary folder would be.
    const auto victim = fakes.folder.getChildFile ("victim.txt");
    victim.replaceWithText ("keep");
    // JUCE creates the link at the path given and points it at the file it is called on, so a
    // write through planted would change victim.
    const auto planted = temp.getChildFile ("sonolume-ffmpeg-" + juce::String (getpid()) + "-1.log");
    ASSERT_TRUE (victim.createSymbolicLink (planted, true));

    // Notes the path of its pipe, through which the test finds the private folder, and prints to
    // stderr so that the log receives something.
    AlphaVideoEncoder encoder (fake (dir() + "echo \"$in1\" > \"$dir/in1\"; echo message >&2; cat \"$in1\" > /dev/null; printf x > \"$out\""), waitScale);
    juce::String error;
    ASSERT_TRUE (encoder.start (smallTake(), error)) << error;
    const juce::File pipe (awaitText (noted ("in1")));
    const auto folder = pipe.getParentDirectory();

    struct stat info {};
    // lstat describes a link itself and not its target, so a link in place of the folder, pipe or
    // log would fail the type checks.
    ASSERT_EQ (::lstat (folder.getFullPathName().toRawUTF8(), &info), 0);
    EXPECT_TRUE (S_ISDIR (info.st_mode));
    // The mask keeps the nine permission bits: 0700 gives the folder to its owner alone, as 0600
    // does for the pipe and the log.
    EXPECT_EQ (info.st_mode & 0777, 0700u);
    EXPECT_EQ (info.st_uid, ::getuid());
    EXPECT_EQ (folder.getParentDirectory(), temp);
    ASSERT_EQ (::lstat (pipe.getFullPathName().toRawUTF8(), &info), 0);
    EXPECT_TRUE (S_ISFIFO (info.st_mode));
    EXPECT_EQ (info.st_mode & 0777, 0600u);
    const auto logs = folder.findChildFiles (juce::File::findFiles, false, "*.log");
    ASSERT_EQ (logs.size(), 1);
    ASSERT_EQ (::lstat (logs[0].getFullPathName().toRawUTF8(), &info), 0);
    EXPECT_TRUE (S_ISREG (info.st_mode));
    EXPECT_EQ (info.st_mode & 0777, 0600u);

    EXPECT_TRUE (encoder.finish());
    EXPECT_EQ (victim.loadFileAsString(), "keep");
    EXPECT_TRUE (planted.isSymbolicLink());
    // The private folder is gone, and the planted link is the one entry left.
    EXPECT_EQ (tempEntries(), juce::StringArray { planted.getFileName() });
}

TEST_F (FakeEncodeTest, TheChildHoldsNoDescriptorOfTheProgram)
{
    // A descriptor the program would leak into a child that it started without closing its own.
    const auto marker = fakes.folder.getChildFile ("marker");
    marker.create();
    // Opened without O_CLOEXEC, so it stays open across an exec unless it is closed on the way.
    const auto leaked = ::open (marker.getFullPathName().toRawUTF8(), O_RDONLY);
    ASSERT_GE (leaked, 0);

    // The script becomes a plain sleep, whose descriptors are what it was given.
    const auto script = fake (dir() + "echo $$ > \"$dir/pid\"; exec sleep 1000");
    AlphaVideoEncoder encoder (script, waitScale);
    juce::String error;
    ASSERT_TRUE (encoder.start (smallTake(), error)) << error;
    // Read once it sleeps: sleep's own start opens files of its own for a moment.
    const auto pid = awaitText (noted ("pid"));
    // The state letter follows the name in parentheses, as in "123 (sleep) S 1", so the text after
    // the last ")" begins with it. S means waiting. The name is checked too, since the shell could
    // be waiting before its exec.
    const auto sleeps = [&pid]
    {
        const auto stat = juce::File ("/proc/" + pid + "/stat").loadFileAsString();
        return juce::File ("/proc/" + pid + "/comm").loadFileAsString().trim() == "sleep"
            && stat.fromLastOccurrenceOf (")", false, false).trim().startsWithChar ('S');
    };
    for (int i = 0; i < 500 && ! sleeps(); ++i)
        juce::Thread::sleep (10);
    ASSERT_TRUE (sleeps());

    // Maps the child's open descriptor numbers to what they point at.
    std::map<int, juce::String> links;
    for (const auto& fd : std::filesystem::directory_iterator (("/proc/" + pid + "/fd").toStdString()))
        links[std::stoi (fd.path().filename().string())] = juce::String (std::filesystem::read_symlink (fd.path()).string());
    // Standard output and standard error must share this one log, two levels below the temporary
    // folder.
    const auto logFile = links[1];

    EXPECT_EQ (links[0], "/dev/null");
    EXPECT_TRUE (logFile.endsWith (".log") && juce::File (logFile).getParentDirectory().getParentDirectory() == temp) << logFile;
    EXPECT_EQ (links[2], logFile);
    for (const auto& [fd, target] : links)
        EXPECT_LE (fd, 2) << "descriptor " << fd << " of the child: " << target;

    // The sleep outlasts the limit, so finish has to end it and the take fails.
    EXPECT_FALSE (encoder.finish()) << "killed";
    ::close (leaked);
}

TEST_F (FakeEncodeTest, EveryTakeOfTheProcessNamesItsPipesAndLogWithItsNumber)
{
    // The listing is written under another name and then renamed, so that names appears complete
    // and is never read half written.
    const auto script = fake (dir() + "echo \"$in1\" > \"$dir/in1\"; ls \"${in1%/*}\" > \"$dir/.names\"; mv \"$dir/.names\" \"$dir/names\"; cat \"$in1\" > /dev/null; printf x > \"$out\"");
    const juce::String pid (getpid());
    // The number counts on from one encoder to the next. Expecting 1 and 2 needs a process in
    // which no earlier take has used a number.
    for (const auto take : { 1, 2 })
    {
        // The notes of the first take would otherwise be read as those of the second.
        noted ("in1").deleteFile();
        noted ("names").deleteFile();
        AlphaVideoEncoder encoder (script, waitScale);
        juce::String error;
        ASSERT_TRUE (encoder.start (smallTake(), error)) << error;
        const auto number = juce::String (take);
        EXPECT_EQ (juce::File (awaitText (noted ("in1"))).getFileName(), "sonolume_" + pid + "_" + number + "_0");
        // ls sorts its output, which puts the log first, then the picture pipe, then the audio
        // pipe.
        EXPECT_EQ (juce::StringArray::fromLines (awaitText (noted ("names"))),
                   (juce::StringArray { "sonolume-ffmpeg-" + pid + "-" + number + ".log", "sonolume_" + pid + "_" + number + "_0",
                                        "sonolume_" + pid + "_" + number + "_1" }));
        EXPECT_TRUE (encoder.finish());
    }
}
