#pragma once

// Widening spans of rows (a top above a bottom) by those of neighbours a distance away, as a
// round pen or a ring of glow around a curve reaches them: a pass per distance along all the
// columns or slices at once. Any thread.
namespace SpanWidening
{
/** Takes into each span i the heights tops[i] .. bottoms[i] widened by half up and down. */
void widen (float* __restrict spanTops, float* __restrict spanBottoms, const float* __restrict tops, const float* __restrict bottoms,
            int count, float half) noexcept;
} // namespace SpanWidening
