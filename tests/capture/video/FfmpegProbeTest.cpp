/*
 * Checks the search for an ffmpeg executable, the reading of its encoder list and the probe shared
 * by the whole process, mostly with scripts that stand in for ffmpeg. The search and direct probe
 * tests pass their folders or path as arguments. The tests of the shared probe instead set PATH,
 * which they leave changed, and count the script's runs by the lines it appends to a file. Since
 * that probe's answer is kept for the life of the process, each of those tests needs a process in
 * which nothing has asked for it yet.
 */
#include "capture/video/AlphaCodecs.h"
#include "capture/video/FfmpegProbe.h"
#include "capture/video/FfmpegSearch.h"
#include "tests/capture/video/FakeFfmpeg.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <thread>

// Where ffmpeg is looked for, what its encoder list offers, and who runs the probe.
namespace
{
// Compared whole with the probe's error, so a change of wording in the program has to be made here
// too.
const juce::String notFound ("ffmpeg was not found in the ffmpeg folder beside Sonolume, next to Sonolume, or on PATH.");
const juce::String couldNotRun ("ffmpeg could not be run.");
const juce::String noAlphaEncoder ("this ffmpeg has neither the qtrle nor the prores_ks encoder.");

enum class Kind
{
    executable,
    // Holds the same script as an executable, but is written without permission to run.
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

// Items are created in the order listed, which need not be the search order: in the third row
// "one" is created first, yet "two" is expected because the search path names it first.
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

// Probes the script by its full path, so neither the search nor PATH has a part in the result.
FfmpegProbe probeScript (const FakeFfmpegFolder& fakes, const juce::String& body)
{
    return probeFfmpeg (fakes.writeScript ("bin/ffmpeg", body).getFullPathName());
}
} // namespace

TEST (FfmpegSearch, LooksBesideTheModuleThenOnThePathTakingOnlyExecutableFiles)
{
    for (const auto& c : searchCases)
    {
        FakeFfmpegFolder fakes;
        const auto root = fakes.folder;
        for (const auto& item : c.items)
        {
            if (item.kind == Kind::folder)
                root.getChildFile (item.path).createDirectory();
            else
                fakes.writeScript (item.path, listEncoders ({ "qtrle" }), item.kind == Kind::executable);
        }

        juce::StringArray folders;
        // getChildFile would turn "" and "." into the test folder's absolute path, and the row on
        // relative entries would then name the executable there outright.
        for (const juce::String entry : c.searchPath)
            folders.add (entry.isEmpty() || entry == "." ? entry : root.getChildFile (entry).getFullPathName());

        // The relative entries would find the executable in the current folder.
        const auto previous = juce::File::getCurrentWorkingDirectory();
        root.setAsCurrentWorkingDirectory();
        // For the row with "", "." and "module" the joined text starts with a colon, which is how
        // an empty PATH entry looks.
        const auto found = findFfmpeg (root.getChildFile ("module"), folders.joinIntoString (":"));
        // The current folder belongs to the whole process, so it is put back before the next case
        // or test.
        previous.setAsCurrentWorkingDirectory();

        const juce::String expected (c.expected);
        // An empty expectation is compared as an empty string, since getChildFile ("") would give
        // the test folder itself.
        EXPECT_EQ (found, expected.isEmpty() ? juce::String() : root.getChildFile (expected).getFullPathName()) << c.name;
    }
}

TEST (FfmpegProbe, OffersTheAlphaCodecsItsEncoderListNames)
{
    struct Case
    {
        juce::StringArray encoders;
        bool qtrle, prores, libx264;
        juce::String error;
    };
    // The libx264 row keeps MP4 apart from alpha: it can encode MP4, yet carries the error and is
    // not usable.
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
        // Ids other than 2 (qtrle) and 3 (prores_ks) are refused even in the row that offers all
        // three encoders.
        for (const auto other : { -1, 0, 1, 4, 5 })
            EXPECT_FALSE (probe.isAlphaCodecAvailable (other)) << row << ", codec " << other;
    }
}

TEST (FfmpegProbe, ReportsAnFfmpegMissingOrUnableToRun)
{
    FakeFfmpegFolder fakes;
    // The search finds nothing and returns an empty path, which the probe has to report as not
    // found rather than as a failed run.
    const auto missing = probeFfmpeg (findFfmpeg (fakes.folder, fakes.folder.getFullPathName()));
    EXPECT_EQ (missing.error, notFound);
    EXPECT_FALSE (missing.isUsable());

    // Not executable: skipped by the search, so not found.
    fakes.writeScript ("bin/ffmpeg", listEncoders ({ "qtrle" }), false);
    EXPECT_EQ (probeFfmpeg (findFfmpeg ({}, fakes.folder.getChildFile ("bin").getFullPathName())).error, notFound);

    // Executable, but its interpreter is missing.
    const auto broken = fakes.folder.getChildFile ("broken/ffmpeg");
    broken.getParentDirectory().createDirectory();
    // Written without a byte order mark, because "#!" must be the file's first two bytes for the
    // system to look for the interpreter.
    broken.replaceWithText ("#!/nonexistent/interpreter\n", false, false, "\n");
    ::chmod (broken.getFullPathName().toRawUTF8(), 0755);
    const auto unrunnable = probeFfmpeg (broken.getFullPathName());
    EXPECT_EQ (unrunnable.error, couldNotRun);
    EXPECT_FALSE (unrunnable.isUsable());
    // Tells a program that never started from one that ran but offers no alpha encoder.
    EXPECT_FALSE (unrunnable.ran);
}

TEST (FfmpegProbe, RunsOncePerProcessForEveryCaller)
{
    FakeFfmpegFolder fakes;
    const auto runs = fakes.folder.getChildFile ("runs.txt");
    // The script notes each start before it lists its encoders. PATH must point to it before the
    // first call below, as later calls reuse that answer.
    fakes.writeScript ("bin/ffmpeg", "echo run >> '" + runs.getFullPathName() + "'\n" + listEncoders ({ "prores_ks" }));
    ::setenv ("PATH", fakes.folder.getChildFile ("bin").getFullPathName().toRawUTF8(), 1);

    // Four threads race for the first call, so a probe without a lock around its start could run
    // the script more than once.
    std::vector<std::thread> callers;
    for (int i = 0; i < 4; ++i)
        callers.emplace_back ([] { getFfmpegProbe(); });
    for (auto& caller : callers)
        caller.join();

    EXPECT_TRUE (isFfmpegUsable());
    EXPECT_FALSE (isAlphaCodecAvailable (2));
    EXPECT_TRUE (isAlphaCodecAvailable (3));
    EXPECT_EQ (getFfmpegProbe().path, fakes.folder.getChildFile ("bin/ffmpeg").getFullPathName());
    EXPECT_EQ (juce::StringArray::fromLines (runs.loadFileAsString().trim()).size(), 1);
}

TEST (FfmpegProbe, OnlyTheStandaloneProgramsCheckListsCodecsAndStartsTheProbe)
{
    FakeFfmpegFolder fakes;
    const auto runs = fakes.folder.getChildFile ("runs.txt");
    fakes.writeScript ("bin/ffmpeg", "echo run >> '" + runs.getFullPathName() + "'\n" + listEncoders ({ "prores_ks", "libx264" }));
    ::setenv ("PATH", fakes.folder.getChildFile ("bin").getFullPathName().toRawUTF8(), 1);

    // The plug-in installs no check: no codec, no process.
    EXPECT_TRUE (getAlphaCodecs().empty());
    // The script's first act would create this file, so its absence shows that no process was
    // started.
    EXPECT_FALSE (runs.exists());

    // The standalone program installs the probe's answer.
    setAlphaEncoderCheck (isAlphaCodecAvailable);
    const auto codecs = getAlphaCodecs();
    // The check is global, so it is removed before the assertion below, which leaves the test when
    // it fails.
    setAlphaEncoderCheck (nullptr);
    // The script also lists libx264, which must not appear as an alpha codec. Stopping here on a
    // wrong size keeps codecs[0] from being read in an empty list.
    ASSERT_EQ (codecs.size(), 1u);
    EXPECT_EQ (codecs[0].id, 3);
    EXPECT_STREQ (codecs[0].name, "Apple ProRes 4444");
    EXPECT_EQ (juce::StringArray::fromLines (runs.loadFileAsString().trim()).size(), 1);
}

TEST (FfmpegProbe, FindsTheAlphaAndMp4EncodersOfDebiansFfmpeg)
{
    const auto probe = probeFfmpeg (findFfmpeg ({}, "/usr/bin"));
    // Uses the installed ffmpeg, so a change in how real encoder lists look shows up here, where
    // the scripts would not reveal it.
    ASSERT_EQ (probe.path, "/usr/bin/ffmpeg") << "scripts/setup installs Debian's ffmpeg";
    EXPECT_TRUE (probe.hasQtrle);
    EXPECT_TRUE (probe.hasProres);
    EXPECT_TRUE (probe.hasLibx264);
    EXPECT_TRUE (probe.error.isEmpty()) << probe.error;
}
