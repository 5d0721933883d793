/*
 * Runs the search for ffmpeg and the probe of its encoder list against shell scripts that stand in
 * for it, and once against the installed Debian one. The search yields a path, or an empty string
 * that the probe reports as not found; the probe then runs the program and turns its output into
 * flags and an error text. Scripts that append a line to a file per run let the tests count
 * processes. The tests of the shared probe set PATH and rely on a process that has not probed yet,
 * so they must not share one.
 */
#include "capture/video/ffmpeg/AlphaCodecs.h"
#include "capture/video/ffmpeg/FfmpegProbe.h"
#include "capture/video/ffmpeg/FfmpegSearch.h"
#include "engine/support/Log.h"
#include "tests/LogWatch.h"
#include "tests/capture/video/ffmpeg/FakeFfmpeg.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <csignal>
#include <future>
#include <thread>

// Where ffmpeg is looked for, what its encoder list offers, and who runs the probe.
namespace
{
// These texts are compared in full with the probe's error, so a change of wording there has to be
// made here too.
const juce::String notFound ("ffmpeg was not found in the ffmpeg folder beside Sonolume, next to Sonolume, or on PATH.");
const juce::String couldNotRun ("ffmpeg could not be run.");
const juce::String noAlphaEncoder ("this ffmpeg has neither the qtrle nor the prores_ks encoder.");

// Only the first kind may be found; the other two lie in the way under the right name and must be
// passed over.
enum class Kind
{
    executable,
    plainFile,
    folder
};

struct Item
{
    const char* path; // relative to the test folder; the module folder is "module"
    Kind kind;
};

struct SearchCase
{
    const char* name;
    std::vector<Item> items;
    std::vector<const char*> searchPath; // folders relative to the test folder; "" and "." as they stand
    const char* expected;                // relative to the test folder, or "" for none
};

// Where several candidates exist, each is one that could be run, so the expected path shows the
// order of preference and not merely that something was found.
const std::vector<SearchCase> searchCases {
    { "the ffmpeg folder beside the module wins",
      { { "module/ffmpeg/ffmpeg", Kind::executable }, { "bin/ffmpeg", Kind::executable } }, { "bin" }, "module/ffmpeg/ffmpeg" },
    { "beside the module before the search path",
      { { "module/ffmpeg", Kind::executable }, { "bin/ffmpeg", Kind::executable } }, { "bin" }, "module/ffmpeg" },
    { "the search path in its order",
      { { "one/ffmpeg", Kind::executable }, { "two/ffmpeg", Kind::executable } }, { "two", "one" }, "two/ffmpeg" },
    { "a folder and a file that cannot be run are skipped",
      { { "one/ffmpeg", Kind::folder }, { "two/ffmpeg", Kind::plainFile }, { "three/ffmpeg", Kind::executable } },
      { "one", "two", "three" }, "three/ffmpeg" },
    { "a file in the module folder that cannot be run is skipped",
      { { "module/ffmpeg/ffmpeg", Kind::plainFile }, { "bin/ffmpeg", Kind::executable } }, { "bin" }, "bin/ffmpeg" },
    { "empty and relative entries never name the current folder",
      { { "ffmpeg", Kind::executable } }, { "", ".", "module" }, "" },
    { "nothing anywhere", {}, { "bin" }, "" },
};

// Goes straight to the probe by full path, so the search plays no part in the result.
FfmpegProbe probeScript (const FakeFfmpegFolder& fakes, const juce::String& body)
{
    return probeFfmpeg (fakes.writeScript ("bin/ffmpeg", body).getFullPathName());
}
} // namespace

TEST (FfmpegSearch, LooksBesideTheModuleThenOnThePathTakingOnlyExecutableFiles)
{
    for (const auto& c : searchCases)
    {
        // A new folder for each case keeps one row's files from being found by the next.
        FakeFfmpegFolder fakes;
        const auto root = fakes.folder;
        for (const auto& item : c.items)
        {
            // A folder usually has its execute permission set as well, so a check of that
            // permission alone would take it for a program.
            if (item.kind == Kind::folder)
                root.getChildFile (item.path).createDirectory();
            else
                fakes.writeScript (item.path, listEncoders ({ "qtrle" }), item.kind == Kind::executable);
        }

        juce::StringArray folders;
        // Empty and "." entries are passed on untouched; turning them into full paths would remove
        // the very thing their case tests.
        for (const juce::String entry : c.searchPath)
            folders.add (entry.isEmpty() || entry == "." ? entry : root.getChildFile (entry).getFullPathName());

        // The relative entries would find the executable in the current folder.
        const auto previous = juce::File::getCurrentWorkingDirectory();
        root.setAsCurrentWorkingDirectory();
        const auto found = findFfmpeg (root.getChildFile ("module"), folders.joinIntoString (":"));
        // The working directory belongs to the whole process, and this one is deleted at the end
        // of the pass, so it is put back before anything else happens.
        previous.setAsCurrentWorkingDirectory();

        const juce::String expected (c.expected);
        EXPECT_EQ (found, expected.isEmpty() ? juce::String() : root.getChildFile (expected).getFullPathName()) << c.name;
    }
}

TEST (FfmpegProbe, OffersTheAlphaCodecsItsEncoderListNames)
{
    // The three flags are what the list should yield. The error concerns alpha alone: with just
    // libx264 the probe can encode MP4 and yet is not usable and carries an error.
    struct Case
    {
        juce::StringArray encoders;
        bool qtrle, prores, libx264;
        juce::String error;
    };
    const std::vector<Case> cases {
        { { "prores_ks" }, false, true, false, {} },
        { { "qtrle" }, true, false, false, {} },
        { { "libx264" }, false, false, true, noAlphaEncoder },
        { { "qtrle", "prores_ks", "libx264" }, true, true, true, {} },
        { {}, false, false, false, noAlphaEncoder },
    };

    for (const auto& c : cases)
    {
        FakeFfmpegFolder fakes;
        const auto probe = probeScript (fakes, listEncoders (c.encoders));
        const auto row = c.encoders.joinIntoString (", ");
        EXPECT_EQ (probe.hasQtrle, c.qtrle) << row;
        EXPECT_EQ (probe.hasProres, c.prores) << row;
        EXPECT_EQ (probe.hasLibx264, c.libx264) << row;
        EXPECT_EQ (probe.error, c.error) << row;
        EXPECT_EQ (probe.isUsable(), c.qtrle || c.prores) << row;
        EXPECT_EQ (probe.canEncodeMp4(), c.libx264) << row;
        EXPECT_EQ (probe.isAlphaCodecAvailable (2), c.qtrle) << row;
        EXPECT_EQ (probe.isAlphaCodecAvailable (3), c.prores) << row;
        // Only ids 2 and 3 are alpha codecs here; their neighbours must be refused even in the row
        // where all three encoders are present.
        for (const auto other : { -1, 0, 1, 4, 5 })
            EXPECT_FALSE (probe.isAlphaCodecAvailable (other)) << row << ", codec " << other;
    }
}

TEST (FfmpegProbe, ReportsAnFfmpegMissingOrUnableToRun)
{
    FakeFfmpegFolder fakes;
    // The folder is still empty, so the search gives no path, and the probe has to turn that into
    // an error instead of trying to run it.
    const auto missing = probeFfmpeg (findFfmpeg (fakes.folder, fakes.folder.getFullPathName()));
    EXPECT_EQ (missing.error, notFound);
    EXPECT_FALSE (missing.isUsable());

    // Not executable: skipped by the search, so not found.
    fakes.writeScript ("bin/ffmpeg", listEncoders ({ "qtrle" }), false);
    // The empty module folder leaves the search path as the one place to look.
    EXPECT_EQ (probeFfmpeg (findFfmpeg ({}, fakes.folder.getChildFile ("bin").getFullPathName())).error, notFound);

    // Executable, but its interpreter is missing.
    const auto broken = fakes.folder.getChildFile ("broken/ffmpeg");
    broken.getParentDirectory().createDirectory();
    // The file exists and may be executed, so it would pass the search; starting it fails because
    // the system cannot find the interpreter on its first line. That must read as "could not be
    // run", not as "not found".
    broken.replaceWithText ("#!/nonexistent/interpreter\n", false, false, "\n");
    ::chmod (broken.getFullPathName().toRawUTF8(), 0755);
    const auto unrunnable = probeFfmpeg (broken.getFullPathName());
    EXPECT_EQ (unrunnable.error, couldNotRun);
    EXPECT_FALSE (unrunnable.isUsable());
    EXPECT_FALSE (unrunnable.ran);
}

TEST (FfmpegProbe, RunsOncePerProcessForEveryCaller)
{
    FakeFfmpegFolder fakes;
    const auto runs = fakes.folder.getChildFile ("runs.txt");
    // The run is noted before the list is printed, so runs.txt has one line for each process
    // started.
    fakes.writeScript ("bin/ffmpeg", "echo run >> '" + runs.getFullPathName() + "'\n" + listEncoders ({ "prores_ks" }));
    ::setenv ("PATH", fakes.folder.getChildFile ("bin").getFullPathName().toRawUTF8(), 1);

    // Four threads ask at about the same time, before any answer is kept. Without a lock or a
    // once-only start, several could run the script.
    std::vector<std::thread> callers;
    for (int i = 0; i < 4; ++i)
        callers.emplace_back ([] { getFfmpegProbe(); });
    for (auto& caller : callers)
        caller.join();

    EXPECT_TRUE (isFfmpegUsable());
    EXPECT_FALSE (isAlphaCodecAvailable (2));
    EXPECT_TRUE (isAlphaCodecAvailable (3));
    EXPECT_EQ (getFfmpegProbe().path, fakes.folder.getChildFile ("bin/ffmpeg").getFullPathName());
    // The trim drops the last line break, which would otherwise count as a further, empty line.
    EXPECT_EQ (juce::StringArray::fromLines (runs.loadFileAsString().trim()).size(), 1);
}

TEST (FfmpegProbe, OnlyTheStandaloneProgramsCheckListsCodecsAndStartsTheProbe)
{
    FakeFfmpegFolder fakes;
    const auto runs = fakes.folder.getChildFile ("runs.txt");
    // libx264 is offered too, to show that it adds nothing to the list of alpha codecs.
    fakes.writeScript ("bin/ffmpeg", "echo run >> '" + runs.getFullPathName() + "'\n" + listEncoders ({ "prores_ks", "libx264" }));
    ::setenv ("PATH", fakes.folder.getChildFile ("bin").getFullPathName().toRawUTF8(), 1);

    // The plug-in installs no check: no codec, no process.
    EXPECT_TRUE (getAlphaCodecs().empty());
    // The file would exist if anything had run the script, so its absence proves that listing
    // codecs without a check starts no process.
    EXPECT_FALSE (runs.exists());

    // The standalone program installs the probe's answer.
    setAlphaEncoderCheck (isAlphaCodecAvailable);
    const auto codecs = getAlphaCodecs();
    // Taken out again before the first ASSERT, which could leave the test early with the check
    // still installed.
    setAlphaEncoderCheck (nullptr);
    ASSERT_EQ (codecs.size(), 1u);
    EXPECT_EQ (codecs[0].id, 3);
    EXPECT_STREQ (codecs[0].name, "Apple ProRes 4444");
    // One run is enough however many codecs the check was asked about, as the answer is shared.
    EXPECT_EQ (juce::StringArray::fromLines (runs.loadFileAsString().trim()).size(), 1);
}

namespace
{
/** Whether the process has ended: it is gone, or a zombie that its new parent has not reaped yet. */
bool hasEnded (pid_t pid)
{
    // Signal 0 sends nothing and only asks whether the process exists. ESRCH means it does not;
    // another error, such as a lack of permission, means it is still there. A zombie counts as
    // existing, hence the look at its state below.
    if (::kill (pid, 0) != 0)
        return errno == ESRCH;
    const auto stat = juce::File ("/proc/" + juce::String (pid) + "/stat").loadFileAsString();
    // The state letter follows the program's name in parentheses. The name may itself hold spaces
    // or a ")", so the text is cut at the last one. If the process goes between the two looks, the
    // text is empty and the answer false, which the next call puts right.
    return stat.fromLastOccurrenceOf (")", false, false).trim().startsWithChar ('Z');
}

/** A killed process dies once the system runs it: waits up to ten seconds for that. */
bool waitUntilEnded (pid_t pid)
{
    for (int i = 0; i < 1000 && ! hasEnded (pid); ++i)
        std::this_thread::sleep_for (std::chrono::milliseconds (10));
    // Asks once more, so that an end during the last sleep still counts.
    return hasEnded (pid);
}
} // namespace

TEST (FfmpegProbe, AnFfmpegThatNeverEndsIsKilledWithWhatItStartedWithinTheTimeLimit)
{
    struct Case
    {
        const char* name;
        juce::String answer;
        bool hasQtrle;
        const char* error;
    };
    // Being killed is not in itself a failure: an encoder list that was already printed is used,
    // and the error stays empty.
    const Case cases[] {
        { "never answers", {}, false, "ffmpeg could not be run." },
        { "lists its encoders but never ends", listEncoders ({ "qtrle" }), true, "" },
    };

    ensureLogging();
    for (const auto& c : cases)
    {
        // The script and a child of its own, which holds the output open too, both wait for ever.
        FakeFfmpegFolder fakes;
        const auto childFile = fakes.folder.getChildFile ("child.pid"), grandchildFile = fakes.folder.getChildFile ("grandchild.pid");
        // The shell notes its own id ($$) and that of the sleep it starts ($!), then waits for it.
        // The sleep inherits the output, so killing the shell alone would leave a reader of that
        // output without an end.
        const auto ffmpeg = fakes.writeScript ("bin/ffmpeg", "echo $$ > '" + childFile.getFullPathName() + "'\n"
                                                             "/bin/sleep 100000 &\n"
                                                             "echo $! > '" + grandchildFile.getFullPathName() + "'\n"
                                                             + c.answer + "wait\n");
        // Made anew for each case, so that the log check at the end sees this case's lines alone.
        const LogWatch log;
        const auto begin = std::chrono::steady_clock::now();
        // Runs on another thread so that a probe that hangs fails the test after 20 s instead of
        // blocking it.
        auto probing = std::async (std::launch::async, [&ffmpeg] { return probeFfmpeg (ffmpeg.getFullPathName()); });

        // The child gets its whole time, and the probe ends soon after, with room for a loaded machine.
        const auto returned = probing.wait_for (std::chrono::seconds (20)) == std::future_status::ready;
        const auto seconds = std::chrono::duration<double> (std::chrono::steady_clock::now() - begin).count();
        const auto child = (pid_t) childFile.loadFileAsString().getIntValue();
        const auto grandchild = (pid_t) grandchildFile.loadFileAsString().getIntValue();
        // A missing or empty file reads as 0. The ids must be above that before they are used,
        // because kill with process id 0 signals the caller's whole process group.
        ASSERT_GT (child, 0) << c.name;
        ASSERT_GT (grandchild, 0) << c.name;
        if (! returned)
        {
            // Both processes are ended by hand here so that the probe can return and the get below
            // does not wait for ever.
            ADD_FAILURE() << c.name << ": the probe still waits after 20 s";
            ::kill (grandchild, SIGKILL);
            ::kill (child, SIGKILL);
        }
        const auto probe = probing.get();
        // The 10 ms allow for small timing differences: a limit of 5000 ms gives a lower bound of
        // 4.99 s.
        EXPECT_GE (seconds, probeTimeLimitMs / 1000.0 - 0.01) << c.name;
        // Reaped: no zombie of the probe's child is left behind.
        EXPECT_EQ (::kill (child, 0), -1) << c.name;
        EXPECT_EQ (errno, ESRCH) << c.name;
        // The grandchild is not the probe's to reap, so unlike the child it may linger as a zombie
        // for a while, and its end is waited for.
        EXPECT_TRUE (waitUntilEnded (grandchild)) << c.name;

        EXPECT_EQ (probe.hasQtrle, c.hasQtrle) << c.name;
        EXPECT_EQ (probe.error, juce::String (c.error)) << c.name;
        // Comparing the whole list also shows that the message is logged once and that no other
        // line of that prefix comes with it.
        EXPECT_EQ (log.newLinesStartingWith ("Alpha video"), juce::StringArray ("Alpha video: ffmpeg did not answer within 5 s; killing it.")) << c.name;
    }
}

TEST (FfmpegProbe, FindsTheAlphaAndMp4EncodersOfDebiansFfmpeg)
{
    // Needs the real program on the machine. Searching /usr/bin alone keeps an ffmpeg elsewhere
    // from being picked up.
    const auto probe = probeFfmpeg (findFfmpeg ({}, "/usr/bin"));
    ASSERT_EQ (probe.path, "/usr/bin/ffmpeg") << "scripts/setup installs Debian's ffmpeg";
    EXPECT_TRUE (probe.hasQtrle);
    EXPECT_TRUE (probe.hasProres);
    EXPECT_TRUE (probe.hasLibx264);
    EXPECT_TRUE (probe.error.isEmpty()) << probe.error;
}

namespace
{
// The ways in which a first probe can fail without a lasting answer: no file, a script that exits
// with an error, and one that runs into the time limit.
enum class Failure
{
    notFound,
    cannotRun,
    neverEnds
};

struct RetryCase
{
    const char* name;
    Failure failure;
};

const RetryCase retryCases[] {
    { "NotFound", Failure::notFound },
    { "CannotRun", Failure::cannotRun },
    { "NeverEnds", Failure::neverEnds },
};

// GoogleTest finds this by the argument's namespace, so it must stay in the same one as RetryCase;
// without it a failure would print the struct's raw bytes.
void PrintTo (const RetryCase& c, std::ostream* out)
{
    *out << c.name;
}

class FfmpegProbeRetry : public ::testing::TestWithParam<RetryCase>
{
};
} // namespace

// The process's probe is kept for good once made: each case runs in its own process.
TEST_P (FfmpegProbeRetry, AProbeThatFailedIsMadeAgainOnAUseSecondsLaterAndASuccessStays)
{
    ensureLogging();
    FakeFfmpegFolder fakes;
    const auto runs = fakes.folder.getChildFile ("runs.txt"), broken = fakes.folder.getChildFile ("broken");
    // Before the first run there is no file, which counts as 0.
    const auto runCount = [&runs] { return runs.existsAsFile() ? juce::StringArray::fromLines (runs.loadFileAsString().trim()).size() : 0; };
    const auto writeFfmpeg = [&]
    {
        // The script looks for the marker file on each run, so creating or deleting that file
        // switches it between failing and working. exec puts the sleep in the shell's place,
        // leaving one process to kill. The sleep has its full path because PATH holds only the
        // test's own folder.
        fakes.writeScript ("bin/ffmpeg", "echo run >> '" + runs.getFullPathName() + "'\n"
                                         "if [ -e '" + broken.getFullPathName() + "' ]; then "
                                         + (GetParam().failure == Failure::neverEnds ? "exec /bin/sleep 100000" : "exit 1") + "; fi\n"
                                         + listEncoders ({ "qtrle", "libx264" }));
    };
    ::setenv ("PATH", fakes.folder.getChildFile ("bin").getFullPathName().toRawUTF8(), 1);
    broken.create();
    if (GetParam().failure != Failure::notFound)
        writeFfmpeg();

    // Kept as a copy, so that its error can be compared with a later answer. In the case that
    // never ends, this call lasts as long as the probe's time limit.
    const auto failed = getFfmpegProbe();
    const auto failedRuns = runCount();
    EXPECT_FALSE (failed.isDefinite());
    EXPECT_FALSE (failed.isUsable());
    EXPECT_EQ (failedRuns, GetParam().failure == Failure::notFound ? 0 : 1);

    // Within the interval the answer stands, however many ask.
    broken.deleteFile();
    // For the case without a file this is the first time ffmpeg exists. From here a new probe
    // would succeed, so an unchanged error proves that the old answer was given again.
    writeFfmpeg();
    EXPECT_EQ (getFfmpegProbe().error, failed.error);
    EXPECT_EQ (runCount(), failedRuns);

    // The extra 100 ms put the next call clearly past the interval, when a failed probe may be
    // made again.
    juce::Thread::sleep (probeRetryIntervalMs + 100);
    const auto answered = getFfmpegProbe();
    EXPECT_TRUE (answered.isDefinite());
    EXPECT_TRUE (answered.isUsable()) << answered.error;
    EXPECT_TRUE (answered.canEncodeMp4());
    // Exactly one more run: from 0 to 1 where there was no file, from 1 to 2 in the other cases.
    EXPECT_EQ (runCount(), failedRuns + 1);

    // A success stays, even once the ffmpeg has broken since.
    broken.create();
    // Waits past the interval again, so that a success treated like a failure would be probed
    // anew, meet the marker and fail the checks below.
    juce::Thread::sleep (probeRetryIntervalMs + 100);
    EXPECT_TRUE (isFfmpegUsable());
    EXPECT_TRUE (isAlphaCodecAvailable (2));
    EXPECT_EQ (runCount(), failedRuns + 1);
}

// The row's name becomes part of the test's name, so it must be unique and made of letters, digits
// or underscores.
INSTANTIATE_TEST_SUITE_P (Failures, FfmpegProbeRetry, ::testing::ValuesIn (retryCases),
                          [] (const ::testing::TestParamInfo<RetryCase>& info) { return std::string (info.param.name); });
