#include "instruments/sfz/SfzSampleLoader.h"
#include "tests/instruments/sfz/SfzTestSupport.h"

class SfzLoading : public SfzPlayerTest
{
protected:
    static int countOf (const juce::String& log, const juce::String& line)
    {
        int count = 0;
        for (auto at = log.indexOf (line); at >= 0; at = log.indexOf (at + 1, line))
            ++count;
        return count;
    }
};

TEST_F (SfzLoading, LogsWhatItLeavesOutOncePerNameAndLoad)
{
    testsupport::writeLevel (file ("level.wav"), 0.5f, 0.1);
    testsupport::writeText (file ("broken.wav"), "not audio");
    const auto text = "<control> set_cc1=0\n"
                      "<curve> v000=0\n"
                      "<global> foo=1 amp_velcurve_1=0.2\n"
                      "<group> foo=2\n"
                      "<region> sample=level.wav foo=3 bar=4\n"
                      "<region> sample=missing.wav\n"
                      "<region> sample=broken.wav\n"
                      "<region> sample=level.wav trigger=release\n"
                      "<region> sample=level.wav trigger=release\n"
                      "<region> lokey=60\n"
                      "<curve> v127=1\n"
                      "<region> sample=level.wav lokey=x9\n";

    ASSERT_TRUE (load (text, "Broken Piano.sfz"));
    EXPECT_EQ (player.getNumRegions(), 2);
    ASSERT_TRUE (load (text, "Broken Piano.sfz")) << "a second load logs again";

    const auto log = testsupport::readLog();
    struct Case { const char* line; int count; };
    constexpr Case cases[] {
        { "SFZ: ignoring unsupported opcode 'set_cc1' in Broken Piano.sfz", 2 },
        { "SFZ: ignoring unsupported opcode 'foo' in Broken Piano.sfz", 2 },
        { "SFZ: ignoring unsupported opcode 'bar' in Broken Piano.sfz", 2 },
        { "SFZ: ignoring unsupported opcode 'amp_velcurve_1' in Broken Piano.sfz", 2 },
        { "SFZ: ignoring unsupported header 'curve' in Broken Piano.sfz", 2 },
        { "SFZ: ignoring unsupported opcode 'v000'", 0 },
        { "SFZ: dropping a region whose sample 'missing.wav' is missing in Broken Piano.sfz", 2 },
        { "SFZ: dropping a region whose sample 'broken.wav' is not a readable WAV, FLAC or Ogg file in Broken Piano.sfz", 2 },
        { "SFZ: dropping regions with trigger 'release' in Broken Piano.sfz", 2 },
        { "SFZ: dropping a region without a sample in Broken Piano.sfz", 2 },
        { "SFZ: ignoring the bad value 'x9' of opcode 'lokey' in Broken Piano.sfz", 2 },
    };
    for (const auto& row : cases)
        EXPECT_EQ (countOf (log, row.line), row.count) << row.line << "\n" << log;
}

TEST_F (SfzLoading, FailsWithNothingLeftWhenNoRegionCanPlay)
{
    testsupport::writeLevel (file ("level.wav"), 0.5f, 0.1);
    ASSERT_TRUE (load ("<region> sample=level.wav"));

    struct Case { const char* what; const char* text; };
    constexpr Case cases[] {
        { "no region", "<group> lokey=1\n// nothing else\n" },
        { "only a missing sample", "<region> sample=gone.wav" },
        { "only a release region", "<region> sample=level.wav trigger=release" },
        { "an empty file", "" },
    };
    for (const auto& row : cases)
    {
        EXPECT_FALSE (load (row.text)) << row.what;
        EXPECT_EQ (player.getNumRegions(), 0) << row.what;
    }

    EXPECT_FALSE (player.loadSfzFile (file ("absent.sfz").getFullPathName()));
    EXPECT_FALSE (player.loadSfzFile (folder.getFullPathName())) << "a folder";
    EXPECT_TRUE (testsupport::readLog().contains ("SFZ: cannot read " + file ("absent.sfz").getFullPathName()));
}

TEST_F (SfzLoading, FindsSamplesByBackslashPathsAndOtherCase)
{
    struct Case { const char* written; const char* onDisk; bool found; };
    constexpr Case cases[] {
        { "Samples/A4.wav",          "Samples/A4.wav",        true },
        { "Samples\\A4.wav",         "Samples/A4.wav",        true },
        { "samples\\a4.WAV",         "Samples/A4.wav",        true },
        { "SAMPLES/Soft/../A4.wav",  "samples/soft/A4.wav",   false },
        { "sub\\Deep\\x.wav",        "Sub/deep/X.wav",        true },
        { "./Sub/deep/X.wav",        "Sub/deep/X.wav",        true },
        { "Samples/B4.wav",          "Samples/A4.wav",        false },
        { "A4.wav/",                 "Samples/A4.wav",        false },
    };

    int index = 0;
    for (const auto& row : cases)
    {
        const auto root = folder.getChildFile ("paths" + juce::String (index++));
        const auto onDisk = root.getChildFile (row.onDisk);
        testsupport::writeLevel (onDisk, 0.5f, 0.01);
        const auto found = SfzSampleLoader::findFile (root, row.written);
        EXPECT_EQ (found, row.found ? onDisk : juce::File()) << row.written << " for " << row.onDisk;
    }
}

TEST_F (SfzLoading, DefaultPathLeadsEverySamplePath)
{
    testsupport::writeSine (file ("Samples/Piano/s300.wav"), 300.0);
    ASSERT_TRUE (load ("<control> default_path=samples\\piano\\\n"
                       "<region> sample=S300.wav pitch_keycenter=60\n"));
    player.noteOn (60, 127);
    const auto audio = render (frames (0.3));
    EXPECT_NEAR (testsupport::centsBetween (frequencyOf (audio, 0, 1000, audio.getNumSamples()), 300.0), 0.0, 1.0);
}
