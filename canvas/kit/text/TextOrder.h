#pragma once
#include <string_view>
#include <vector>

// The order in which a line's characters are drawn, by the Unicode bidirectional algorithm
// (FriBidi): the line is a paragraph of its own, whose direction is that of its first character
// with a strong direction (left to right where it has none). Any thread.
struct TextOrder
{
    /** Each character's level: an odd one reads right to left. */
    std::vector<int> levels;
    /** Where each character stands among the line's characters from the left. */
    std::vector<int> visualIndex;
    bool rightToLeft = false;

    static TextOrder of (std::u32string_view line);

    /** Whether the character ends a paragraph (a line feed, say), which is ordered on its own. */
    static bool endsParagraph (char32_t character);
};
