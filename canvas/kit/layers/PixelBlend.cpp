#include "canvas/kit/layers/PixelBlend.h"

#include <cstring>

namespace
{
// Eight pixels as sixteen 16-bit halves, each half two channels: a channel times an alpha of at
// most 256 still fits its half, so the products are 16-bit multiplies, not the 32-bit ones that a
// loop over whole pixels gets (several times slower), and the saturation is a minimum per half.
using Pixels = juce::uint32 __attribute__ ((vector_size (32)));
using Rows = int __attribute__ ((vector_size (32)));
using Halves = juce::uint16 __attribute__ ((vector_size (32)));
using SignedHalves = juce::int16 __attribute__ ((vector_size (32)));
constexpr int pixelsPerStep = 8;

/** over() for the eight pixels at target; alpha holds 0x100 - each source pixel's alpha in both
    its halves. Vectors go by reference: no vector crosses a call by value, whose ABI differs
    between the builds. */
inline void overStep (juce::uint32* target, const Pixels& source, const Halves& alpha, const Pixels& keptBits) noexcept
{
    Pixels old;
    std::memcpy (&old, target, sizeof (old));
    const auto s = (Halves) source, t = (Halves) old;
    // the sums stay below 511, so a signed minimum (one instruction) saturates them
    const auto full = SignedHalves {} + 0xff;
    auto low = (SignedHalves) ((s & 0xff) + (((t & 0xff) * alpha) >> 8));
    auto high = (SignedHalves) ((s >> 8) + (((t >> 8) * alpha) >> 8));
    low = low < full ? low : full;
    high = high < full ? high : full;
    const auto blended = ((Pixels) (low | (high << 8)) & ~keptBits) | (old & keptBits);
    std::memcpy (target, &blended, sizeof (blended));
}

/** overStep for premultiplied sources (no channel above its alpha): blended over any pixel, each
    sum then stays within a byte, so the source adds to the scaled pixels whole. */
inline void premultipliedOverStep (juce::uint32* target, const Pixels& source, const Halves& alpha, const Pixels& keptBits) noexcept
{
    Pixels old;
    std::memcpy (&old, target, sizeof (old));
    const auto t = (Halves) old;
    const auto scaled = (Pixels) ((((t & 0xff) * alpha) >> 8) | (((t >> 8) * alpha) & 0xff00));
    const auto blended = ((source + scaled) & ~keptBits) | (old & keptBits);
    std::memcpy (target, &blended, sizeof (blended));
}

/** True when no channel exceeds the alpha: blended over any pixel, each of its sums then stays
    within a byte. */
inline bool isPremultiplied (juce::uint32 colour) noexcept
{
    const auto alpha = colour >> 24;
    return ((colour >> 16) & 0xffu) <= alpha && ((colour >> 8) & 0xffu) <= alpha && (colour & 0xffu) <= alpha;
}

/** 0x100 minus each pixel's alpha, in both halves of it. */
inline void alphaOf (const Pixels& source, Halves& alpha) noexcept
{
    const auto inverse = 0x100u - (source >> 24);
    alpha = (Halves) (inverse | (inverse << 16));
}
} // namespace

namespace PixelBlend
{
// Built for AVX2 and for any x86-64; the default build does each step as two halves.
VECTOR_CLONES
void row (juce::uint32* __restrict target, const juce::uint32* __restrict source, int count, juce::uint32 keptBits) noexcept
{
    const auto kept = Pixels {} + keptBits;
    int i = 0;
    for (; i + pixelsPerStep <= count; i += pixelsPerStep)
    {
        Pixels s;
        std::memcpy (&s, source + i, sizeof (s));
        Halves alpha;
        alphaOf (s, alpha);
        overStep (target + i, s, alpha, kept);
    }
    for (; i < count; ++i)
        target[i] = over (source[i], target[i], keptBits);
}

VECTOR_CLONES
void colourRow (juce::uint32* __restrict target, juce::uint32 colour, int count, juce::uint32 keptBits) noexcept
{
    const auto kept = Pixels {} + keptBits;
    const auto s = Pixels {} + colour;
    Halves alpha;
    alphaOf (s, alpha);
    int i = 0;
    if (isPremultiplied (colour))
        for (; i + pixelsPerStep <= count; i += pixelsPerStep)
            premultipliedOverStep (target + i, s, alpha, kept);
    else
        for (; i + pixelsPerStep <= count; i += pixelsPerStep)
            overStep (target + i, s, alpha, kept);
    for (; i < count; ++i)
        target[i] = over (colour, target[i], keptBits);
}

VECTOR_CLONES
void rowFromTops (juce::uint32* __restrict target, const juce::uint32* __restrict source, const int* __restrict tops, int y, int count,
                  juce::uint32 keptBits) noexcept
{
    // a pixel the row has not reached blends a transparent source, which leaves it as it is
    const auto kept = Pixels {} + keptBits;
    int i = 0;
    for (; i + pixelsPerStep <= count; i += pixelsPerStep)
    {
        Pixels s;
        Rows from;
        std::memcpy (&s, source + i, sizeof (s));
        std::memcpy (&from, tops + i, sizeof (from));
        s &= (Pixels) (from <= y);
        Halves alpha;
        alphaOf (s, alpha);
        premultipliedOverStep (target + i, s, alpha, kept);
    }
    for (; i < count; ++i)
        if (y >= tops[i])
            target[i] = over (source[i], target[i], keptBits);
}

VECTOR_CLONES
void colourRowAt (juce::uint32* __restrict target, juce::uint32 colour, const juce::uint32* __restrict opacities, int count,
                  juce::uint32 keptBits) noexcept
{
    // a channel times an opacity of at most 256 fits a half, as in scaled()
    const auto kept = Pixels {} + keptBits;
    const auto channels = (Halves) (Pixels {} + colour);
    const auto low = channels & 0xff, high = channels >> 8;
    const auto premultiplied = isPremultiplied (colour);
    int i = 0;
    for (; i + pixelsPerStep <= count; i += pixelsPerStep)
    {
        Pixels opacity;
        std::memcpy (&opacity, opacities + i, sizeof (opacity));
        const auto times = (Halves) (opacity | (opacity << 16));
        const auto s = (Pixels) (((low * times) >> 8) | (((high * times) >> 8) << 8));
        Halves alpha;
        alphaOf (s, alpha);
        if (premultiplied)
            premultipliedOverStep (target + i, s, alpha, kept);
        else
            overStep (target + i, s, alpha, kept);
    }
    for (; i < count; ++i)
        target[i] = over (scaled (colour, opacities[i]), target[i], keptBits);
}

VECTOR_CLONES
void eightColumns (juce::uint32* target, int stride, const juce::uint32* colours, const juce::uint32* opacities, int rows,
                   juce::uint32 keptBits) noexcept
{
    const auto kept = Pixels {} + keptBits;
    for (int r = 0; r < rows; ++r, target += stride, colours += pixelsPerStep, opacities += pixelsPerStep)
    {
        Pixels opacity;
        std::memcpy (&opacity, opacities, sizeof (opacity));
        juce::uint32 any = 0;
        for (int i = 0; i < pixelsPerStep; ++i)
            any |= opacity[i];
        if (any == 0)
            continue;
        Pixels colour;
        std::memcpy (&colour, colours, sizeof (colour));
        const auto times = (Halves) (opacity | (opacity << 16));
        const auto channels = (Halves) colour;
        const auto s = (Pixels) ((((channels & 0xff) * times) >> 8) | ((((channels >> 8) * times) >> 8) << 8));
        Halves alpha;
        alphaOf (s, alpha);
        premultipliedOverStep (target, s, alpha, kept);
    }
}
} // namespace PixelBlend
