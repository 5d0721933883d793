#pragma once
#include "canvas/kit/glow/GlowPainter.h"
#include "canvas/kit/layers/PictureTiles.h"

// The waveform's picture, kept between frames: one column of pixels per history entry in a ring
// as wide as the widget, so that a new entry costs the pixels of a few columns and a frame is the
// ring drawn unrolled, not the whole history painted again. The widget's own painting makes every
// pixel, a few columns at a time. A column's picture depends on its neighbours within the glow's
// reach, and the columns near either edge fade or lose neighbours as the picture moves, so those
// two strips are painted afresh with every new entry and the ring keeps the columns between them.
// Physical pixels at a whole-number scale. Message thread.
class WaveformPicture
{
public:
    /** Paints the widget's picture, its column contents limited to those columns, with the glow
        painter that belongs to the part being painted. */
    using Painter = std::function<void (juce::Graphics& g, juce::Range<int> columns, GlowPainter& glow)>;

    /** What the picture was made for: size, scale and a hash of the look (theme, glow, settings). */
    struct Look
    {
        int width = 0, height = 0;
        int scale = 0;
        juce::uint64 signature = 0;

        bool operator== (const Look&) const = default;
    };

    /** Columns at either edge painted afresh: they fade or reach past the edge. */
    explicit WaveformPicture (int edgeColumns);

    bool isMadeFor (const Look& look) const noexcept { return made == look; }

    /** Makes every column; the newest entry is written just before writeIndex. With every entry
        alike one column is painted and repeated. */
    void rebuild (const Look& look, int writeIndex, bool entriesAlike, const Painter& painter);

    /** After that many new entries: paints the columns they changed. */
    void scroll (int added, int writeIndex, const Painter& painter);

    /** Draws the picture at the component's origin; g's scale must be the picture's. */
    void paint (juce::Graphics& g) const;

private:
    /** Paints the columns into an image of physical pixels. */
    juce::Image paintStrip (juce::Range<int> columns, GlowPainter& glow, const Painter& painter) const;
    /** Copies these columns of a strip (which starts at its first column) into their ring entries,
        and looks at their tiles again unless the caller does so for the whole ring. */
    void keep (const juce::Image& strip, int stripStart, juce::Range<int> columns, bool classify = true);
    int entryOf (int column) const noexcept { return (column + writeIndex) % juce::jmax (1, made.width); }

    const int edgeColumns;
    Look made;
    int writeIndex = 0;
    juce::Image ring;                       // one entry per column width, physical pixels
    PictureTiles ringTiles;                 // what the ring's tiles hold, for the blit
    juce::Image leftEdge, rightEdge;        // the edge strips, painted afresh
    int rightEdgeStart = 0;                 // the column the right strip's image starts at
    juce::Range<int> leftColumns, rightColumns, ringColumns;
    GlowPainter leftGlow, rightGlow;        // each keeps the glow of its own strip
};
