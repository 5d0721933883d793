/*
 * Puts pictures made at physical pixel size onto a Graphics, by writing into the software
 * renderer's own image where it can. landingFor looks into the renderer's state for the image, the
 * clip rectangles and the shift from picture to device pixels. draw and drawRows use that to blend
 * straight into the device's rows, the one from a finished picture, the other from rows made on
 * demand. Where the renderer, clip, format or transform does not allow it, both fall back on
 * drawImageTransformed.
 */
#include "canvas/kit/layers/LayerBlit.h"
#include "canvas/kit/layers/PixelBlend.h"

#include <algorithm>
#include <optional>

namespace
{
using Renderer = juce::LowLevelGraphicsSoftwareRenderer;
using RendererState = juce::RenderingHelpers::SoftwareRendererSavedState;
using RectangleListClip = RendererState::RectangleListRegionType;

// The renderer keeps its state stack to itself and its subclasses; a member pointer named
// through a subclass reaches it.
struct RendererAccess : Renderer
{
    static RendererState& state (Renderer& renderer) { return *(renderer.*(&RendererAccess::stack)); }
};

// PixelBlend::row for a made row that is mostly transparent: blocks of a cache line that hold nothing
// leave the target unread.
void blendLitRuns (juce::uint32* target, const juce::uint32* source, int count, juce::uint32 keptBits) noexcept
{
    // Sixteen pixels of four bytes, counted from the row's start. With 40 pixels of which only
    // pixel 20 is lit, 0 to 15 are skipped, 16 to 31 blended and the short block 32 to 39 skipped.
    constexpr int block = 16;
    const auto isEmpty = [source, count] (int first)
    {
        juce::uint32 any = 0;
        for (int i = first; i < juce::jmin (count, first + block); ++i)
            any |= source[i];
        return any == 0;
    };
    for (int first = 0; first < count;)
    {
        if (isEmpty (first))
        {
            first += block;
            continue;
        }
        auto end = first + block;
        while (end < count && ! isEmpty (end))
            end += block;
        // The last block can reach past the row: starting at 32 of 40 pixels it would end at 48.
        end = juce::jmin (end, count);
        PixelBlend::row (target + first, source + first, end - first, keptBits);
        first = end;
    }
}

bool isWhole (float value) noexcept
{
    return std::abs (value - std::round (value)) < 1.0e-3f;
}

/** Where the picture's top-left pixel lands among the device's pixels, when its pixels land
    one to one on them. */
std::optional<juce::Point<int>> devicePosition (const juce::RenderingHelpers::TranslationOrTransform& transform,
                                                juce::Point<float> topLeft, float scale)
{
    // A pure translation has no scaling, so only a picture at scale 1 can match it. The offset is
    // in whole pixels, which leaves only topLeft to test.
    if (transform.isOnlyTranslated)
    {
        if (! juce::approximatelyEqual (scale, 1.0f) || ! isWhole (topLeft.x) || ! isWhole (topLeft.y))
            return {};
        return transform.offset + topLeft.roundToInt();
    }

    const auto& t = transform.complexTransform;
    // One picture pixel must cover one device pixel, so the transform's scale has to equal the
    // picture's. Rotation, shear and mirroring fail here, the last because a negative mat00 over a
    // positive scale is far from 1.
    if (transform.isRotated || t.mat01 != 0.0f || t.mat10 != 0.0f || std::abs (t.mat00 / scale - 1.0f) > 1.0e-4f
        || std::abs (t.mat11 / scale - 1.0f) > 1.0e-4f)
        return {};
    // The transformed corner counts, not topLeft itself: at scale 2 with no translation, 10.5, 3
    // lands on 21, 6 and is accepted.
    const auto position = topLeft.transformedBy (t);
    if (! isWhole (position.x) || ! isWhole (position.y))
        return {};
    return position.roundToInt();
}

// Blends or copies the part (in target pixels) tile by tile, neighbouring tiles of a kind (and
// colour) along a row as one run; target pixel p shows picture pixel p - shift.
void blendByTiles (const juce::Image::BitmapData& source, juce::Image::BitmapData& target, juce::Rectangle<int> part,
                   juce::Point<int> shift, juce::Point<int> targetOrigin, const PictureTiles& tiles, juce::uint32 keptBits)
{
    const auto tileWidth = tiles.getTileWidth();
    const auto tileHeight = tiles.getTileHeight();
    const auto inPicture = part - shift;
    // The part lies within the region moved by the shift, so picture coordinates are not negative
    // here and the division rounds down to the tile holding the first row.
    for (int row = inPicture.getY() / tileHeight; row * tileHeight < inPicture.getBottom(); ++row)
    {
        const auto top = juce::jmax (inPicture.getY(), row * tileHeight), bottom = juce::jmin (inPicture.getBottom(), (row + 1) * tileHeight);
        for (int column = inPicture.getX() / tileWidth; column * tileWidth < inPicture.getRight();)
        {
            const auto kind = tiles.at (column, row);
            const auto colour = tiles.colourAt (column, row);
            auto end = column + 1;
            // Even tiles join a run only while their colour is the same, since a run is filled
            // with the one colour read from its first tile. For the other kinds the colour does
            // not matter.
            while (end * tileWidth < inPicture.getRight() && tiles.at (end, row) == kind
                   && (kind != PictureTiles::Kind::even || tiles.colourAt (end, row) == colour))
                ++end;

            const auto left = juce::jmax (inPicture.getX(), column * tileWidth), right = juce::jmin (inPicture.getRight(), end * tileWidth);
            // Advanced before the empty test, or skipping an empty run would loop on it for ever.
            column = end;
            if (kind == PictureTiles::Kind::empty)
                continue;
            for (int y = top; y < bottom; ++y)
            {
                auto* out = reinterpret_cast<juce::uint32*> (target.getPixelPointer (left + shift.x - targetOrigin.x, y + shift.y - targetOrigin.y));
                const auto* in = reinterpret_cast<const juce::uint32*> (source.getPixelPointer (left, y));
                // Filling and copying overwrite all four bytes of a pixel, so both need keptBits
                // to be 0; a target with bits to keep goes through PixelBlend even for opaque
                // tiles.
                if (kind == PictureTiles::Kind::even && (colour >> 24) == 0xffu && keptBits == 0)
                    std::fill (out, out + (right - left), colour);
                else if (kind == PictureTiles::Kind::even)
                    PixelBlend::colourRow (out, colour, right - left, keptBits);
                else if (kind == PictureTiles::Kind::opaque && keptBits == 0)
                    std::memcpy (out, in, (size_t) (right - left) * sizeof (juce::uint32));
                else
                    PixelBlend::row (out, in, right - left, keptBits);
            }
        }
    }
}

// Has three outcomes: no value when the device's pixels cannot be written directly, a Landing with
// a null clip when nothing can show, and otherwise a full one whose area may still be empty.
// Callers must tell the first from the others, as only the first calls for the fallback.
std::optional<LayerBlit::Landing> landingFor (juce::Graphics& g, juce::Rectangle<int> region, juce::Point<float> topLeft, float scale)
{
    auto* renderer = dynamic_cast<Renderer*> (&g.getInternalContext());
    if (renderer == nullptr)
        return {};

    auto& state = RendererAccess::state (*renderer);
    if (state.clip == nullptr)
        return LayerBlit::Landing {};   // nothing shows
    // Only a clip kept as a list of rectangles can be walked as plain pixel spans; other kinds of
    // clip go to the fallback.
    const auto* clip = dynamic_cast<const RectangleListClip*> (state.clip.get());
    if (clip == nullptr || ! state.image.isValid())
        return {};

    const auto format = state.image.getFormat();
    if (format != juce::Image::ARGB && format != juce::Image::RGB)
        return {};

    const auto position = devicePosition (state.transform, topLeft, scale);
    if (! position.has_value())
        return {};

    // picture pixel (x, y) of the region lands on device pixel (x, y) + shift
    const auto shift = *position - region.getPosition();
    // The area is cut to the image, so access through it stays in bounds. The clip is a pointer
    // into the renderer's state, to be used before that clip changes. For a region at 20, 0
    // landing on 120, 50 the shift is 100, 50, and picture pixel 25, 3 shows at 125, 53.
    return LayerBlit::Landing { state.image, &clip->clip, shift, (region + shift).getIntersection (state.image.getBounds()),
                     format == juce::Image::RGB ? 0xff000000u : 0u };
}

// True means the drawing is done, also when there was nothing to show; false means no pixel was
// touched and the caller has to draw the picture another way.
bool blendDirectly (juce::Graphics& g, const juce::Image& picture, juce::Rectangle<int> region, juce::Point<float> topLeft, float scale,
                    const PictureTiles* tiles)
{
    if (picture.getFormat() != juce::Image::ARGB)
        return false;
    auto found = landingFor (g, region, topLeft, scale);
    if (! found.has_value())
        return false;
    if (found->clip == nullptr || found->area.isEmpty())
        return true;

    const auto& landing = found->area;
    const auto shift = found->shift;
    const auto keptBits = found->keptBits;
    const juce::Image::BitmapData source (picture, juce::Image::BitmapData::readOnly);
    juce::Image::BitmapData target (found->device, landing.getX(), landing.getY(), landing.getWidth(), landing.getHeight(),
                                    juce::Image::BitmapData::readWrite);
    // The rows are handled as 32-bit values, so another stride is refused, before the first write.
    if (target.pixelStride != 4)
        return false;

    for (const auto& area : *found->clip)
    {
        const auto part = area.getIntersection (landing);
        if (part.isEmpty())
            continue;
        if (tiles != nullptr)
        {
            blendByTiles (source, target, part, shift, landing.getPosition(), *tiles, keptBits);
            continue;
        }
        for (int y = part.getY(); y < part.getBottom(); ++y)
            PixelBlend::row (reinterpret_cast<juce::uint32*> (target.getPixelPointer (part.getX() - landing.getX(), y - landing.getY())),
                      reinterpret_cast<const juce::uint32*> (source.getPixelPointer (part.getX() - shift.x, y - shift.y)),
                      part.getWidth(), keptBits);
    }
    return true;
}
} // namespace

namespace LayerBlit
{
void draw (juce::Graphics& g, const juce::Image& picture, juce::Rectangle<int> region, juce::Point<float> topLeft, float scale,
           const PictureTiles* tiles)
{
    // Keeps the source rows within the picture, which the direct path reads without further
    // checks.
    region = region.getIntersection (picture.getBounds());
    if (region.isEmpty() || scale <= 0.0f)
        return;
    if (blendDirectly (g, picture, region, topLeft, scale, tiles))
        return;

    // The direct path takes no notice of g's opacity, so it is set to full here to give the same
    // result, and restored afterwards.
    const juce::Graphics::ScopedSaveState saved (g);
    g.setOpacity (1.0f);
    // A clipped image starts at the region's corner, so topLeft means the same for a part as for
    // the whole picture.
    g.drawImageTransformed (region == picture.getBounds() ? picture : picture.getClippedImage (region),
                            juce::AffineTransform::scale (1.0f / scale).translated (topLeft));
}

void draw (juce::Graphics& g, const juce::Image& picture, juce::Point<float> topLeft, float scale, const PictureTiles* tiles)
{
    draw (g, picture, picture.getBounds(), topLeft, scale, tiles);
}

// makeRow gets the picture's index, a row, and the first and end columns in the region's
// coordinates. It writes from the buffer's start, which stands for the first column, and returns
// the range of columns it made.
void drawRows (juce::Graphics& g, juce::Rectangle<int> region, juce::Point<float> topLeft, float scale, int numPictures,
               const RowMaker& makeRow)
{
    if (region.isEmpty() || scale <= 0.0f || numPictures < 1)
        return;

    if (auto found = landingFor (g, region, topLeft, scale))
    {
        if (found->clip == nullptr || found->area.isEmpty())
            return;
        const auto& landing = found->area;
        juce::Image::BitmapData target (found->device, landing.getX(), landing.getY(), landing.getWidth(), landing.getHeight(),
                                        juce::Image::BitmapData::readWrite);
        // With another stride nothing has been written yet, and control drops through to the
        // images below.
        if (target.pixelStride == 4)
        {
            // Row by row from the top, so that a maker can keep what its rows share; each row made
            // once across the clip's parts on it, then blended part by part. The clip is cut into
            // bands of rows that the same parts cross.
            std::vector<juce::Rectangle<int>> parts;
            std::vector<int> edges;
            for (const auto& area : *found->clip)
                if (const auto part = area.getIntersection (landing); ! part.isEmpty())
                {
                    parts.push_back (part);
                    edges.push_back (part.getY());
                    edges.push_back (part.getBottom());
                }
            // Parts on rows 0 to 10 and 5 to 20 give the edges 0, 5, 10, 20, and so the bands 0 to
            // 5, 5 to 10 and 10 to 20.
            std::sort (edges.begin(), edges.end());
            edges.erase (std::unique (edges.begin(), edges.end()), edges.end());

            const auto shift = found->shift;
            std::vector<juce::uint32> row ((size_t) landing.getWidth());
            std::vector<juce::Range<int>> spans;
            for (size_t band = 0; band + 1 < edges.size(); ++band)
            {
                const auto top = edges[band], bottom = edges[band + 1];
                spans.clear();
                // Bands are cut at the top and bottom of each part, so a part either crosses a
                // band fully or misses it.
                for (const auto& part : parts)
                    if (part.getY() <= top && part.getBottom() >= bottom)
                        spans.push_back (part.getHorizontalRange());
                // A gap between parts that lie above one another makes a band of its own with
                // nothing in it.
                if (spans.empty())
                    continue;
                std::sort (spans.begin(), spans.end(), [] (auto a, auto b) { return a.getStart() < b.getStart(); });
                // One range from the leftmost to the rightmost span is asked for, so a row is made
                // once even when the spans have gaps. It lies within the landing, whose width the
                // buffer has.
                const auto first = spans.front().getStart();
                const auto end = std::max_element (spans.begin(), spans.end(), [] (auto a, auto b) { return a.getEnd() < b.getEnd(); })->getEnd();

                for (int y = top; y < bottom; ++y)
                    for (int picture = 0; picture < numPictures; ++picture)
                    {
                        // The buffer is reused and may hold an earlier row outside the range
                        // returned, so only the overlap of that range with each span is blended.
                        // Pictures go on in order within a row, which leaves later ones on top
                        // just as drawing them whole would.
                        const auto made = makeRow (picture, y - shift.y, first - shift.x, end - shift.x, row.data()) + shift.x;
                        for (const auto& span : spans)
                            if (const auto part = span.getIntersectionWith (made); ! part.isEmpty())
                                blendLitRuns (reinterpret_cast<juce::uint32*> (target.getPixelPointer (part.getStart() - landing.getX(), y - landing.getY())),
                                              row.data() + (part.getStart() - first), part.getLength(), found->keptBits);
                    }
            }
            return;
        }
    }

    // Anything else: the part the clip can show of each picture made into an image, drawn through
    // the Graphics.
    const auto shown = ((g.getClipBounds().toFloat() - topLeft) * scale).getSmallestIntegerContainer().expanded (1)
                       + region.getPosition();
    // Only what the clip can show is made. With topLeft 10, 0, scale 2 and clip bounds from 10, 0
    // to 60, 20, that is pixels 0, 0 to 100, 40 of the region, plus one on each side.
    const auto part = region.getIntersection (shown);
    if (part.isEmpty())
        return;
    for (int picture = 0; picture < numPictures; ++picture)
    {
        juce::Image image (juce::Image::ARGB, part.getWidth(), part.getHeight(), true, juce::SoftwareImageType());
        {
            juce::Image::BitmapData pixels (image, juce::Image::BitmapData::writeOnly);
            for (int y = 0; y < part.getHeight(); ++y)
            {
                auto* line = reinterpret_cast<juce::uint32*> (pixels.getLinePointer (y));
                // nothing made may come back as an empty range anywhere
                const auto made = (makeRow (picture, part.getY() + y, part.getX(), part.getRight(), line) - part.getX())
                                      .getIntersectionWith ({ 0, part.getWidth() });
                if (made.isEmpty())
                {
                    std::fill (line, line + part.getWidth(), 0u);
                    continue;
                }
                // Only the returned range counts, so whatever the maker left on either side is
                // cleared. A part starting at 20 and 100 wide, with 30 to 50 made, keeps its
                // pixels 10 to 29.
                std::fill (line, line + made.getStart(), 0u);
                std::fill (line + made.getEnd(), line + part.getWidth(), 0u);
            }
        }
        const juce::Graphics::ScopedSaveState saved (g);
        g.setOpacity (1.0f);
        // The part may start inside the region, so its distance in pixels is divided by the scale:
        // 10 pixels further right at scale 2 is 5 units added to topLeft.
        g.drawImageTransformed (image, juce::AffineTransform::scale (1.0f / scale)
                                           .translated (topLeft + (part.getPosition() - region.getPosition()).toFloat() / scale));
    }
}

std::optional<Landing> landing (juce::Graphics& g, juce::Rectangle<int> region, juce::Point<float> topLeft, float scale)
{
    return landingFor (g, region, topLeft, scale);
}

// Tests the renderer and its transform only, not the clip or the image's format, so true means the
// pixels would line up, not that the direct path will be taken.
bool landsOnWholePixels (juce::Graphics& g, juce::Point<float> topLeft, float scale)
{
    auto* renderer = dynamic_cast<Renderer*> (&g.getInternalContext());
    return renderer != nullptr && devicePosition (RendererAccess::state (*renderer).transform, topLeft, scale).has_value();
}
} // namespace LayerBlit
