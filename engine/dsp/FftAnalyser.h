#pragma once
#include "engine/dsp/FftSetUp.h"

#include <juce_dsp/juce_dsp.h>

// The spectrum widget's FFT: size, window, work buffer and per-bin levels in dB. Owned by the
// spectrum widget and used in its tick on the message thread.
struct FftAnalyser
{
    static constexpr int minOrder = fftsetup::minOrder;
    static constexpr int maxOrder = fftsetup::maxOrder;
    static constexpr float floorDb = -100.0f;

    /** Sets the FFT size to 2^order (order clamped to 10..14); rebuilds the engine, the window and
        the buffers and resets every bin to -100 dB, unless the order is unchanged. */
    void setOrder (int newOrder);

    /** Windows the first `size` samples, transforms them and sets `level` of every bin, in dB
        relative to a full-scale sine and floored at -100. */
    void measure (const float* samples) noexcept;

    int order = 0;
    int size = 0;
    float fallRate = 2.4f;       // dB per sixtieth of a second
    float peakFallRate = 1.008f; // the owner keeps it at 0.42 x fallRate
    std::unique_ptr<juce::dsp::FFT> fft;   // of size / 2 points: the real frame goes in packed as complex points
    std::vector<float> window;  // size entries, mean 1
    std::vector<juce::dsp::Complex<float>> packed, halves, twiddles;   // size / 2 entries each
    std::vector<float> level, fallingLevel, peakLevel; // size / 2 bins each, dB
    std::vector<float> holdTime;                       // size / 2 bins, seconds of peak hold left
};
