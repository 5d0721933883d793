/*
 * Checks inCapitals against a table of texts and the capitals expected for each, with a label that
 * names the row when it fails.
 */
#include "canvas/kit/text/Capitals.h"
#include "tests/canvas/kit/CanvasTestSupport.h"

#include <gtest/gtest.h>

TEST (Capitals, EachLetterWithACapitalTakesItWhateverItsScript)
{
    using canvastest::textOf;
    // The result has as many characters as the text in every row: 0xdf stays as it is, since its
    // usual capital is the two letters SS. 0x1d11e needs more than 16 bits, so the letter after it
    // shows whether such a character is passed over whole.
    const struct
    {
        const char* label;
        juce::String text, capitals;
    } rows[] = {
        { "ascii", "Live set 2", "LIVE SET 2" },
        { "precomposed accents", textOf ({ 'C', 'a', 'f', 0xe9, ' ', 'N', 'o', 0xeb, 'l' }), textOf ({ 'C', 'A', 'F', 0xc9, ' ', 'N', 'O', 0xcb, 'L' }) },
        { "a mark after its letter stays after its capital", textOf ({ 'e', 0x301 }), textOf ({ 'E', 0x301 }) },
        { "greek and cyrillic", textOf ({ 0x3b1, 0x3b2, ' ', 0x434, 0x436 }), textOf ({ 0x391, 0x392, ' ', 0x414, 0x416 }) },
        { "no single capital", textOf ({ 'S', 't', 'r', 'a', 0xdf, 'e' }), textOf ({ 'S', 'T', 'R', 'A', 0xdf, 'E' }) },
        { "scripts without case", textOf ({ 0x5e9, 0x5dc, 0x5d5, 0x5dd, ' ', 0x540d, 0x524d }), textOf ({ 0x5e9, 0x5dc, 0x5d5, 0x5dd, ' ', 0x540d, 0x524d }) },
        { "outside the basic plane", textOf ({ 0x1d11e, 'a' }), textOf ({ 0x1d11e, 'A' }) },
        { "empty", {}, {} },
    };
    for (const auto& row : rows)
        EXPECT_EQ (inCapitals (row.text), row.capitals) << row.label;
}
