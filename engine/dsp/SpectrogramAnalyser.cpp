#include "engine/dsp/SpectrogramAnalyser.h"

#include <complex>
#include <numbers>

namespace
{
constexpr double lowestFrequency = 20.0;
constexpr double highestFrequency = 20000.0;
constexpr double lowestTop = 40.0;   // the axis keeps at least an octave

/** Real forward transform in place; the complex bins come out interleaved. */
void transform (juce::dsp::FFT& fft, std::vector<float>& data)
{
    fft.performRealOnlyForwardTransform (data.data(), true);
}

std::complex<float> binOf (const std::vector<float>& data, int bin)
{
    return { data[(size_t) (2 * bin)], data[(size_t) (2 * bin + 1)] };
}
} // namespace

double SpectrogramAnalyser::Axis::topFor (double sampleRate)
{
    return std::max (std::min (highestFrequency, sampleRate / 2.0), lowestTop);
}

double SpectrogramAnalyser::Axis::frequencyOf (double row) const
{
    const auto last = (double) std::max (rows - 1, 1);
    return topFrequency * std::pow (lowestFrequency / topFrequency, std::clamp (row / last, 0.0, 1.0));
}

//==============================================================================
void SpectrogramAnalyser::setOrder (int newOrder)
{
    newOrder = juce::jlimit (minOrder, maxOrder, newOrder);
    if (newOrder == order && fft != nullptr)
        return;

    order = newOrder;
    size = 1 << order;
    fft = std::make_unique<juce::dsp::FFT> (order);

    const auto n = (size_t) size;
    hann.resize (n);
    for (size_t j = 0; j < n; ++j)
        hann[j] = (float) (0.5 - 0.5 * std::cos (2.0 * std::numbers::pi * (double) j / (double) size));

    // Sine tapers scaled to the Hann window's energy, 3N/8, with their derivatives and their
    // time-ramped forms about the frame's centre.
    const auto scale = std::sqrt (2.0 / (size + 1)) * std::sqrt (0.375 * size);
    const auto centre = (size - 1) / 2.0;
    for (size_t k = 0; k < tapers.size(); ++k)
    {
        const auto a = (double) (k + 1) * std::numbers::pi / (size + 1);
        auto& taper = tapers[k];
        taper.shape.resize (n);
        taper.derivative.resize (n);
        taper.timeRamped.resize (n);
        for (size_t j = 0; j < n; ++j)
        {
            const auto phase = (double) (j + 1) * a;
            const auto h = scale * std::sin (phase);
            taper.shape[j] = (float) h;
            taper.derivative[j] = (float) (scale * a * std::cos (phase));
            taper.timeRamped[j] = (float) (((double) j - centre) * h);
        }
    }

    for (auto& buffer : work)
        buffer.assign (2 * n, 0.0f);
}

//==============================================================================
void SpectrogramAnalyser::measureClassic (const float* samples, const Axis& axis, std::vector<float>& powers)
{
    auto& data = work[0];
    std::fill (data.begin(), data.end(), 0.0f);
    juce::FloatVectorOperations::multiply (data.data(), samples, hann.data(), size);
    transform (*fft, data);

    const auto bins = size / 2;
    binPowers.resize ((size_t) bins);
    for (int b = 0; b < bins; ++b)
        binPowers[(size_t) b] = std::norm (binOf (data, b));

    // Each row takes the loudest bin between its half-pixel edges; a row narrower than a bin
    // interpolates at its own frequency.
    const auto binsPerHertz = size / axis.sampleRate;
    const auto binAt = [&] (double row)
    {
        return juce::jlimit (1, bins - 1, (int) std::floor (axis.frequencyOf (row) * binsPerHertz));
    };
    for (int i = 0; i < axis.rows; ++i)
    {
        const auto high = binAt (i - 0.5);
        const auto low = binAt (i + 0.5);
        auto& power = powers[(size_t) i];
        if (high > low)
        {
            power = *std::max_element (binPowers.begin() + low, binPowers.begin() + high + 1);
        }
        else
        {
            const auto position = axis.frequencyOf (i) * binsPerHertz;
            const auto b = juce::jlimit (1, bins - 2, (int) position);
            const auto u = (float) (position - b);
            power = (1.0f - u) * binPowers[(size_t) b] + u * binPowers[(size_t) b + 1];
        }
    }
}

void SpectrogramAnalyser::measureSharp (const float* samples, const Axis& axis, std::vector<float>& powers)
{
    const auto n = size;
    const auto bins = n / 2;
    const auto spread = std::max (0.05 * n, axis.sampleRate / 60.0);   // in samples
    const auto floor = std::pow (std::pow (10.0, -3.9) / (2.0 / n), 2.0);   // about -78 dB
    const auto hertzPerRadian = axis.sampleRate / (2.0 * std::numbers::pi);
    const auto last = (double) std::max (axis.rows - 1, 1);
    const auto rowsPerLog = last / std::log (axis.topFrequency / lowestFrequency);

    for (const auto& taper : tapers)
    {
        const std::array<const std::vector<float>*, 3> shapes { &taper.shape, &taper.derivative, &taper.timeRamped };
        for (size_t w = 0; w < work.size(); ++w)
        {
            std::fill (work[w].begin() + n, work[w].end(), 0.0f);
            juce::FloatVectorOperations::multiply (work[w].data(), samples, shapes[w]->data(), n);
            transform (*fft, work[w]);
        }

        for (int b = 1; b < bins; ++b)
        {
            const auto h = binOf (work[0], b);
            const auto power = (double) std::norm (h);
            if (power < floor)
                continue;

            // the bin's energy moves to its instantaneous frequency, weighted by how far from the
            // frame's centre it lies in time
            const auto conjugate = std::conj (h);
            const auto frequency = b * axis.sampleRate / n - hertzPerRadian * (double) (binOf (work[1], b) * conjugate).imag() / power;
            const auto time = (double) (binOf (work[2], b) * conjugate).real() / power;
            if (frequency < lowestFrequency || frequency > axis.topFrequency)
                continue;
            const auto energy = std::exp (-time * time / (2.0 * spread * spread)) * power;

            const auto row = std::log (axis.topFrequency / frequency) * rowsPerLog;
            const auto j = (int) std::floor (row);
            const auto u = row - j;
            if (juce::isPositiveAndBelow (j, axis.rows))
                powers[(size_t) j] += (float) ((1.0 - u) * energy);
            if (juce::isPositiveAndBelow (j + 1, axis.rows))
                powers[(size_t) j + 1] += (float) (u * energy);
        }
    }

    for (auto& power : powers)
        power *= 0.25f;
}
