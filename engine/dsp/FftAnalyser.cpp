#include "engine/dsp/FftAnalyser.h"
#include "engine/dsp/FftSetUp.h"

void FftAnalyser::setOrder (int newOrder)
{
    if (! fftsetup::changeOrder (newOrder, order, size, fft))
        return;
    fft = std::make_unique<juce::dsp::FFT> (order - 1);

    // A symmetric Hann window scaled to a mean of 1, so that a full-scale sine reads 0 dB.
    window.resize ((size_t) size);
    double sum = 0.0;
    for (int i = 0; i < size; ++i)
    {
        window[(size_t) i] = (float) fftsetup::hannAt (i, size - 1);
        sum += window[(size_t) i];
    }
    for (auto& w : window)
        w = (float) (w * size / sum);

    const auto bins = (size_t) size / 2;
    packed.assign (bins, {});
    halves.assign (bins, {});
    twiddles.resize (bins);
    for (size_t k = 0; k < bins; ++k)
        twiddles[k] = std::polar (1.0, -2.0 * juce::MathConstants<double>::pi * (double) k / size);
    level.assign (bins, floorDb);
    fallingLevel.assign (bins, floorDb);
    peakLevel.assign (bins, floorDb);
    holdTime.assign (bins, 0.0f);
}

void FftAnalyser::measure (const float* samples) noexcept
{
    // the windowed frame as size / 2 complex points, even samples real and odd ones imaginary,
    // transformed at half the size (half the work of a real frame through a full-size transform);
    // each bin is then made from the two halves' spectra, which the transform holds mirrored
    const auto half = packed.size();
    for (size_t n = 0; n < half; ++n)
        packed[n] = { samples[2 * n] * window[2 * n], samples[2 * n + 1] * window[2 * n + 1] };
    fft->perform (packed.data(), halves.data(), false);

    for (size_t k = 0; k < half; ++k)
    {
        const auto a = halves[k], b = std::conj (halves[(half - k) % half]);
        const auto evens = (a + b) * 0.5f, odds = (a - b) * juce::dsp::Complex<float> (0.0f, -0.5f);
        const auto bin = evens + twiddles[k] * odds;
        const float amplitude = 2.0f * std::sqrt (bin.real() * bin.real() + bin.imag() * bin.imag()) / (float) size;
        level[k] = amplitude > 0.0f ? juce::jmax (floorDb, 20.0f * std::log10 (amplitude)) : floorDb;
    }
}
