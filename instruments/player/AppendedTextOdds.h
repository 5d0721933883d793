#pragma once
#include <juce_core/juce_core.h>

/** How likely bytes are as text that people and tools append after a file: web addresses,
    names, copyright lines, programs' signatures. Words run on in letters, digits follow digits,
    words stand apart by spaces and punctuation, lines end in line ends, a line of dashes repeats
    one character; marks such as '<', '*' or '`' are rare. Prices are bits, the probability's
    negative log2. Any thread.
*/
namespace AppendedTextOdds
{
/** The bits of the byte as the first of the text. */
double firstBits (juce::uint8 byte) noexcept;

/** The bits of the byte after the two bytes before it in the text. */
double nextBits (juce::uint8 beforeLast, juce::uint8 last, juce::uint8 byte) noexcept;
} // namespace AppendedTextOdds
