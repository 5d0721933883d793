#include "canvas/kit/layers/PixelBlend.h"

namespace PixelBlend
{
// Written so that the compiler does several pixels at once (AVX2 where the processor has it).
VECTOR_CLONES
void row (juce::uint32* __restrict target, const juce::uint32* __restrict source, int count, juce::uint32 keptBits) noexcept
{
    for (int i = 0; i < count; ++i)
        target[i] = over (source[i], target[i], keptBits);
}

VECTOR_CLONES
void colourRow (juce::uint32* __restrict target, juce::uint32 colour, int count, juce::uint32 keptBits) noexcept
{
    for (int i = 0; i < count; ++i)
        target[i] = over (colour, target[i], keptBits);
}
} // namespace PixelBlend
