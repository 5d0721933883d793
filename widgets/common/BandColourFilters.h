#pragma once
#include "engine/dsp/BandSplitFilters.h"

#include <juce_graphics/juce_graphics.h>

// The band split that feeds band colouring in an audio widget's tick: the two low-pass filters,
// kept designed for the scope history's sample rate, and the colour of one sample. One per widget;
// message thread.
class BandColourFilters
{
public:
    struct Bands
    {
        float low, mid, high;
    };

    /** Designs the filters again (clearing their state) when the rate differs by more than 0.5 Hz
        from the one they were last designed for; the first call always designs them. Call it in
        every tick that colours by band, before the first sample. */
    void track (double sampleRate);

    /** Runs both filters on the sample: low below 250 Hz, high above 2500 Hz. */
    Bands split (float sample) noexcept;

    /** The sample's split, each band's magnitude as a fraction of their sum, through bandColour. */
    juce::Colour colourOf (float sample) noexcept;

    /** 0 until the first track. */
    double getPreparedRate() const noexcept { return preparedRate; }

private:
    BandSplitFilters filters;
    double preparedRate = 0.0;
    bool prepared = false;
};
