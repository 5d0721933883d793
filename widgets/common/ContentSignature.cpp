/*
 * Folds all kinds of values into one running 64-bit hash through addWord, so their order counts as
 * well. Colours go in exactly, while floats are first rounded to whole steps.
 */
#include "widgets/common/ContentSignature.h"

ContentSignature& ContentSignature::addWord (juce::uint64 word) noexcept
{
    constexpr juce::uint64 prime = 1099511628211ull;
    // Byte by byte, lowest first, whatever the machine's byte order.
    for (int i = 0; i < 8; ++i)
        hash = (hash ^ ((word >> (8 * i)) & 0xffu)) * prime;
    return *this;
}

ContentSignature& ContentSignature::addSteps (float value, float stepsPerUnit) noexcept
{
    // far beyond any picture everything counts as the same place, not a number as one more
    const auto steps = (double) value * stepsPerUnit;
    // The limit keeps llround within 64 bits, and NaN's word lies outside the limited steps, so it
    // matches none of them. A level of 0.5 becomes 512.
    return addWord (std::isnan (steps) ? 0x7ff8000000000000ull : (juce::uint64) std::llround (juce::jlimit (-1.0e15, 1.0e15, steps)));
}

ContentSignature& ContentSignature::addPosition (float pixels) noexcept { return addSteps (pixels, 64.0f); }
ContentSignature& ContentSignature::addPoint (juce::Point<float> point) noexcept { return addPosition (point.x).addPosition (point.y); }
ContentSignature& ContentSignature::addLevel (float value) noexcept { return addSteps (value, 1024.0f); }
ContentSignature& ContentSignature::addColour (juce::Colour colour) noexcept { return addWord (colour.getARGB()); }
ContentSignature& ContentSignature::addText (const juce::String& text) noexcept { return addWord ((juce::uint64) text.hashCode64()); }

ContentSignature& ContentSignature::addPoints (const std::vector<juce::Point<float>>& points) noexcept
{
    for (const auto& point : points)
        addPoint (point);
    return *this;
}
