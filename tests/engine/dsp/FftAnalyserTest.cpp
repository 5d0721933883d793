/*
 * Tests a spectrum analyser that windows a frame of real samples and gives a level in dB for each
 * of size / 2 bins. setOrder() has to come first, since it sizes the window, the transform and the
 * level buffers, and measure() then reads one frame of that size. The tests go from the buffers
 * and the window to sines, silence and a comparison with JUCE's full-size transform.
 */
#include "engine/dsp/FftAnalyser.h"

#include <gtest/gtest.h>

TEST (FftAnalyser, ClampsTheOrderAndResetsEveryBin)
{
    struct Row
    {
        int requested, order, size;
    };
    // Orders are held between 10 and 14, and the size is 2 to that power: 9 and -5 give 1024, 20
    // gives 16384.
    const Row rows[] { { 9, 10, 1024 }, { 10, 10, 1024 }, { 11, 11, 2048 }, { 14, 14, 16384 }, { 20, 14, 16384 }, { -5, 10, 1024 } };

    for (const auto& row : rows)
    {
        SCOPED_TRACE ("order " + std::to_string (row.requested));
        FftAnalyser analyser;
        analyser.setOrder (row.requested);

        EXPECT_EQ (analyser.order, row.order);
        EXPECT_EQ (analyser.size, row.size);
        ASSERT_NE (analyser.fft, nullptr);
        // The transform has half as many points as the frame, because two real samples are packed
        // into each complex one.
        EXPECT_EQ (analyser.fft->getSize(), row.size / 2);
        EXPECT_EQ (analyser.window.size(), (size_t) row.size);
        EXPECT_EQ (analyser.packed.size(), (size_t) row.size / 2);
        EXPECT_EQ (analyser.level, std::vector<float> ((size_t) row.size / 2, -100.0f));
        EXPECT_EQ (analyser.fallingLevel, analyser.level);
        EXPECT_EQ (analyser.peakLevel, analyser.level);
        EXPECT_EQ (analyser.holdTime, std::vector<float> ((size_t) row.size / 2, 0.0f));
    }
}

// A mean of one makes up for what the window takes away, so a sine on a bin reads its own
// amplitude.
TEST (FftAnalyser, TheWindowIsASymmetricHannWithAMeanOfOne)
{
    FftAnalyser analyser;
    analyser.setOrder (10);
    const auto& w = analyser.window;

    double sum = 0.0;
    for (auto v : w)
        sum += v;
    EXPECT_NEAR (sum / 1024.0, 1.0, 1.0e-5);
    EXPECT_FLOAT_EQ (w[0], 0.0f);
    EXPECT_FLOAT_EQ (w[1023], 0.0f);
    // Mirror images in a window of 1024: 1023 - 100 = 923.
    EXPECT_FLOAT_EQ (w[100], w[923]);
    // The unscaled Hann sums to (N - 1) / 2, so its peak of 1 becomes 2 N / (N - 1).
    EXPECT_NEAR (std::max (w[511], w[512]), 2.0 * 1024.0 / 1023.0, 1.0e-4);
}

TEST (FftAnalyser, TheSameOrderKeepsTheBuffersAndANewOrderResetsThem)
{
    FftAnalyser analyser;
    analyser.setOrder (11);
    const auto* engine = analyser.fft.get();
    // Values that a reset would not leave, so that finding them again proves the buffers were
    // kept.
    analyser.level[7] = -3.0f;
    analyser.holdTime[7] = 0.5f;

    analyser.setOrder (11);
    EXPECT_EQ (analyser.fft.get(), engine);
    EXPECT_EQ (analyser.level[7], -3.0f);
    EXPECT_EQ (analyser.holdTime[7], 0.5f);

    // Bin 7 of 4096 points lies at half the frequency of bin 7 of 2048, so old levels would be
    // wrong there.
    analyser.setOrder (12);
    EXPECT_EQ (analyser.size, 4096);
    EXPECT_EQ (analyser.level[7], -100.0f);
    EXPECT_EQ (analyser.holdTime[7], 0.0f);
}

TEST (FftAnalyser, ASineOnABinReadsItsLevelThereAndLittleElsewhere)
{
    struct Row
    {
        int order, bin;
        float amplitude;
        float expectedDb;
    };
    // Hann: the neighbouring bins read half the amplitude (-6.02 dB).
    const Row rows[] {
        { 10, 64, 1.0f, 0.0f },
        { 11, 100, 0.5f, -6.0206f },
        { 12, 1000, 0.1f, -20.0f },
        { 14, 3000, 1.0f, 0.0f },
    };

    // For order 11 the sine makes 100 whole cycles in 2048 samples. At amplitude 0.5 bin 100 reads
    // -6.02 dB, bins 99 and 101 read -12.04, and bins 90 and 110 must lie below -66.02.
    for (const auto& row : rows)
    {
        SCOPED_TRACE ("order " + std::to_string (row.order) + ", bin " + std::to_string (row.bin));
        FftAnalyser analyser;
        analyser.setOrder (row.order);
        const int n = analyser.size;

        std::vector<float> sine ((size_t) n);
        for (int i = 0; i < n; ++i)
            sine[(size_t) i] = row.amplitude * (float) std::sin (juce::MathConstants<double>::twoPi * row.bin * i / n);
        analyser.measure (sine.data());

        const auto& level = analyser.level;
        EXPECT_NEAR (level[(size_t) row.bin], row.expectedDb, 0.05);
        EXPECT_NEAR (level[(size_t) row.bin - 1], row.expectedDb - 6.0206f, 0.1);
        EXPECT_NEAR (level[(size_t) row.bin + 1], row.expectedDb - 6.0206f, 0.1);
        EXPECT_LT (level[(size_t) row.bin + 10], row.expectedDb - 60.0f);
        EXPECT_LT (level[(size_t) row.bin - 10], row.expectedDb - 60.0f);
    }
}

TEST (FftAnalyser, SilenceReadsTheFloor)
{
    FftAnalyser analyser;
    analyser.setOrder (10);
    const std::vector<float> silence (1024, 0.0f);
    // Lifts one bin off the floor, so the test fails if measure() leaves old levels standing.
    analyser.level[3] = 0.0f;
    analyser.measure (silence.data());
    EXPECT_EQ (analyser.level, std::vector<float> (512, -100.0f));
}

TEST (FftAnalyser, EveryBinReadsWhatAFullSizeTransformOfTheRealFrameReads)
{
    for (const auto order : { 10, 13, 14 })
    {
        FftAnalyser analyser;
        analyser.setOrder (order);
        const auto size = analyser.size;

        // two sines, one between bins, over noise, and an offset
        juce::Random random (order);
        std::vector<float> samples ((size_t) size);
        for (int i = 0; i < size; ++i)
            samples[(size_t) i] = 0.1f + 0.5f * std::sin (0.31f * (float) i) + 0.01f * std::sin (2.9f * (float) i)
                                  + 0.001f * (random.nextFloat() - 0.5f);
        analyser.measure (samples.data());

        juce::dsp::FFT full (order);
        // JUCE's real transform works in place and needs room for twice the transform's size.
        std::vector<float> data (2 * (size_t) size, 0.0f);
        for (int i = 0; i < size; ++i)
            data[(size_t) i] = samples[(size_t) i] * analyser.window[(size_t) i];
        full.performFrequencyOnlyForwardTransform (data.data(), true);
        for (int k = 0; k < size / 2; ++k)
        {
            const auto amplitude = 2.0f * data[(size_t) k] / (float) size;
            // A bin of exactly zero has no finite logarithm, so it is given the floor directly.
            const auto expected = amplitude > 0.0f ? juce::jmax (FftAnalyser::floorDb, 20.0f * std::log10 (amplitude)) : FftAnalyser::floorDb;
            // Close to the floor, float rounding is large beside the level itself, so the
            // tolerance there widens from 0.01 to 0.5 dB.
            ASSERT_NEAR (analyser.level[(size_t) k], expected, expected > -80.0f ? 0.01f : 0.5f) << "order " << order << ", bin " << k;
        }
    }
}
