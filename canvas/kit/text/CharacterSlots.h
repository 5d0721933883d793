#pragma once
#include <juce_graphics/juce_graphics.h>

#include <string_view>
#include <vector>

// JUCE lays a line out as one glyph per character, the n-th glyph paired with the n-th character
// and placed where the n-th offset says, and draws no glyph whose character is white space. A line
// drawn in another order, or with clusters of several characters, is put on those slots: each
// cluster with ink, as one glyph, on a character that is not white space, in order from the left
// and each as near its own characters as that allows; a character left over gets a glyph that draws
// nothing. Each glyph then lies where its cluster is drawn, and the line keeps its width.
namespace CharacterSlots
{
struct Cluster
{
    int count = 0;          // characters it draws
    float x = 0.0f, advance = 0.0f;
    int glyph = 0;
    bool inked = false;     // draws something: it has a character that is not white space
};

/** Whether JUCE takes the character for white space, and draws no glyph for it. */
bool isWhiteSpace (juce::juce_wchar character);

/** Adds a glyph for each of the line's characters and the offset after each; the offset before the
    first, startX, is the array's last and may move right to where the first cluster with ink lies.
    The clusters lie from left to right between startX and endX and draw all the line's characters
    between them. */
void place (std::u32string_view line, const std::vector<Cluster>& clustersFromLeft, float startX, float endX, int blankGlyph,
            juce::Array<int>& glyphs, juce::Array<float>& offsets);
} // namespace CharacterSlots
