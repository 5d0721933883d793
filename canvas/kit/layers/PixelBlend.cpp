#include "canvas/kit/layers/PixelBlend.h"

#include <cstring>

namespace
{
// Eight pixels as sixteen 16-bit halves, each half two channels: a channel times an alpha of at
// most 256 still fits its half, so the products are 16-bit multiplies, not the 32-bit ones that a
// loop over whole pixels gets (several times slower), and the saturation is a minimum per half.
using Pixels = juce::uint32 __attribute__ ((vector_size (32)));
using Halves = juce::uint16 __attribute__ ((vector_size (32)));
constexpr int pixelsPerStep = 8;

/** over() for the eight pixels at target; alpha holds 0x100 - each source pixel's alpha in both
    its halves. Vectors go by reference: no vector crosses a call by value, whose ABI differs
    between the builds. */
inline void overStep (juce::uint32* target, const Pixels& source, const Halves& alpha, const Pixels& keptBits) noexcept
{
    Pixels old;
    std::memcpy (&old, target, sizeof (old));
    const auto s = (Halves) source, t = (Halves) old;
    const auto full = Halves {} + 0xff;
    auto low = (s & 0xff) + (((t & 0xff) * alpha) >> 8);
    auto high = (s >> 8) + (((t >> 8) * alpha) >> 8);
    low = low < full ? low : full;
    high = high < full ? high : full;
    const auto blended = ((Pixels) (low | (high << 8)) & ~keptBits) | (old & keptBits);
    std::memcpy (target, &blended, sizeof (blended));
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
    for (; i + pixelsPerStep <= count; i += pixelsPerStep)
        overStep (target + i, s, alpha, kept);
    for (; i < count; ++i)
        target[i] = over (colour, target[i], keptBits);
}
} // namespace PixelBlend
