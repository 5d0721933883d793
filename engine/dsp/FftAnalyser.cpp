#include "engine/dsp/FftAnalyser.h"
#include "engine/dsp/FftSetUp.h"

void FftAnalyser::setOrder (int newOrder)
{
    if (! fftsetup::changeOrder (newOrder, order, size, fft))
        return;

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
    fftData.assign (2 * (size_t) size, 0.0f);
    level.assign (bins, floorDb);
    fallingLevel.assign (bins, floorDb);
    peakLevel.assign (bins, floorDb);
    holdTime.assign (bins, 0.0f);
}

void FftAnalyser::measure (const float* samples) noexcept
{
    std::fill (fftData.begin(), fftData.end(), 0.0f);
    juce::FloatVectorOperations::multiply (fftData.data(), samples, window.data(), size);
    fft->performFrequencyOnlyForwardTransform (fftData.data(), true);

    for (size_t k = 0; k < level.size(); ++k)
    {
        const float amplitude = 2.0f * fftData[k] / (float) size;
        level[k] = amplitude > 0.0f ? juce::jmax (floorDb, 20.0f * std::log10 (amplitude)) : floorDb;
    }
}
