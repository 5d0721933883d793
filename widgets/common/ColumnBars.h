#pragma once
#include <juce_graphics/juce_graphics.h>

#include <vector>

// Opaque bars standing on one bottom row (the spectrum's), each a body with a brighter cap of a
// few rows on top. Where they land on whole device pixels of the software renderer they are
// written a row at a time straight into its target, only the blocks of columns a row meets; a
// fillRect per bar through the Graphics walks its clip and each bar's rows one by one, several
// times the cost at full screen. Elsewhere they are drawn as rectangles. Message thread, while painting.
class ColumnBars
{
public:
    /** A bar in g's whole units: columns left to left + width, rows top to the bottom, the first
        capHeight of them in the cap's colour. A later bar shows over an earlier one in the columns
        they share. */
    struct Bar
    {
        int left, width, top, capHeight;
        juce::Colour body, cap;
    };

    /** Draws the bars, each from its top down to bottom. */
    void draw (juce::Graphics& g, int bottom, const std::vector<Bar>& bars);

private:
    void drawAsRectangles (juce::Graphics& g, int bottom, const std::vector<Bar>& bars) const;

    // per physical column of the bars' span: where the bar starts and its cap ends, its colours
    std::vector<int> tops, capEnds;
    std::vector<juce::uint32> bodies, caps;
    std::vector<int> coveredFrom;   // the highest top of the bars taken so far, from the last one back

    // what an earlier bar shows of a column above the later ones there
    struct Piece
    {
        int column, top, end, capEnd;
        juce::uint32 body, cap;
    };
    std::vector<Piece> pieces;
    std::vector<int> blockTops;   // the highest top per block of columns
};
