/*
 * Pushes ramps of stereo samples into a scope buffer and checks which of them a read returns. A
 * request that the buffer can hold is right-aligned, with zeros in front while too little has been
 * pushed; a larger one gets the buffer's whole content at the start of the output. The tests also
 * cover the averaged mid signal and the sample rate stored alongside.
 */
#include "engine/realtime/ScopeBuffer.h"

#include <gtest/gtest.h>
#include <vector>

namespace
{
std::vector<float> ramp (int count, float start)
{
    std::vector<float> values ((size_t) count);
    for (int i = 0; i < count; ++i)
        values[(size_t) i] = start + (float) i;
    return values;
}
} // namespace

TEST (ScopeBuffer, GivesZerosAndFalseBeforeTheFirstPush)
{
    ScopeBuffer scope;
    // The 7s tell samples that were set to zero from samples that were never touched.
    std::vector<float> left (64, 7.0f), right (64, 7.0f);
    EXPECT_FALSE (scope.readLatest (left.data(), right.data(), 64));
    EXPECT_EQ (left, std::vector<float> (64, 0.0f));
    EXPECT_EQ (right, std::vector<float> (64, 0.0f));
}

TEST (ScopeBuffer, WritesNothingForACountOfZeroOrLess)
{
    ScopeBuffer scope;
    const auto pushed = ramp (10, 1.0f);
    scope.push (pushed.data(), pushed.data(), 10);

    for (int count : { 0, -5 })
    {
        std::vector<float> left (4, 7.0f), right (4, 7.0f);
        // False has two meanings: before the first push the output is zeroed, but for such a count
        // it is left alone.
        EXPECT_FALSE (scope.readLatest (left.data(), right.data(), count)) << count;
        EXPECT_EQ (left, std::vector<float> (4, 7.0f)) << count;
    }
}

TEST (ScopeBuffer, RightAlignsTheNewestFramesAfterTheInitialZeros)
{
    ScopeBuffer scope;
    const auto left = ramp (100, 1.0f), right = ramp (100, -100.0f);
    scope.push (left.data(), right.data(), 100);

    std::vector<float> outLeft (256), outRight (256);
    // One push is enough for true, even though 256 - 100 = 156 of the frames are still initial
    // zeros.
    ASSERT_TRUE (scope.readLatest (outLeft.data(), outRight.data(), 256));
    for (int i = 0; i < 156; ++i)
        ASSERT_EQ (outLeft[(size_t) i], 0.0f) << i;
    for (int i = 0; i < 100; ++i)
    {
        ASSERT_EQ (outLeft[(size_t) (156 + i)], left[(size_t) i]) << i;
        ASSERT_EQ (outRight[(size_t) (156 + i)], right[(size_t) i]) << i;
    }
}

TEST (ScopeBuffer, CopiesAtMostItsSizeAcrossTheWrap)
{
    ScopeBuffer scope;
    // The size has to lie above 29000, or the second push has no frames, and below 40000, or the
    // checks run past the output.
    const auto total = ScopeBuffer::size + 1000;
    const auto pushed = ramp (total, 0.0f);
    // two pushes, the second one wrapping
    scope.push (pushed.data(), pushed.data(), 30000);
    scope.push (pushed.data() + 30000, pushed.data() + 30000, total - 30000);

    std::vector<float> left (40000, -1.0f), right (40000, -1.0f);
    ASSERT_TRUE (scope.readLatest (left.data(), right.data(), 40000));
    // The first 1000 of the size + 1000 frames were overwritten, so the oldest one left holds
    // 1000.
    for (int i = 0; i < ScopeBuffer::size; ++i)
        ASSERT_EQ (left[(size_t) i], (float) (1000 + i)) << i;
    EXPECT_EQ (left[(size_t) ScopeBuffer::size], -1.0f);
}

TEST (ScopeBuffer, MidIsTheMeanOfBothSides)
{
    ScopeBuffer scope;
    const auto left = ramp (8, 1.0f), right = ramp (8, 3.0f);
    scope.push (left.data(), right.data(), 8);

    juce::Array<float> outLeft, outRight, mid;
    EXPECT_TRUE (scope.readLatestWithMid (outLeft, outRight, mid, 4));
    ASSERT_EQ (mid.size(), 4);
    // The newest four frames are 5 to 8 on the left and 7 to 10 on the right, so mid runs from (5
    // + 7) * 0.5 = 6 to 9.
    for (int i = 0; i < 4; ++i)
        EXPECT_EQ (mid[i], (left[(size_t) (4 + i)] + right[(size_t) (4 + i)]) * 0.5f);
}

TEST (ScopeBuffer, KeepsOnlyPositiveSampleRates)
{
    ScopeBuffer scope;
    EXPECT_EQ (scope.getSampleRate(), 44100.0);
    scope.setSampleRate (96000.0);
    scope.setSampleRate (0.0);
    scope.setSampleRate (-1.0);
    EXPECT_EQ (scope.getSampleRate(), 96000.0);
}
