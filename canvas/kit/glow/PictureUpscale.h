#pragma once
#include <juce_graphics/juce_graphics.h>

#include <vector>

// Sampling between pixel centres for pictures kept at a fraction of the resolution they are shown
// at: where a full-resolution pixel falls among the reduced pixels, and a premultiplied ARGB
// picture scaled up by a whole factor with bilinear sampling. The wide glows are made this way.
// Any thread.
namespace PictureUpscale
{
/** A full-resolution pixel's centre among the reduced pixels: the reduced pixel at or before it,
    and the weight, out of 256, of the one after. At factor 1 that is the pixel itself, weight 0. */
struct Sample
{
    int index;
    int weight;
};

Sample sampleAt (int position, int factor);

/** The picture scaled up as upscaleInto does it, a row at a time as the rows are drawn: each
    source row is widened once for the rows that share it. */
class RowUpscaler
{
public:
    /** Target pixels of the region (in target coordinates) show the source as upscaleInto shows them. */
    RowUpscaler (const juce::Image& source, int factor, juce::Point<int> origin, juce::Rectangle<int> region);

    /** Writes target pixels first .. end - 1 of row y (all within the region) into out. */
    void row (int y, int first, int end, juce::uint32* out);

private:
    void widen (int sourceRow, std::vector<juce::uint32>& into);

    juce::Image source;
    int factor;
    juce::Point<int> origin;
    juce::Rectangle<int> region;
    const juce::uint8* sourceData = nullptr;
    int sourceLineStride = 0;
    std::vector<int> left, right;
    std::vector<juce::uint32> weights, upper, lower;
    int upperRow;
};

/** Writes the region of the target (which must lie within it) with the source scaled up by the
    factor: target pixel p shows the source around (p - origin) / factor, where origin is where
    the source's first pixel block starts in the target. Samples beyond the source repeat its edge. */
void upscaleInto (const juce::Image& source, int factor, juce::Point<int> origin, juce::Image::BitmapData& target,
                  juce::Rectangle<int> region);
} // namespace PictureUpscale
