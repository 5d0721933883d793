/*
 * Places a frequency on a Mel, linear or log axis and works out the tilt of a bin's level. The
 * results depend on the arguments alone, and the position uses the same top frequency that callers
 * can ask for.
 */
#include "widgets/spectrum/SpectrumAxis.h"
#include "widgets/spectrum/SpectrumAxis.h"

#include <algorithm>
#include <cmath>

namespace
{
constexpr double highestFrequency = 20000.0;
constexpr int melScale = 1;
constexpr int linearScale = 2;

double mel (double frequency)
{
    return 2595.0 * std::log10 (1.0 + frequency / 700.0);
}
} // namespace

double spectrumTopFrequency (double sampleRate)
{
    // The outer maximum keeps the top above the bottom even at a tiny or zero rate, so the clamp's
    // bounds stay ordered and no scale divides by zero.
    return std::max (std::min (highestFrequency, sampleRate / 2.0), spectrumLowestFrequency + 1.0);
}

float spectrumAxisPosition (double frequency, double sampleRate, int scale)
{
    const auto top = spectrumTopFrequency (sampleRate);
    const auto f = std::clamp (frequency, spectrumLowestFrequency, top);

    double t;
    if (scale == melScale)
        t = (mel (f) - mel (spectrumLowestFrequency)) / (mel (top) - mel (spectrumLowestFrequency));
    else if (scale == linearScale)
        t = (f - spectrumLowestFrequency) / (top - spectrumLowestFrequency);
    else
        t = (std::log (f) - std::log (spectrumLowestFrequency)) / (std::log (top) - std::log (spectrumLowestFrequency));
    return (float) std::clamp (t, 0.0, 1.0);
}

float spectrumSlopeOffset (float slope, float frequency)
{
    if (std::abs (slope) < 1.0e-4f)
        return 0.0f;
    // Below 1 Hz counts as 1 Hz, so bin 0 gets a finite offset. Slope 3 adds 6 dB at 4000 Hz and
    // takes 3 dB off at 500 Hz.
    return slope * std::log2 (std::max (frequency, 1.0f) / 1000.0f);
}
