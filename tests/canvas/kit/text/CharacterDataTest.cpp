/*
 * Checks which code points isDefaultIgnorable holds, and what withoutDefaultIgnorables leaves of a
 * text. The predicate is walked over the whole Unicode range and written as runs, in the format a
 * Perl process prints for the same property, so the two are compared as plain text. The first test
 * therefore needs a perl that can be started by name.
 */
#include "canvas/kit/text/CharacterData.h"
#include "tests/canvas/kit/CanvasTestSupport.h"

#include <gtest/gtest.h>

namespace
{
/** The runs of code points that the predicate holds, one "first..last" line each, in hex. */
juce::String runsOf (const std::function<bool (juce::juce_wchar)>& holds)
{
    juce::String runs;
    juce::juce_wchar first = 0;
    bool inRun = false;
    for (juce::juce_wchar c = 0; c <= 0x110000; ++c)
    {
        // The loop goes one past the last code point, where nothing is held, so a run that reaches
        // 0x10FFFF is still closed. The predicate is not asked about that extra value. A run from
        // 0x200B is written when c is 0x2010, as "200B..200F".
        const auto held = c < 0x110000 && holds (c);
        if (held && ! inRun)
            first = c;
        else if (! held && inRun)
            runs << juce::String::toHexString ((int) first).toUpperCase() << ".." << juce::String::toHexString ((int) c - 1).toUpperCase() << "\n";
        inRun = held;
    }
    return runs;
}
} // namespace

TEST (CharacterData, TheDefaultIgnorableCodePointsAreUnicodesAsPerlReadsThem)
{
    // Perl's own copy of Unicode's character data, an independent reader of the same property.
    juce::ChildProcess perl;
    ASSERT_TRUE (perl.start (juce::StringArray { "perl", "-e",
        "my $s = -1; for my $c (0 .. 0x110000) { my $d = $c < 0x110000 && chr ($c) =~ /\\p{Default_Ignorable_Code_Point}/;"
        " if ($d && $s < 0) { $s = $c } elsif (! $d && $s >= 0) { printf \"%X..%X\\n\", $s, $c - 1; $s = -1 } }" }));
    // Reads until the output ends before waiting, so Perl can't block on a full pipe.
    const auto unicode = perl.readAllProcessOutput();
    ASSERT_TRUE (perl.waitForProcessToFinish (60000));
    // A run known to be in the property shows that Perl understood the script; without it an error
    // message or empty output would be compared as if it were data.
    ASSERT_TRUE (unicode.contains ("200B..200F")) << unicode;
    EXPECT_EQ (runsOf (isDefaultIgnorable), unicode);
}

TEST (CharacterData, TheTextLessItsDefaultIgnorablesKeepsEveryOtherCharacter)
{
    using canvastest::textOf;
    const struct
    {
        const char* label;
        juce::String text, kept;
    } rows[] = {
        { "none", "Live set 2", "Live set 2" },
        { "zero-width space, joiners, word joiner, byte order mark, soft hyphen",
          textOf ({ 'a', 0x200b, 'b', 0x200c, 'c', 0x200d, 'd', 0x2060, 'e', 0xfeff, 'f', 0xad, 'g' }), "abcdefg" },
        { "direction marks and embeddings", textOf ({ 0x200e, 'a', 0x202e, 'b', 0x202c, 0x2066, 'c', 0x2069, 0x61c }), "abc" },
        { "variation selectors and tags beyond the basic plane",
          textOf ({ 0x2764, 0xfe0f, ' ', 0x1f3f4, 0xe0067, 0xe0062, 0xe007f, 0x845b, 0xe0100 }), textOf ({ 0x2764, ' ', 0x1f3f4, 0x845b }) },
        { "Hangul fillers", textOf ({ 0x3164, 0xffa0, 0x115f, 0x1160, 0xd55c }), textOf ({ 0xd55c }) },
        { "marks, spaces and other format characters stay", textOf ({ 'e', 0x301, 0x3000, 0x600, '1' }), textOf ({ 'e', 0x301, 0x3000, 0x600, '1' }) },
        { "nothing else", textOf ({ 0x200b, 0x200b }), "" },
        { "empty", {}, {} },
    };
    for (const auto& row : rows)
        EXPECT_EQ (withoutDefaultIgnorables (row.text), row.kept) << row.label;
}
