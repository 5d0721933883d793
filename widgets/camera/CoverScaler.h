#pragma once
#include <juce_graphics/juce_graphics.h>

#include <array>
#include <vector>

// Scales an opaque picture once into an opaque ARGB image of the painted size, so that painting it
// is a plain copy of whole rows: bilinear, with the source's edge pixels held beyond its bounds, as the software
// renderer samples a transformed image, and mirrored left to right in the same pass when asked.
// Each source row is scaled across once and kept while the destination rows next to it need it.
// Keeps its tables between frames. One thread at a time.
class CoverScaler
{
public:
    /** Fills the whole ARGB destination, opaque, with the source placed by sourceToDestination, a scale and
        a translation; a source that is not ARGB is read as ARGB. Mirrored, each source row is read
        right to left, as if the source had been mirrored first. */
    void scale (const juce::Image& source, juce::Image& destination, const juce::AffineTransform& sourceToDestination,
                bool mirrored = false);

private:
    struct Tap
    {
        int first, second;
        juce::uint32 weight;   // of the second, out of 256
    };

    static void fillTaps (std::vector<Tap>& taps, int count, int sourceSize, float scale, float offset, bool mirrored);
    const juce::uint32* scaledAcross (const juce::Image::BitmapData& source, int row, int keptRow);

    std::vector<Tap> columns, rows;
    std::array<std::vector<juce::uint32>, 2> acrossRows;
    std::array<int, 2> acrossRowIndex {};
};
