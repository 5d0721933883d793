/*
 * Splits a sample with two running low-pass filters and turns the band magnitudes into a colour;
 * track must come first, and each split advances both filters, so samples go in once and in order.
 */
#include "widgets/common/BandColourFilters.h"
#include "widgets/common/BandColour.h"

void BandColourFilters::track (double sampleRate)
{
    if (! prepared || std::abs (sampleRate - preparedRate) > 0.5)
    {
        filters.prepare (sampleRate);
        preparedRate = sampleRate;
        prepared = true;
    }
}

BandColourFilters::Bands BandColourFilters::split (float sample) noexcept
{
    // both filters see the same input; the bands are their differences, taken in float
    const auto below250 = (float) filters.sections[0].process ((double) sample);
    const auto below2500 = (float) filters.sections[1].process ((double) sample);
    // The three bands add up to the sample again, apart from float rounding.
    return { below250, below2500 - below250, sample - below2500 };
}

juce::Colour BandColourFilters::colourOf (float sample) noexcept
{
    const auto bands = split (sample);
    const auto low = std::abs (bands.low), mid = std::abs (bands.mid), high = std::abs (bands.high);
    const auto sum = low + mid + high + 1.0e-9f;
    return bandColour (low / sum, mid / sum, high / sum);
}
