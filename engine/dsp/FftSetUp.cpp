/*
 * Supplies the analysers' engine and window points.
 */
#include "engine/dsp/FftSetUp.h"

namespace fftsetup
{
bool changeOrder (int newOrder, int& order, int& size, std::unique_ptr<juce::dsp::FFT>& fft)
{
    newOrder = juce::jlimit (minOrder, maxOrder, newOrder);
    // Compared after clamping, so asking for 20 while 14 is in use rebuilds nothing.
    if (newOrder == order && fft != nullptr)
        return false;

    order = newOrder;
    size = 1 << order;
    fft = std::make_unique<juce::dsp::FFT> (order);
    return true;
}

// Gives 0 at i = 0 and 1 at half the period.
double hannAt (int i, int period) noexcept
{
    return 0.5 - 0.5 * std::cos (juce::MathConstants<double>::twoPi * i / period);
}
} // namespace fftsetup
