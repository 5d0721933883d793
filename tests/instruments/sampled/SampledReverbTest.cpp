#include "instruments/sampled/SampledInstrument.h"

#include <gtest/gtest.h>

// The sampled instrument's reverb runs for reverbTailSeconds after the last voice and is then
// cleared: its tail must have fallen under -100 dBFS by then after any loud sound. The rows hold
// noise and the tones whose tails lasted longest in a sweep from 10 to 400 Hz.
namespace
{
enum class Shape { noise, sine, square };

/** Seconds from the end of two seconds of full-scale input until the output stays under -100 dBFS. */
double measuredTail (double rate, Shape shape, double hz)
{
    constexpr float floor = 1.0e-5f;
    juce::Reverb reverb;
    reverb.setSampleRate (rate);
    reverb.setParameters (SampledInstrument::reverbParameters (0.15f));

    const auto loud = (int) (2.0 * rate), total = (int) (5.0 * rate);
    juce::AudioBuffer<float> audio (2, total);
    audio.clear();
    juce::Random random (3);
    for (int i = 0; i < loud; ++i)
    {
        const auto cycles = hz * i / rate;
        for (int c = 0; c < 2; ++c)
            audio.setSample (c, i, shape == Shape::noise ? random.nextFloat() * 2.0f - 1.0f
                                 : shape == Shape::sine  ? (float) std::sin (juce::MathConstants<double>::twoPi * cycles)
                                                         : (std::fmod (cycles, 1.0) < 0.5 ? 1.0f : -1.0f));
    }
    reverb.processStereo (audio.getWritePointer (0), audio.getWritePointer (1), total);

    int last = loud;
    for (int i = loud; i < total; ++i)
        if (std::abs (audio.getSample (0, i)) > floor || std::abs (audio.getSample (1, i)) > floor)
            last = i;
    return (last + 1 - loud) / rate;
}
} // namespace

TEST (SampledReverb, TailFallsUnderTheFloorWithinItsMeasuredLength)
{
    struct Case { double rate; Shape shape; double hz; };
    constexpr Case cases[] {
        { 44100.0, Shape::noise, 0.0 }, { 48000.0, Shape::noise, 0.0 }, { 96000.0, Shape::noise, 0.0 },
        { 48000.0, Shape::sine, 54.0 }, { 48000.0, Shape::square, 80.68 }, { 96000.0, Shape::square, 80.68 },
    };

    double longest = 0.0;
    for (const auto& row : cases)
    {
        const auto tail = measuredTail (row.rate, row.shape, row.hz);
        EXPECT_LE (tail, SampledInstrument::reverbTailSeconds) << "shape " << (int) row.shape << " " << row.hz << " Hz at " << row.rate;
        longest = juce::jmax (longest, tail);
    }
    EXPECT_GT (longest, 0.9 * SampledInstrument::reverbTailSeconds) << "the length is the measurement, not a guess";
}
