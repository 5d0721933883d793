#pragma once
#include <complex>
#include <vector>

// A forward complex FFT of a power-of-two size, unscaled, as juce::dsp::FFT::perform computes it:
// radix-2 Stockham stages over separate real and imaginary arrays, which need no bit reversal and
// whose inner loops run several butterflies at a time. The spectrogram's sharp analysis runs six
// of these a tick, where they cost about half of JUCE's portable transform. Owned by one analyser;
// not for two threads at once (it keeps its work arrays).
class ComplexFft
{
public:
    /** A transform of 2^order points, order 1..20. */
    explicit ComplexFft (int order);

    int getSize() const noexcept { return size; }

    /** The size's input points into its output bins; input and output may be the same array. */
    void perform (const std::complex<float>* input, std::complex<float>* output);

private:
    int size;
    std::vector<float> twiddleReal, twiddleImaginary;   // exp (-2 pi i k / size), k < size / 2
    std::vector<float> real, imaginary, otherReal, otherImaginary;
};
