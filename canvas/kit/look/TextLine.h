#pragma once
#include <juce_graphics/juce_graphics.h>

#include <vector>

// A line of text as it is drawn, for a caret and a selection in it: the clusters of its characters
// from left to right, each with the characters it draws, where it lies and its direction. A caret
// stands between characters, at an index in the text's order; in a line that mixes directions the
// characters beside it may lie apart. Message thread only, as the fonts it reads.
class TextLine
{
public:
    struct Cluster
    {
        int first = 0, count = 0;   // the characters it draws, in the text's order
        float left = 0.0f, right = 0.0f;
        bool rightToLeft = false;
    };

    /** No characters, left to right. */
    TextLine() = default;
    TextLine (std::vector<Cluster> clustersFromLeft, int numCharacters, bool rightToLeft);

    /** The text laid out on one line in the font from x 0, as the font draws it. */
    static TextLine of (const juce::Font& font, const juce::String& text);

    const std::vector<Cluster>& getClusters() const noexcept { return clusters; }
    int getNumCharacters() const noexcept { return numCharacters; }
    /** The line's direction, that of its first character with a strong direction. */
    bool isRightToLeft() const noexcept { return rightToLeft; }

    /** Where a caret before the index-th character stands: on the side of the character before it
        where that one reads in the line's direction, else on the side where the next begins (the
        line's right edge for the start of a right-to-left line). */
    float caretX (int index) const;

    /** The index of the caret nearest to x. */
    int indexAt (float x) const;

    /** The caret one cluster to the left or right of where the one at index stands, or index at
        the line's edge. */
    int indexLeftOf (int index) const;
    int indexRightOf (int index) const;

    /** The spans, from left to right, that the characters of a range lie in. */
    juce::Array<juce::Range<float>> spansOf (juce::Range<int> characters) const;

private:
    struct Stop
    {
        int cluster = -1;
        bool rightSide = false;
    };

    Stop stopOf (int index) const;
    int indexMoved (int index, bool rightward) const;
    int indexOf (Stop stop) const;
    float xOf (Stop stop) const;
    int clusterHolding (int character) const;

    std::vector<Cluster> clusters;
    int numCharacters = 0;
    bool rightToLeft = false;
};
