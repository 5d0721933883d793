#pragma once
#include "engine/dsp/ComplexFft.h"
#include "engine/dsp/FftSetUp.h"

#include <juce_dsp/juce_dsp.h>

#include <array>
#include <complex>
#include <vector>

// The spectrogram's analysis: one FFT order with its Hann window and four sine tapers, and the
// power of each frequency row of a column, either as the Hann spectrum's peak over the row
// ("Classic") or with every bin's energy moved to its reassigned frequency ("Sharp"). Rows run
// from fmax (row 0) down to 20 Hz (the last row) on a log axis. Owned by the spectrogram widget;
// message thread.
class SpectrogramAnalyser
{
public:
    static constexpr int minOrder = fftsetup::minOrder;
    static constexpr int maxOrder = fftsetup::maxOrder;

    /** Where the rows run: rows, the top frequency and the rate. */
    struct Axis
    {
        int rows;
        double topFrequency;
        double sampleRate;

        /** The top: 20 kHz or the Nyquist frequency, at least 40 Hz. */
        static double topFor (double sampleRate);

        /** Row i's frequency, i running fractionally; held within the axis. */
        double frequencyOf (double row) const;
    };

    /** Clamps the order to 10..14 and, unless it is the order in use, makes the FFT, the window,
        the tapers and the work buffers for it. */
    void setOrder (int order);

    /** -1 until the first setOrder. */
    int getOrder() const noexcept { return order; }
    int getSize() const noexcept { return size; }
    bool isReady() const noexcept { return fft != nullptr; }

    /** Each row's power from `getSize()` samples, into powers: one entry per row, which the
        caller sizes and zeroes. */
    void measureClassic (const float* samples, const Axis& axis, std::vector<float>& powers);
    void measureSharp (const float* samples, const Axis& axis, std::vector<float>& powers);

private:
    struct Taper
    {
        std::vector<float> shape, derivative, timeRamped;
    };

    int order = -1;
    int size = 0;
    std::unique_ptr<juce::dsp::FFT> fft;              // Classic's real transform
    std::unique_ptr<ComplexFft> complexFft;           // Sharp's pairs of real signals
    std::vector<float> hann;
    std::array<Taper, 4> tapers;
    std::array<std::vector<float>, 3> work;   // 2 x size floats each: complex bins
    std::vector<std::complex<float>> pair;    // two real signals as one complex one
    std::vector<float> binPowers;

    JUCE_LEAK_DETECTOR (SpectrogramAnalyser)
};
