#include "engine/dsp/SpectrogramAnalyser.h"
#include "engine/dsp/FftSetUp.h"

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

/** Bin b of two real signals transformed together as the real and imaginary parts of one complex
    signal (its n bins interleaved in data): each real signal's spectrum is the even and the odd
    part of the joint one. */
std::pair<std::complex<float>, std::complex<float>> binsOfPair (const std::vector<float>& data, int n, int bin)
{
    const auto z = binOf (data, bin), mirror = std::conj (binOf (data, (n - bin) % n));
    const auto sum = 0.5f * (z + mirror), difference = 0.5f * (z - mirror);
    return { sum, { difference.imag(), -difference.real() } };   // -i x difference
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
    if (! fftsetup::changeOrder (newOrder, order, size, fft))
        return;

    complexFft = std::make_unique<ComplexFft> (order);

    const auto n = (size_t) size;
    hann.resize (n);
    for (size_t j = 0; j < n; ++j)
        hann[j] = (float) fftsetup::hannAt ((int) j, size);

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
    pair.assign (n, {});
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
    // The per-bin work runs in float: a row is a few hundred pixels and a level a third of a dB
    // per colour step, far above float's rounding, and it halves the cost of exp and log.
    const auto n = size;
    const auto bins = n / 2;
    const auto spread = (float) std::max (0.05 * n, axis.sampleRate / 60.0);   // in samples
    const auto floor = (float) std::pow (std::pow (10.0, -3.9) / (2.0 / n), 2.0);   // about -78 dB
    const auto hertzPerBin = (float) (axis.sampleRate / n);
    const auto hertzPerRadian = (float) (axis.sampleRate / (2.0 * std::numbers::pi));
    const auto lowest = (float) lowestFrequency, top = (float) axis.topFrequency;
    const auto last = (double) std::max (axis.rows - 1, 1);
    const auto rowsPerLog = (float) (last / std::log (axis.topFrequency / lowestFrequency));
    const auto rowOfTop = std::log (top) * rowsPerLog;
    const auto timeWeight = -1.0f / (2.0f * spread * spread);

    // A bin of one taper's spectrum (h), of its derivative's (d) and of its time-ramped form's
    // (t): the bin's energy moves to its instantaneous frequency, weighted by how far from the
    // frame's centre it lies in time.
    const auto addReassigned = [&] (int b, std::complex<float> h, std::complex<float> d, std::complex<float> t)
    {
        const auto power = h.real() * h.real() + h.imag() * h.imag();
        if (power < floor)
            return;

        // Im (d conj h) and Re (t conj h), written out so that no complex product checks for NaN
        const auto inverse = 1.0f / power;
        const auto turn = (d.imag() * h.real() - d.real() * h.imag()) * inverse;
        const auto frequency = (float) b * hertzPerBin - hertzPerRadian * turn;
        if (! (frequency >= lowest && frequency <= top))
            return;
        const auto time = (t.real() * h.real() + t.imag() * h.imag()) * inverse;
        const auto energy = std::exp (time * time * timeWeight) * power;

        const auto row = rowOfTop - std::log (frequency) * rowsPerLog;
        const auto j = (int) std::floor (row);
        const auto u = row - (float) j;
        if (juce::isPositiveAndBelow (j, axis.rows))
            powers[(size_t) j] += (1.0f - u) * energy;
        if (juce::isPositiveAndBelow (j + 1, axis.rows))
            powers[(size_t) j + 1] += u * energy;
    };

    // Two tapers at a time in three complex transforms, each of two real signals (a real
    // transform costs a complex one here): the first taper with its derivative, the second with
    // its derivative, and both time-ramped forms.
    const auto transformPair = [&] (const std::vector<float>& real, const std::vector<float>& imaginary, std::vector<float>& spectrum)
    {
        for (size_t j = 0; j < (size_t) n; ++j)
            pair[j] = { samples[j] * real[j], samples[j] * imaginary[j] };
        complexFft->perform (pair.data(), reinterpret_cast<std::complex<float>*> (spectrum.data()));
    };
    static_assert (std::tuple_size_v<decltype (tapers)> % 2 == 0);
    for (size_t k = 0; k < tapers.size(); k += 2)
    {
        const auto& first = tapers[k];
        const auto& second = tapers[k + 1];
        transformPair (first.shape, first.derivative, work[0]);
        transformPair (second.shape, second.derivative, work[1]);
        transformPair (first.timeRamped, second.timeRamped, work[2]);

        for (int b = 1; b < bins; ++b)
        {
            const auto [firstShape, firstDerivative] = binsOfPair (work[0], n, b);
            const auto [secondShape, secondDerivative] = binsOfPair (work[1], n, b);
            const auto [firstRamped, secondRamped] = binsOfPair (work[2], n, b);
            addReassigned (b, firstShape, firstDerivative, firstRamped);
            addReassigned (b, secondShape, secondDerivative, secondRamped);
        }
    }

    for (auto& power : powers)
        power *= 0.25f;
}
