/*
 * Computes the transform in passes that read one pair of work arrays and write the other. The
 * constructor sizes the arrays and fills the twiddle table once; perform copies the input in, runs
 * one stage per power of two and copies the result out.
 */
#include "engine/dsp/ComplexFft.h"

#include <juce_core/juce_core.h>

#include <numbers>

namespace
{
/** One stage over n-point parts at stride s (n s the size): the part's first half plus its second
    half, and their difference turned by its twiddle, interleaved at stride s. */
void stage (int n, int s, const float* __restrict xr, const float* __restrict xi, float* __restrict yr, float* __restrict yi,
            const float* __restrict wr, const float* __restrict wi)
{
    const auto m = n / 2;
    // Only the first pass has stride 1, where results interleave one by one, so it loops over p.
    // Later passes loop over q, whose runs of s share one twiddle.
    if (s == 1)
    {
        for (int p = 0; p < m; ++p)
        {
            const auto ar = xr[p], ai = xi[p], br = xr[p + m], bi = xi[p + m];
            const auto dr = ar - br, di = ai - bi;
            yr[2 * p] = ar + br;
            yi[2 * p] = ai + bi;
            yr[2 * p + 1] = dr * wr[p] - di * wi[p];
            yi[2 * p + 1] = dr * wi[p] + di * wr[p];
        }
        return;
    }

    for (int p = 0; p < m; ++p)
    {
        // p * s stays below size / 2, so one table serves each pass: size 8 with n = 4 and s = 2
        // reads entries 0 and 2.
        const auto cr = wr[p * s], ci = wi[p * s];
        const auto* __restrict ar = xr + s * p;
        const auto* __restrict ai = xi + s * p;
        const auto* __restrict br = xr + s * (p + m);
        const auto* __restrict bi = xi + s * (p + m);
        auto* __restrict sumR = yr + s * 2 * p;
        auto* __restrict sumI = yi + s * 2 * p;
        auto* __restrict turnedR = sumR + s;
        auto* __restrict turnedI = sumI + s;
        for (int q = 0; q < s; ++q)
        {
            const auto dr = ar[q] - br[q], di = ai[q] - bi[q];
            sumR[q] = ar[q] + br[q];
            sumI[q] = ai[q] + bi[q];
            turnedR[q] = dr * cr - di * ci;
            turnedI[q] = dr * ci + di * cr;
        }
    }
}
} // namespace

ComplexFft::ComplexFft (int order)
    : size (1 << juce::jlimit (1, 20, order))
{
    const auto half = (size_t) size / 2;
    twiddleReal.resize (half);
    twiddleImaginary.resize (half);
    for (size_t k = 0; k < half; ++k)
    {
        const auto angle = -2.0 * std::numbers::pi * (double) k / (double) size;
        twiddleReal[k] = (float) std::cos (angle);
        twiddleImaginary[k] = (float) std::sin (angle);
    }
    for (auto* buffer : { &real, &imaginary, &otherReal, &otherImaginary })
        buffer->resize ((size_t) size);
}

void ComplexFft::perform (const std::complex<float>* input, std::complex<float>* output)
{
    // The input is copied whole before any output is written, which lets both be the same array.
    for (size_t j = 0; j < (size_t) size; ++j)
    {
        real[j] = input[j].real();
        imaginary[j] = input[j].imag();
    }

    auto *xr = real.data(), *xi = imaginary.data(), *yr = otherReal.data(), *yi = otherImaginary.data();
    for (int n = size, s = 1; n > 1; n /= 2, s *= 2)
    {
        stage (n, s, xr, xi, yr, yi, twiddleReal.data(), twiddleImaginary.data());
        // After the swap xr and xi hold the newest result, whether the number of stages is odd or
        // even.
        std::swap (xr, yr);
        std::swap (xi, yi);
    }

    for (size_t j = 0; j < (size_t) size; ++j)
        output[j] = { xr[j], xi[j] };
}
