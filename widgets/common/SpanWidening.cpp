/*
 * Grows each span in place to take in its neighbour's widened one: with half 2, a span 10..12
 * beside 9..14 becomes 7..16.
 */
#include "widgets/common/SpanWidening.h"
#include "canvas/kit/layers/VectorClones.h"

#include <algorithm>

namespace SpanWidening
{
// The arrays must not overlap, as __restrict promises.
VECTOR_CLONES
void widen (float* __restrict spanTops, float* __restrict spanBottoms, const float* __restrict tops, const float* __restrict bottoms,
            int count, float half) noexcept
{
    for (int i = 0; i < count; ++i)
    {
        spanTops[i] = std::min (spanTops[i], tops[i] - half);
        spanBottoms[i] = std::max (spanBottoms[i], bottoms[i] + half);
    }
}
} // namespace SpanWidening
