/*
 * Places a bin level on the colour scale by one of two linear formulas.
 */
#include "engine/dsp/ColourMapPosition.h"

#include <algorithm>

float colourMapPosition (const SpectrumHighlight& highlight, float value, float reference) noexcept
{
    // Widths below 1 dB count as 1, so the division never meets zero.
    const float position = highlight.mode == 1
                               ? 1.0f - (highlight.peak - value) / std::max (highlight.peakRange, 1.0f)
                               : (value - reference) / std::max (2.0f * highlight.averageWidth, 1.0f) + 0.5f;
    return std::clamp (position, 0.0f, 1.0f);
}
