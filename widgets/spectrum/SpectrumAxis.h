#pragma once

// Where the spectrum draws a frequency and how it tilts a bin's level for display. Pure; any
// thread.

/** The bottom of the axis, in Hz. */
constexpr double spectrumLowestFrequency = 20.0;

/** The top of the axis at that rate: 20 kHz, or the Nyquist frequency when lower, at least 21 Hz. */
double spectrumTopFrequency (double sampleRate);

/** The place of a frequency across the axis, 0 at 20 Hz and 1 at the top; the frequency is held
    within them. Scale 1 is Mel, 2 Linear, any other value Log. */
float spectrumAxisPosition (double frequency, double sampleRate, int scale);

/** The display tilt in dB of a bin at that frequency: slope dB per octave turning about 1 kHz,
    0 when the slope is below 1e-4 either way. */
float spectrumSlopeOffset (float slope, float frequency);
