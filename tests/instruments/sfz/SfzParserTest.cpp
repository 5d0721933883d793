/*
 * Checks how sfz text turns into regions: note values, inheritance between headers, comments, path
 * prefixes and malformed input. Text goes to SfzParser::parse with a file name, and the regions
 * and warnings that come back are compared with expected values, so no audio is involved. The
 * tests are independent and move from single values, through one complete instrument, to broken
 * text.
 */
#include "instruments/sfz/SfzParser.h"

#include <gtest/gtest.h>

TEST (SfzParser, ReadsNotesAsNumbersOrNames)
{
    struct Case { const char* text; int note; };
    // Octave n starts at 12 * (n + 1), so c4 is 60 and g9 is 127, the top; c10 would be 132 and is
    // refused. The answer -1 stands for text that is no note, while a plain number gets no range
    // check here, which is why -3 comes back as -3.
    constexpr Case cases[] {
        { "60", 60 }, { "+7", 7 }, { "c4", 60 }, { "C4", 60 }, { "c#4", 61 }, { "db4", 61 }, { "Db4", 61 },
        { "a4", 69 }, { "bb3", 58 }, { "b3", 59 }, { "c-1", 0 }, { "g9", 127 }, { "e#4", 65 },
        { "h4", -1 }, { "c", -1 }, { "c4x", -1 }, { "", -1 }, { "4c", -1 }, { "c10", -1 }, { "-3", -3 },
    };
    for (const auto& row : cases)
        EXPECT_EQ (SfzParser::parseNote (row.text), row.note) << "'" << row.text << "'";
}

TEST (SfzParser, RegionsStartFromTheirGroupAndGlobal)
{
    // The text packs in cases that are easy to break: a backslash in default_path, spaces and a #
    // inside sample names, a comment spanning two lines between opcodes, and a region header with
    // no space after it.
    const auto result = SfzParser::parse ("// an electric piano\n"
                                          "<control> default_path=Samples\\Soft/\n"
                                          "<global> volume=-3 ampeg_release=0.4 /* block\n comment */ pan=10\n"
                                          "<group> lovel=1 hivel=64 tune=5\n"
                                          "<region> sample=A 4 soft.wav key=a4\n"
                                          "<region> sample=C#5 soft.wav lokey=70 hikey=74 pitch_keycenter=c#5 volume=-6\n"
                                          "<group> lovel=65 // loud layer\n"
                                          "<region> sample=x.flac transpose=-12 seq_length=2 seq_position=2 lorand=0.25\n"
                                          "<global>\n"
                                          "<region>sample=plain.ogg ampeg_sustain=150\n",
                                          "piano.sfz");
    EXPECT_TRUE (result.warnings.isEmpty()) << result.warnings.joinIntoString ("\n");

    const auto describe = [] (const SfzRegion& r)
    {
        return (r.samplePath + " | keys " + juce::String (r.loKey) + "-" + juce::String (r.hiKey) + " centre "
                + juce::String (r.keyCenter) + " | velocities " + juce::String (r.loVel) + "-" + juce::String (r.hiVel)
                + " | rand " + juce::String (r.loRand) + "-" + juce::String (r.hiRand) + " | seq "
                + juce::String (r.seqPosition) + "/" + juce::String (r.seqLength) + " | tune " + juce::String (r.tuneCents)
                + " transpose " + juce::String (r.transpose) + " | volume " + juce::String (r.volumeDb) + " pan "
                + juce::String (r.pan) + " | release " + juce::String (r.release) + " sustain " + juce::String (r.sustain))
            .toStdString();
    };
    // The value nearest the region wins: the second region replaces the global volume -3 with -6
    // but keeps tune 5 and velocities 1-64 from its group. The default_path outlives the second
    // global header, so plain.ogg still gets the folder.
    const std::vector<std::string> expected {
        "Samples/Soft/A 4 soft.wav | keys 69-69 centre 69 | velocities 1-64 | rand 0-1 | seq 1/1 | tune 5 transpose 0 "
        "| volume -3 pan 10 | release 0.4 sustain 100",
        "Samples/Soft/C#5 soft.wav | keys 70-74 centre 73 | velocities 1-64 | rand 0-1 | seq 1/1 | tune 5 transpose 0 "
        "| volume -6 pan 10 | release 0.4 sustain 100",
        // a new group starts from the global opcodes
        "Samples/Soft/x.flac | keys 0-127 centre 60 | velocities 65-127 | rand 0.25-1 | seq 2/2 | tune 0 transpose -12 "
        "| volume -3 pan 10 | release 0.4 sustain 100",
        // a new global starts afresh; the sustain is clamped
        "Samples/Soft/plain.ogg | keys 0-127 centre 60 | velocities 1-127 | rand 0-1 | seq 1/1 | tune 0 transpose 0 "
        "| volume 0 pan 0 | release 0 sustain 100",
    };

    std::vector<std::string> regions;
    for (const auto& region : result.regions)
        regions.push_back (describe (region));
    // Comparing whole lists also checks the number of regions and their order.
    EXPECT_EQ (regions, expected);
}

TEST (SfzParser, SurvivesBrokenText)
{
    constexpr const char* texts[] {
        "<region", "<region> sample=", "<region> =5", "<region> sample=a.wav key=", "<<<>>>", "/* never closed",
        "<region> sample=a.wav\n#define $X 1\n#include \"other.sfz\"", "<region> key=1e999 tune=nan sample=a.wav",
        "<region> lokey=200 hikey=-4 sample=a.wav", "\xff\xfe<region> sample=\xc3\xa9.wav",
    };
    for (const auto* text : texts)
    {
        const auto result = SfzParser::parse (juce::String::fromUTF8 (text), "x.sfz");
        // A text may yield no region; what counts is that parse returns and that the regions it
        // does give stay in range.
        for (const auto& region : result.regions)
        {
            EXPECT_TRUE (region.loKey >= 0 && region.loKey <= 127) << text;
            EXPECT_TRUE (region.hiKey >= 0 && region.hiKey <= 127) << text;
            EXPECT_TRUE (std::isfinite (region.tuneCents)) << text;
        }
    }

    // An unsupported directive costs a warning, not the region on the next line.
    const auto directives = SfzParser::parse ("#define $X 1\n<region> sample=a.wav", "x.sfz");
    EXPECT_EQ (directives.regions.size(), 1u);
    EXPECT_TRUE (directives.warnings.contains ("SFZ: ignoring unsupported header '#define' in x.sfz"));
}
