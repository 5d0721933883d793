#pragma once
#include <juce_graphics/juce_graphics.h>

#include <vector>

// A line of text as it is drawn, for a caret and a selection in it: the clusters of its characters
// from left to right, each with the characters it draws, where it lies and its direction. A caret
// stands between characters, at an index in the text's order, and at a place among the clusters'
// edges: where the line mixes directions, the characters on either side of an index may lie apart,
// so that one index stands at two places and one place holds two indexes. Message thread only, as
// the fonts it reads.
class TextLine
{
public:
    struct Cluster
    {
        int first = 0, count = 0;   // the characters it draws, in the text's order
        float left = 0.0f, right = 0.0f;
        bool rightToLeft = false;
    };

    /** A caret: the index it stands before, and its place among the clusters' edges, 0 on the left
        of the first cluster, n on the right of the n-th. */
    struct Caret
    {
        int index = 0, place = 0;
        bool operator== (const Caret&) const = default;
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

    /** Where the caret before the index-th character stands when nothing says more: beside the
        character before it where that one reads in the line's direction, else beside the next (so
        that the start of a right-to-left line is its right edge). */
    Caret caretOf (int index) const;

    /** Whether the caret's index stands at its place. */
    bool holds (Caret caret) const;

    /** The caret at the edge nearest to x. */
    Caret caretNearest (float x) const;

    /** The caret one cluster to that side, or the same caret at the line's edge. */
    Caret caretMoved (Caret caret, bool rightward) const;

    float xOf (Caret caret) const;

    /** The spans, from left to right, that the characters of a range lie in. */
    juce::Array<juce::Range<float>> spansOf (juce::Range<int> characters) const;

private:
    int numPlaces() const noexcept { return (int) clusters.size() + 1; }
    /** The index on the right side of the cluster left of the place, or -1 where there is none. */
    int indexLeftOf (int place) const;
    /** The index on the left side of the cluster right of the place, or -1. */
    int indexRightOf (int place) const;
    int indexAt (int place) const;
    /** The cluster whose characters the index falls between, or -1. */
    int clusterAround (int index) const;
    int clusterHolding (int character) const;

    std::vector<Cluster> clusters;
    int numCharacters = 0;
    bool rightToLeft = false;
};
