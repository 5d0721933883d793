/*
 * Cubes the band levels, turns them into shares of their sum and mixes these into a colour scaled
 * to full brightness.
 */
#include "widgets/common/BandColour.h"

juce::Colour bandColour (float low, float mid, float high)
{
    // cubing lets the dominant band take most of the weight
    auto l = low * low * low;
    auto m = mid * mid * mid;
    auto h = high * high * high;
    const auto sum = l + m + h + 1.0e-9f;
    l /= sum;
    m /= sum;
    h /= sum;

    auto red = l + 0.15f * m + 0.1f * h;
    auto green = 0.1f * l + m + 0.35f * h;
    auto blue = 0.08f * l + 0.2f * m + h;

    const auto brightest = juce::jmax (red, green, blue);
    // With all bands at 0 this is skipped, so black comes out undivided.
    if (brightest > 1.0e-6f)
    {
        red /= brightest;
        green /= brightest;
        blue /= brightest;
    }
    return juce::Colour::fromFloatRGBA (red, green, blue, 1.0f);
}
