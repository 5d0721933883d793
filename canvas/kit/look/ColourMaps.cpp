/*
 * Turns a position from 0 to 1 into a colour, either from a table of fixed stops or by blending
 * theme colours. colourMapColour clamps the position once and picks the map; a table map then goes
 * through colourOn, which supplies the array's length, to gradientColourAt, which blends the two
 * stops around the position. The Accent map asks theme() at each call and keeps no colour of its
 * own.
 */
#include "canvas/kit/look/ColourMaps.h"
#include "canvas/kit/look/Theme.h"

namespace
{
constexpr ColourStop magmaStops[] = {
    { 0.0f, 0x00, 0x00, 0x04 }, { 0.25f, 0x50, 0x12, 0x7B }, { 0.5f, 0xB6, 0x36, 0x79 }, { 0.75f, 0xFC, 0x89, 0x61 }, { 1.0f, 0xFC, 0xFD, 0xBF },
};
constexpr ColourStop viridisStops[] = {
    { 0.0f, 0x44, 0x01, 0x54 }, { 0.25f, 0x3B, 0x52, 0x8B }, { 0.5f, 0x21, 0x91, 0x8C }, { 0.75f, 0x5E, 0xC9, 0x62 }, { 1.0f, 0xFD, 0xE7, 0x25 },
};
constexpr ColourStop iceStops[] = {
    { 0.0f, 0x00, 0x00, 0x00 }, { 0.4f, 0x0C, 0x28, 0x6E }, { 0.7f, 0x20, 0x8C, 0xDC }, { 1.0f, 0xE0, 0xF8, 0xFF },
};
constexpr ColourStop neonStops[] = {
    { 0.0f, 0x26, 0x08, 0x4C }, { 0.3f, 0x80, 0x1C, 0xA8 }, { 0.55f, 0xDB, 0x30, 0x98 }, { 0.8f, 0xF9, 0x3C, 0x48 }, { 1.0f, 0xFF, 0x8E, 0x3A },
};

juce::Colour colourOf (const ColourStop& stop)
{
    return juce::Colour (stop.red, stop.green, stop.blue);
}

float clampedPosition (float t)
{
    // NaN compares false with both limits, so jlimit would pass it on; it becomes 0, the bottom of
    // the map.
    return std::isnan (t) ? 0.0f : juce::jlimit (0.0f, 1.0f, t);
}

template <size_t count>
juce::Colour colourOn (const ColourStop (&stops)[count], float t)
{
    return gradientColourAt (stops, (int) count, t);
}
} // namespace

juce::Colour gradientColourAt (const ColourStop* stops, int count, float t)
{
    if (count <= 0)
        return {};
    // Past this test t lies above the first stop, so the loop can start at 1 and read stops[i -
    // 1].
    if (std::isnan (t) || t <= stops[0].position)
        return colourOf (stops[0]);

    for (int i = 1; i < count; ++i)
    {
        if (t <= stops[i].position)
        {
            const auto& from = stops[i - 1];
            // On iceStops t = 0.55 lies between 0.4 and 0.7: 0.15 / 0.3 = 0.5, an even blend of
            // the two.
            const auto proportion = (t - from.position) / juce::jmax (stops[i].position - from.position, 0.000001f);
            return colourOf (from).interpolatedWith (colourOf (stops[i]), proportion);
        }
    }
    return colourOf (stops[count - 1]);
}

juce::Colour accentMapColour (float t)
{
    t = clampedPosition (t);
    // 0.3 is halfway from background to accent and 0.8 halfway from accent to white; the second
    // blend starts at the pure accent, so there is no jump at 0.6.
    if (t < 0.6f)
        return theme().plotBackground.interpolatedWith (theme().accent, t / 0.6f);
    return theme().accent.interpolatedWith (juce::Colours::white, (t - 0.6f) / 0.4f);
}

juce::Colour colourMapColour (int id, float t)
{
    t = clampedPosition (t);
    switch (id)
    {
        case magmaColourMap:   return colourOn (magmaStops, t);
        case viridisColourMap: return colourOn (viridisStops, t);
        case iceColourMap:     return colourOn (iceStops, t);
        case monoColourMap:    return juce::Colours::black.interpolatedWith (juce::Colours::white, t);
        case neonColourMap:    return colourOn (neonStops, t);
        default:               return accentMapColour (t);
    }
}

juce::StringArray colourMapNames()
{
    return { "Accent", "Magma", "Viridis", "Ice", "Mono", "Neon" };
}

juce::Colour scaleColourBrightness (juce::Colour colour, float maxGain, float alpha)
{
    const auto brightest = juce::jmax (colour.getFloatRed(), colour.getFloatGreen(), colour.getFloatBlue());
    // One gain for all three channels keeps their ratios. A brightest channel of 0.25 is lifted by
    // 3 to 0.75 when maxGain is 3, but only by 4, to 1, when it is 8. Black has no such quotient
    // and would divide by zero.
    const auto gain = brightest > 0.000001f ? juce::jmin (1.0f / brightest, maxGain) : maxGain;
    return juce::Colour::fromFloatRGBA (gain * colour.getFloatRed(), gain * colour.getFloatGreen(), gain * colour.getFloatBlue(),
                                        juce::jlimit (0.0f, 1.0f, alpha));
}
