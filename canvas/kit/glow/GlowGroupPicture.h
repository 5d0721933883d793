#pragma once
#include "canvas/kit/glow/PictureUpscale.h"
#include "canvas/kit/glow/ShadowMask.h"

#include <memory>
#include <optional>
#include <vector>

// One colour group's glow composed from its layers' placed masks (premultiplied ARGB, physical
// pixels), made once and kept while the group shows: at full resolution the lit stretches of each
// distinct row once, with the row every line of the group's region shows (tall shapes blur into
// many equal lines, and the rows of pieces far apart are mostly dark between them);
// when every layer is reduced, a picture at the finest reduction that is scaled up as it is drawn.
// Message thread only.
class GlowGroupPicture
{
public:
    /** A layer's mask for some of the group's pieces, the offset where it lies (physical pixels,
        a multiple of its reduction from the group's origin), and its colour. */
    struct Source
    {
        std::shared_ptr<const ShadowMask> mask;
        juce::Point<int> offset;
        juce::Colour colour;
    };

    /** Blends the sources in order (halo to core) into the picture; the masks are not kept. */
    GlowGroupPicture (const std::vector<Source>& sources, juce::Point<int> origin);

    /** The physical pixels the glow can light. */
    juce::Rectangle<int> getRegion() const noexcept { return region; }

    size_t getNumBytes() const noexcept { return bytes; }

    /** Before drawing rows of that part of the region, from the top down. */
    void startRows (juce::Rectangle<int> part);

    /** Writes pixels first .. end - 1 of row y (within the part started) into out, pixel first
        at out[0]; returns those it made, the others being transparent. */
    juce::Range<int> row (int y, int first, int end, juce::uint32* out);

private:
    void compose (const std::vector<Source>& sources);
    void composeReduced (const std::vector<Source>& sources, juce::Point<int> origin, int unit);

    // A lit stretch of a row and its pixels.
    struct Span
    {
        juce::Range<int> columns;
        juce::uint32* pixels;
    };

    // A row's spans, spans[first] up to spans[end].
    struct Row
    {
        size_t first, end;
    };

    /** Room for a span's pixels, cleared, where they stay while the picture lives. */
    juce::uint32* roomFor (int count);

    juce::Rectangle<int> region;
    size_t bytes = 0;

    // at full resolution: the distinct rows' lit spans, and per line of the region its row (-1:
    // none); the spans' pixels in blocks, the last of them filling
    std::vector<std::unique_ptr<juce::uint32[]>> blocks;
    size_t blockUsed = 0, blockSize = 0;
    std::vector<Span> spans;
    std::vector<Row> rows;
    std::vector<int> rowOf;

    // reduced: unit x unit blocks from the origin, and the sampling while rows are drawn
    int unit = 1;
    juce::Image reduced;
    juce::Point<int> reducedOrigin;
    std::optional<PictureUpscale::RowUpscaler> upscaler;
    juce::Rectangle<int> upscaled;
};
