#pragma once
#include "canvas/kit/layers/PictureTiles.h"

#include <functional>
#include <optional>

// Draws a picture of physical pixels (premultiplied ARGB) over a Graphics, as drawImageTransformed
// would draw it at whole pixels. On JUCE's software renderer, when the picture's pixels land one
// to one on whole device pixels and the clip is a list of rectangles, the pixels are blended
// straight into the target, several at a time; anything else goes through the Graphics. Pictures
// that widgets keep between paints are drawn this way. Message thread (any thread that paints).
namespace LayerBlit
{
/** Blends the picture's region over g at full opacity; the region's top-left pixel lands at topLeft (in g's
    coordinates) and every picture pixel is 1 / scale of g's units wide. */
void draw (juce::Graphics& g, const juce::Image& picture, juce::Rectangle<int> region, juce::Point<float> topLeft, float scale,
           const PictureTiles* tiles = nullptr);

/** The whole picture, its top-left pixel at topLeft. With the picture's tiles, the blit skips its
    empty tiles and copies its opaque ones. */
void draw (juce::Graphics& g, const juce::Image& picture, juce::Point<float> topLeft, float scale, const PictureTiles* tiles = nullptr);

/** Makes pixels of row y of one of the pictures (premultiplied ARGB), of those from first to
    end - 1, into row[0 .. end - first), and returns the pixels it made: those beyond them are
    transparent. */
using RowMaker = std::function<juce::Range<int> (int picture, int y, int first, int end, juce::uint32* row)>;

/** Blends over g, at full opacity, pictures that are made a row at a time as they are drawn and
    kept nowhere, each over those before it: their region (in picture pixels) lands as the region
    of draw does. The maker is asked, rows from the top and picture 0 first, for each row from the
    first to the last pixel the clip shows of it. Off whole device pixels, or on another renderer,
    the part the clip can show of each picture is made into an image and drawn through the
    Graphics. */
void drawRows (juce::Graphics& g, juce::Rectangle<int> region, juce::Point<float> topLeft, float scale, int numPictures,
               const RowMaker& makeRow);

/** Where a picture's region, placed as draw places it, lands one to one on the device pixels of
    g's software renderer, for code that writes pixels there itself. */
struct Landing
{
    juce::Image device;
    const juce::RectangleList<int>* clip = nullptr;   // none: nothing shows
    juce::Point<int> shift;                            // from picture pixels to device pixels
    juce::Rectangle<int> area;                         // the device pixels the region covers
    juce::uint32 keptBits = 0;                         // an RGB device keeps its fourth byte
};

/** The landing of the region, unset where g cannot take pixels straight (another renderer, a
    transform off whole device pixels, a clip that is not a list of rectangles). */
std::optional<Landing> landing (juce::Graphics& g, juce::Rectangle<int> region, juce::Point<float> topLeft, float scale);

/** True when a picture with that physical scale whose top-left pixel is placed at topLeft (in g's
    coordinates) lands one to one on whole device pixels of a software renderer, so that it shows
    exactly what drawing straight into g would. */
bool landsOnWholePixels (juce::Graphics& g, juce::Point<float> topLeft, float scale);
} // namespace LayerBlit
