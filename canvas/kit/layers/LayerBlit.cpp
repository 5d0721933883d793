#include "canvas/kit/layers/LayerBlit.h"
#include "canvas/kit/layers/VectorClones.h"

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

// PixelARGB::blend for a row, written so that the compiler does several pixels at once (AVX2 where
// the processor has it). An RGB target keeps its fourth byte.
VECTOR_CLONES
void blendRow (juce::uint32* __restrict target, const juce::uint32* __restrict source, int count, juce::uint32 keptBits) noexcept
{
    for (int i = 0; i < count; ++i)
    {
        const auto s = source[i];
        const auto d = target[i];
        const auto alpha = 0x100u - (s >> 24);
        const auto rb = (s & 0x00ff00ffu) + ((((d & 0x00ff00ffu) * alpha) >> 8) & 0x00ff00ffu);
        const auto ag = ((s >> 8) & 0x00ff00ffu) + (((((d >> 8) & 0x00ff00ffu) * alpha) >> 8) & 0x00ff00ffu);
        const auto clampedRb = (rb | (0x01000100u - ((rb >> 8) & 0x00ff00ffu))) & 0x00ff00ffu;
        const auto clampedAg = (ag | (0x01000100u - ((ag >> 8) & 0x00ff00ffu))) & 0x00ff00ffu;
        const auto blended = clampedRb | (clampedAg << 8);
        target[i] = (blended & ~keptBits) | (d & keptBits);
    }
}

// blendRow for a row of one colour: the source is not read.
VECTOR_CLONES
void blendColourRow (juce::uint32* __restrict target, juce::uint32 colour, int count, juce::uint32 keptBits) noexcept
{
    const auto alpha = 0x100u - (colour >> 24);
    const auto sourceRb = colour & 0x00ff00ffu, sourceAg = (colour >> 8) & 0x00ff00ffu;
    for (int i = 0; i < count; ++i)
    {
        const auto d = target[i];
        const auto rb = sourceRb + ((((d & 0x00ff00ffu) * alpha) >> 8) & 0x00ff00ffu);
        const auto ag = sourceAg + (((((d >> 8) & 0x00ff00ffu) * alpha) >> 8) & 0x00ff00ffu);
        const auto clampedRb = (rb | (0x01000100u - ((rb >> 8) & 0x00ff00ffu))) & 0x00ff00ffu;
        const auto clampedAg = (ag | (0x01000100u - ((ag >> 8) & 0x00ff00ffu))) & 0x00ff00ffu;
        const auto blended = clampedRb | (clampedAg << 8);
        target[i] = (blended & ~keptBits) | (d & keptBits);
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
    if (transform.isOnlyTranslated)
    {
        if (! juce::approximatelyEqual (scale, 1.0f) || ! isWhole (topLeft.x) || ! isWhole (topLeft.y))
            return {};
        return transform.offset + topLeft.roundToInt();
    }

    const auto& t = transform.complexTransform;
    if (transform.isRotated || t.mat01 != 0.0f || t.mat10 != 0.0f || std::abs (t.mat00 / scale - 1.0f) > 1.0e-4f
        || std::abs (t.mat11 / scale - 1.0f) > 1.0e-4f)
        return {};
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
    constexpr int tileHeight = PictureTiles::height;
    const auto inPicture = part - shift;
    for (int row = inPicture.getY() / tileHeight; row * tileHeight < inPicture.getBottom(); ++row)
    {
        const auto top = juce::jmax (inPicture.getY(), row * tileHeight), bottom = juce::jmin (inPicture.getBottom(), (row + 1) * tileHeight);
        for (int column = inPicture.getX() / tileWidth; column * tileWidth < inPicture.getRight();)
        {
            const auto kind = tiles.at (column, row);
            const auto colour = tiles.colourAt (column, row);
            auto end = column + 1;
            while (end * tileWidth < inPicture.getRight() && tiles.at (end, row) == kind
                   && (kind != PictureTiles::Kind::even || tiles.colourAt (end, row) == colour))
                ++end;

            const auto left = juce::jmax (inPicture.getX(), column * tileWidth), right = juce::jmin (inPicture.getRight(), end * tileWidth);
            column = end;
            if (kind == PictureTiles::Kind::empty)
                continue;
            for (int y = top; y < bottom; ++y)
            {
                auto* out = reinterpret_cast<juce::uint32*> (target.getPixelPointer (left + shift.x - targetOrigin.x, y + shift.y - targetOrigin.y));
                const auto* in = reinterpret_cast<const juce::uint32*> (source.getPixelPointer (left, y));
                if (kind == PictureTiles::Kind::even && (colour >> 24) == 0xffu && keptBits == 0)
                    std::fill (out, out + (right - left), colour);
                else if (kind == PictureTiles::Kind::even)
                    blendColourRow (out, colour, right - left, keptBits);
                else if (kind == PictureTiles::Kind::opaque && keptBits == 0)
                    std::memcpy (out, in, (size_t) (right - left) * sizeof (juce::uint32));
                else
                    blendRow (out, in, right - left, keptBits);
            }
        }
    }
}

bool blendDirectly (juce::Graphics& g, const juce::Image& picture, juce::Rectangle<int> region, juce::Point<float> topLeft, float scale,
                    const PictureTiles* tiles)
{
    auto* renderer = dynamic_cast<Renderer*> (&g.getInternalContext());
    if (renderer == nullptr || picture.getFormat() != juce::Image::ARGB)
        return false;

    auto& state = RendererAccess::state (*renderer);
    if (state.clip == nullptr)
        return true;   // nothing shows
    const auto* clip = dynamic_cast<const RectangleListClip*> (state.clip.get());
    if (clip == nullptr || ! state.image.isValid())
        return false;

    const auto format = state.image.getFormat();
    if (format != juce::Image::ARGB && format != juce::Image::RGB)
        return false;

    const auto position = devicePosition (state.transform, topLeft, scale);
    if (! position.has_value())
        return false;

    // picture pixel (x, y) of the region lands on device pixel (x, y) + shift
    const auto shift = *position - region.getPosition();
    const auto landing = (region + shift).getIntersection (state.image.getBounds());
    if (landing.isEmpty())
        return true;

    const juce::Image::BitmapData source (picture, juce::Image::BitmapData::readOnly);
    juce::Image::BitmapData target (state.image, landing.getX(), landing.getY(), landing.getWidth(), landing.getHeight(),
                                    juce::Image::BitmapData::readWrite);
    if (target.pixelStride != 4)
        return false;

    const auto keptBits = format == juce::Image::RGB ? 0xff000000u : 0u;
    for (const auto& area : clip->clip)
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
            blendRow (reinterpret_cast<juce::uint32*> (target.getPixelPointer (part.getX() - landing.getX(), y - landing.getY())),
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
    region = region.getIntersection (picture.getBounds());
    if (region.isEmpty() || scale <= 0.0f)
        return;
    if (blendDirectly (g, picture, region, topLeft, scale, tiles))
        return;

    const juce::Graphics::ScopedSaveState saved (g);
    g.setOpacity (1.0f);
    g.drawImageTransformed (region == picture.getBounds() ? picture : picture.getClippedImage (region),
                            juce::AffineTransform::scale (1.0f / scale).translated (topLeft));
}

void draw (juce::Graphics& g, const juce::Image& picture, juce::Point<float> topLeft, float scale, const PictureTiles* tiles)
{
    draw (g, picture, picture.getBounds(), topLeft, scale, tiles);
}

bool landsOnWholePixels (juce::Graphics& g, juce::Point<float> topLeft, float scale)
{
    auto* renderer = dynamic_cast<Renderer*> (&g.getInternalContext());
    return renderer != nullptr && devicePosition (RendererAccess::state (*renderer).transform, topLeft, scale).has_value();
}
} // namespace LayerBlit
