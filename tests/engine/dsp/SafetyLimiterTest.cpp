/*
 * Sends synthetic stereo signals through a SafetyLimiter and checks what comes out: untouched
 * samples below the knee, nothing above full scale, one gain for both channels, recovery after a
 * loud passage, and the level curve by itself. limiterInput builds a signal and limit processes it
 * in place, so tests that compare against the input copy it first. The gain carries over from
 * block to block, which is why the table tests prepare a new limiter for each row.
 */
#include "engine/dsp/SafetyLimiter.h"

#include <gtest/gtest.h>

#include <functional>

namespace
{
constexpr double limiterRate = 48000.0;

/** One second of a stereo signal, the right channel at a fraction of the left. */
juce::AudioBuffer<float> limiterInput (const std::function<float (int)>& left, float rightFraction = 1.0f, int frames = 48000)
{
    juce::AudioBuffer<float> audio (2, frames);
    for (int i = 0; i < frames; ++i)
    {
        audio.setSample (0, i, left (i));
        // Calls left a second time for the same frame, so a source with state, such as the random
        // noise below, gives this channel values of its own rather than a scaled copy.
        audio.setSample (1, i, rightFraction * left (i));
    }
    return audio;
}

// 0.0123 cycles per sample, about 590 Hz at 48 kHz.
float sineAt (float amplitude, int i) { return amplitude * (float) std::sin (0.0123 * juce::MathConstants<double>::twoPi * i); }

/** Limits the audio in blocks of 512, as an instrument would. */
void limit (SafetyLimiter& limiter, juce::AudioBuffer<float>& audio)
{
    for (int start = 0; start < audio.getNumSamples(); start += 512)
    {
        // The pointers start at the current block and the limiter writes back through them. One
        // second is 93 blocks of 512 and a last one of 384.
        float* channels[] { audio.getWritePointer (0, start), audio.getWritePointer (1, start) };
        limiter.process (channels, 2, juce::jmin (512, audio.getNumSamples() - start));
    }
}
} // namespace

TEST (SafetyLimiter, LeavesEverySampleUnderTheKneeAsItIs)
{
    // A fixed seed, so the noise is the same on every run.
    juce::Random random (5);
    struct Case { const char* name; std::function<float (int)> left; };
    const Case cases[] {
        { "sine at -6 dBFS", [] (int i) { return sineAt (0.5f, i); } },
        { "sine just under -3 dBFS", [] (int i) { return sineAt (0.7079f, i); } },
        { "noise up to the knee", [&random] (int) { return SafetyLimiter::knee * (2.0f * random.nextFloat() - 1.0f); } },
        { "square at the knee", [] (int i) { return (i / 40) % 2 == 0 ? SafetyLimiter::knee : -SafetyLimiter::knee; } },
    };
    for (const auto& row : cases)
    {
        SafetyLimiter limiter;
        limiter.prepare (limiterRate);
        const auto input = limiterInput (row.left, 0.5f);
        auto output = input;
        limit (limiter, output);
        // Compared exactly, not within a tolerance: below the knee the gain must be 1, so that not
        // even rounding changes a sample.
        for (int c = 0; c < 2; ++c)
            for (int i = 0; i < input.getNumSamples(); ++i)
                ASSERT_EQ (output.getSample (c, i), input.getSample (c, i)) << row.name << ", channel " << c << ", frame " << i;
    }
}

TEST (SafetyLimiter, NeverLetsASampleBeyondFullScale)
{
    // loudestAtLeast keeps a limiter that simply turns everything down from passing.
    struct Case { const char* name; std::function<float (int)> left; float loudestAtLeast; };
    const Case cases[] {
        { "sine at -1 dBFS", [] (int i) { return sineAt (0.891f, i); }, 0.8f },
        { "sine at full scale", [] (int i) { return sineAt (1.0f, i); }, 0.85f },
        { "sine at 1.51", [] (int i) { return sineAt (1.51f, i); }, 0.9f },
        { "sine at +12 dBFS", [] (int i) { return sineAt (4.0f, i); }, 0.95f },
        { "one spike of 100", [] (int i) { return i == 1000 ? 100.0f : 0.0f; }, 0.99f },
        { "square at 3", [] (int i) { return (i / 40) % 2 == 0 ? 3.0f : -3.0f; }, 0.95f },
    };
    for (const auto& row : cases)
    {
        SafetyLimiter limiter;
        limiter.prepare (limiterRate);
        auto output = limiterInput (row.left);
        limit (limiter, output);
        // Covers every frame of both channels, so a single sample that slips past, such as the
        // spike at frame 1000, fails the test.
        const auto loudest = output.getMagnitude (0, output.getNumSamples());
        EXPECT_LE (loudest, 1.0f) << row.name;
        EXPECT_GE (loudest, row.loudestAtLeast) << row.name << ": loud stays loud";
    }
}

TEST (SafetyLimiter, ChannelsShareOneGain)
{
    SafetyLimiter limiter;
    limiter.prepare (limiterRate);
    // The right channel peaks at 0.5, under the knee, and alone would pass unchanged. It must be
    // turned down with the left, or the stereo balance would shift whenever one side is loud.
    auto output = limiterInput ([] (int i) { return sineAt (2.0f, i); }, 0.25f);
    limit (limiter, output);
    for (int i = 0; i < output.getNumSamples(); ++i)
        ASSERT_NEAR (output.getSample (1, i), 0.25f * output.getSample (0, i), 1.0e-6f) << "frame " << i;
}

TEST (SafetyLimiter, GivesBackFullGainAfterALoudPassage)
{
    // A loud second, then a quiet one: within a few release times the quiet one passes untouched.
    SafetyLimiter limiter;
    // The same limiter takes both passages, so the quiet one begins with the gain the loud one
    // left.
    limiter.prepare (limiterRate);
    auto loud = limiterInput ([] (int i) { return sineAt (2.0f, i); });
    limit (limiter, loud);
    const auto input = limiterInput ([] (int i) { return sineAt (0.5f, i); });
    auto output = input;
    limit (limiter, output);

    // From two release times on, samples must match exactly, so the gain has to arrive at 1 and
    // not just come near it.
    const auto recovered = (int) (2.0 * SafetyLimiter::releaseSeconds * limiterRate);
    // Frame 12 is well away from a zero of the sine (about 0.4), so a lowered gain shows there.
    EXPECT_LT (std::abs (output.getSample (0, 12)), std::abs (input.getSample (0, 12))) << "still held down at first";
    for (int i = recovered; i < input.getNumSamples(); ++i)
        ASSERT_EQ (output.getSample (0, i), input.getSample (0, i)) << "frame " << i;
}

TEST (SafetyLimiter, CurveIsTheIdentityUpToTheKneeThenBendsSmoothlyUnderOne)
{
    struct Case { float peak; float lowest, highest; };
    // Just above the knee the level may lose at most 0.00001 of an extra 0.001, so the curve
    // leaves the knee with a slope of nearly 1 and has no corner.
    constexpr Case cases[] {
        { 0.0f, 0.0f, 0.0f }, { 0.5f, 0.5f, 0.5f }, { SafetyLimiter::knee, SafetyLimiter::knee, SafetyLimiter::knee },
        { SafetyLimiter::knee + 0.001f, SafetyLimiter::knee + 0.00099f, SafetyLimiter::knee + 0.001f },
        { 1.0f, 0.85f, 0.86f }, { 1.51f, 0.91f, 0.93f }, { 10.0f, 0.99f, 1.0f }, { 1.0e6f, 0.999f, 1.0f },
    };
    for (const auto& row : cases)
    {
        EXPECT_GE (SafetyLimiter::limitedLevel (row.peak), row.lowest) << "peak " << row.peak;
        EXPECT_LE (SafetyLimiter::limitedLevel (row.peak), row.highest) << "peak " << row.peak;
    }

    // Louder input must never come out quieter; equal neighbours are allowed, as the curve
    // flattens towards 1.
    for (auto peak = 0.0f; peak < 20.0f; peak += 0.01f)
        ASSERT_LE (SafetyLimiter::limitedLevel (peak), SafetyLimiter::limitedLevel (peak + 0.01f)) << "rises at " << peak;
}
