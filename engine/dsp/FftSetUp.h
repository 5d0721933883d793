#pragma once
#include <juce_dsp/juce_dsp.h>

#include <memory>

// What the spectrum's and the spectrogram's analysers share in making an FFT: the orders they
// offer, the engine made again only for a new order, and the Hann window's shape. Used by their
// owners on the message thread.
namespace fftsetup
{
inline constexpr int minOrder = 10;
inline constexpr int maxOrder = 14;

/** Clamps the order to minOrder..maxOrder and, unless it is the order in use with an engine made,
    sets order, size (2^order) and a new engine and returns true. */
bool changeOrder (int newOrder, int& order, int& size, std::unique_ptr<juce::dsp::FFT>& fft);

/** Point i of a Hann window whose cosine has the given period in samples: size - 1 for the
    symmetric window, size for the periodic one. */
double hannAt (int i, int period) noexcept;
} // namespace fftsetup
