#include "engine/dsp/SpectrogramAnalyser.h"

#include <gtest/gtest.h>

#include <cmath>
#include <numbers>
#include <numeric>

// The sharp analysis moves each bin's energy to its instantaneous frequency and weighs it by how
// far from the frame's centre it lies: a sine lands in the two rows around its frequency at any
// order and rate, and a click weighs less the further it lies from the centre.
namespace
{
constexpr int analyserRows = 300;

std::vector<float> sharpColumn (SpectrogramAnalyser& analyser, const std::vector<float>& samples, double rate)
{
    const SpectrogramAnalyser::Axis axis { analyserRows, SpectrogramAnalyser::Axis::topFor (rate), rate };
    std::vector<float> powers (analyserRows, 0.0f);
    analyser.measureSharp (samples.data(), axis, powers);
    return powers;
}
} // namespace

TEST (SpectrogramAnalyser, SharpPutsASinesEnergyIntoTheTwoRowsAroundItsFrequency)
{
    struct Row
    {
        int order;
        double rate, hertz;
    };
    const Row sines[] { { 10, 48000.0, 1000.0 }, { 11, 48000.0, 2500.0 }, { 12, 44100.0, 440.0 }, { 13, 48000.0, 5000.0 }, { 14, 96000.0, 12000.0 } };
    for (const auto& sine : sines)
    {
        SpectrogramAnalyser analyser;
        analyser.setOrder (sine.order);
        std::vector<float> samples ((size_t) analyser.getSize());
        for (size_t j = 0; j < samples.size(); ++j)
            samples[j] = 0.5f * (float) std::sin (2.0 * std::numbers::pi * sine.hertz * (double) j / sine.rate + 0.3);

        const auto powers = sharpColumn (analyser, samples, sine.rate);
        const auto top = SpectrogramAnalyser::Axis::topFor (sine.rate);
        const auto below = (int) std::floor (std::log (top / sine.hertz) * (analyserRows - 1) / std::log (top / 20.0));
        const auto total = std::accumulate (powers.begin(), powers.end(), 0.0);
        ASSERT_GT (total, 0.0) << sine.hertz << " Hz";
        EXPECT_GT ((powers[(size_t) below] + powers[(size_t) below + 1]) / total, 0.97)
            << sine.hertz << " Hz at order " << sine.order << " and " << sine.rate << " Hz";
    }
}

TEST (SpectrogramAnalyser, AClicksEnergyIsTheTapersAtItsPlaceWeighedByItsDistanceFromTheCentre)
{
    // A click at sample c has the same instantaneous frequency as every bin and lies c - centre
    // from the frame's centre: each bin in the axis keeps a quarter of the four tapers' squares
    // there, times exp (-(c - centre)^2 / 2 spread^2).
    const auto rate = 48000.0;
    SpectrogramAnalyser analyser;
    analyser.setOrder (12);
    const auto n = analyser.getSize();
    const auto centre = (n - 1) / 2.0;
    const auto spread = std::max (0.05 * n, rate / 60.0);
    const auto top = SpectrogramAnalyser::Axis::topFor (rate);
    int binsInAxis = 0;
    for (int b = 1; b < n / 2; ++b)
        binsInAxis += b * rate / n >= 20.0 && b * rate / n <= top ? 1 : 0;

    for (const auto click : { n / 2, n / 2 - n / 8, n / 2 + 3 * n / 8, n / 5 })
    {
        std::vector<float> samples ((size_t) n, 0.0f);
        samples[(size_t) click] = 1.0f;
        const auto powers = sharpColumn (analyser, samples, rate);
        const auto measured = std::accumulate (powers.begin(), powers.end(), 0.0);

        double tapers = 0.0;
        const auto scale = std::sqrt (2.0 / (n + 1)) * std::sqrt (0.375 * n);
        for (int k = 0; k < 4; ++k)
            tapers += std::pow (scale * std::sin ((click + 1) * (k + 1) * std::numbers::pi / (n + 1)), 2.0);
        const auto distance = click - centre;
        const auto expected = 0.25 * binsInAxis * tapers * std::exp (-distance * distance / (2.0 * spread * spread));
        EXPECT_NEAR (measured / expected, 1.0, 1.0e-3) << "a click at " << click << " of " << n;
    }
}
