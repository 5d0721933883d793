#include "engine/dsp/ComplexFft.h"

#include <juce_dsp/juce_dsp.h>

#include <gtest/gtest.h>

#include <numbers>

// The transform gives the bins of the discrete Fourier transform (a sum over the points, computed
// here in double) for every size, in place or not, and JUCE's bins at the spectrogram's largest.
namespace
{
std::vector<std::complex<float>> noise (int size, int seed)
{
    juce::Random random (seed);
    std::vector<std::complex<float>> points ((size_t) size);
    for (auto& point : points)
        point = { random.nextFloat() * 2.0f - 1.0f, random.nextFloat() * 2.0f - 1.0f };
    return points;
}

/** The largest difference from the reference over the largest reference bin. */
double relativeError (const std::vector<std::complex<float>>& bins, const std::vector<std::complex<double>>& reference)
{
    double largest = 0.0, error = 0.0;
    for (size_t k = 0; k < bins.size(); ++k)
    {
        largest = std::max (largest, std::abs (reference[k]));
        error = std::max (error, std::abs (std::complex<double> (bins[k]) - reference[k]));
    }
    return error / largest;
}
} // namespace

TEST (ComplexFft, GivesTheBinsOfTheSumOverThePointsAtEverySize)
{
    for (int order = 1; order <= 10; ++order)
    {
        ComplexFft fft (order);
        const auto n = fft.getSize();
        ASSERT_EQ (n, 1 << order);
        const auto points = noise (n, order);

        std::vector<std::complex<double>> reference ((size_t) n);
        for (int k = 0; k < n; ++k)
            for (int j = 0; j < n; ++j)
                reference[(size_t) k] += std::complex<double> (points[(size_t) j]) * std::polar (1.0, -2.0 * std::numbers::pi * k * j / n);

        std::vector<std::complex<float>> bins ((size_t) n);
        fft.perform (points.data(), bins.data());
        EXPECT_LT (relativeError (bins, reference), 1.0e-5) << "order " << order;

        auto inPlace = points;
        fft.perform (inPlace.data(), inPlace.data());
        EXPECT_EQ (inPlace, bins) << "in place, order " << order;
    }
}

TEST (ComplexFft, AgreesWithJucesTransformAtTheLargestOrder)
{
    constexpr int order = 14;
    ComplexFft fft (order);
    juce::dsp::FFT juceFft (order);
    const auto points = noise (1 << order, 7);
    std::vector<std::complex<float>> ours (points.size()), juces (points.size());
    fft.perform (points.data(), ours.data());
    juceFft.perform (points.data(), juces.data(), false);

    std::vector<std::complex<double>> reference (juces.begin(), juces.end());
    EXPECT_LT (relativeError (ours, reference), 1.0e-5);
}
