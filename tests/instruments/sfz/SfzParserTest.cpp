#include "instruments/sfz/SfzParser.h"

#include <gtest/gtest.h>

TEST (SfzParser, ReadsNotesAsNumbersOrNames)
{
    struct Case { const char* text; int note; };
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
    ASSERT_EQ (result.regions.size(), 4u) << result.warnings.joinIntoString ("\n");
    EXPECT_TRUE (result.warnings.isEmpty()) << result.warnings.joinIntoString ("\n");

    const auto& a = result.regions[0];
    EXPECT_EQ (a.samplePath, "Samples/Soft/A 4 soft.wav");
    EXPECT_EQ (a.loKey, 69);
    EXPECT_EQ (a.hiKey, 69);
    EXPECT_EQ (a.keyCenter, 69);
    EXPECT_EQ (a.loVel, 1);
    EXPECT_EQ (a.hiVel, 64);
    EXPECT_FLOAT_EQ (a.tuneCents, 5.0f);
    EXPECT_FLOAT_EQ (a.volumeDb, -3.0f);
    EXPECT_FLOAT_EQ (a.release, 0.4f);
    EXPECT_FLOAT_EQ (a.pan, 10.0f);

    const auto& b = result.regions[1];
    EXPECT_EQ (b.samplePath, "Samples/Soft/C#5 soft.wav");
    EXPECT_EQ (b.loKey, 70);
    EXPECT_EQ (b.hiKey, 74);
    EXPECT_EQ (b.keyCenter, 73);
    EXPECT_FLOAT_EQ (b.volumeDb, -6.0f);

    const auto& c = result.regions[2];
    EXPECT_EQ (c.samplePath, "Samples/Soft/x.flac");
    EXPECT_EQ (c.loVel, 65);
    EXPECT_EQ (c.hiVel, 127) << "a new group starts from the global opcodes";
    EXPECT_FLOAT_EQ (c.tuneCents, 0.0f);
    EXPECT_EQ (c.transpose, -12);
    EXPECT_EQ (c.seqLength, 2);
    EXPECT_EQ (c.seqPosition, 2);
    EXPECT_FLOAT_EQ (c.loRand, 0.25f);
    EXPECT_FLOAT_EQ (c.volumeDb, -3.0f);

    const auto& d = result.regions[3];
    EXPECT_EQ (d.samplePath, "Samples/Soft/plain.ogg");
    EXPECT_FLOAT_EQ (d.volumeDb, 0.0f) << "a new global starts afresh";
    EXPECT_FLOAT_EQ (d.sustain, 100.0f) << "clamped";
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
        for (const auto& region : result.regions)
        {
            EXPECT_TRUE (region.loKey >= 0 && region.loKey <= 127) << text;
            EXPECT_TRUE (region.hiKey >= 0 && region.hiKey <= 127) << text;
            EXPECT_TRUE (std::isfinite (region.tuneCents)) << text;
        }
    }

    const auto directives = SfzParser::parse ("#define $X 1\n<region> sample=a.wav", "x.sfz");
    EXPECT_EQ (directives.regions.size(), 1u);
    EXPECT_TRUE (directives.warnings.contains ("SFZ: ignoring unsupported header '#define' in x.sfz"));
}
