#pragma once

// The spectrum widget's bin highlighting: how a bin level maps onto a colour map position.
// Owned and read by the spectrum widget on the message thread.
struct SpectrumHighlight
{
    int mode = 0;              // 0 none, 1 relative to the peak, 2 relative to a per-bin reference
    float peakRange = 45.0f;   // dB below the peak that map onto 0..1 in mode 1
    float averageWidth = 10.0f; // dB on each side of the reference that map onto 0..1 in mode 2
    float peak = -100.0f;      // the decaying peak in dB, kept by the owner
};

/** The position in 0..1 on the colour map for a bin level (dB) and its reference level (dB). */
float colourMapPosition (const SpectrumHighlight& highlight, float value, float reference) noexcept;
