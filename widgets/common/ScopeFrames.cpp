/*
 * Sizes a scope window, copies its latest samples into left and right, and tells whether samples
 * are silent.
 */
#include "widgets/common/ScopeFrames.h"

int ScopeFrames::windowLength (double frames, int low, int high)
{
    // limited before rounding, so that no value outside int is ever converted
    return (int) std::lround (juce::jlimit ((double) low, (double) high, std::isnan (frames) ? (double) low : frames));
}

void ScopeFrames::read (const ScopeBuffer& scope, int count)
{
    count = juce::jmax (count, 0);
    // Sized first, because readLatest writes through bare pointers.
    left.resize ((size_t) count);
    right.resize ((size_t) count);
    scope.readLatest (left.data(), right.data(), count);
}

bool ScopeFrames::allZero (const float* samples, int count) noexcept
{
    const auto range = juce::FloatVectorOperations::findMinAndMax (samples, juce::jmax (count, 0));
    // An empty block counts as zero; otherwise both extremes must be 0.
    return count <= 0 || (range.getStart() == 0.0f && range.getEnd() == 0.0f);
}
