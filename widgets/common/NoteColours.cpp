/*
 * Turns pitch classes into colours by their place in the order of fifths, either as a hue or as a
 * position on a colour map.
 */
#include "widgets/common/NoteColours.h"
#include "canvas/kit/look/ColourMaps.h"
#include "canvas/kit/look/Theme.h"
#include "engine/theory/KeyTable.h"

namespace
{
// Not exactly 2/3: the hues of the twelve places are these sums' fractional parts.
constexpr double referenceHue = 0.6667;
} // namespace

juce::Colour fifthsRainbowColour (int pitchClass, int referencePitchClass, float saturation, float brightness, float alpha)
{
    const auto steps = pitchClassOf (pitchClass - referencePitchClass);
    // Seven semitones make a fifth, so times 7 modulo 12 counts the fifths: 7 semitones up gives
    // 49 % 12 = 1.
    const auto place = (steps * 7) % 12;
    const auto hue = (double) place / 12.0 + referenceHue;
    return { (float) (hue - std::floor (hue)), saturation, brightness, alpha };
}

float fifthsMapPosition (int pitchClass)
{
    const auto place = (pitchClassOf (pitchClass) * 7) % 12;
    return 0.45f + 0.55f * juce::jlimit (0.0f, 1.0f, (float) place / 11.0f);
}

juce::Colour noteColourForMode (int mode, int pitchClass, int referencePitchClass)
{
    if (mode == accentNoteColours)
        return theme().keyHighlight;
    // Mode 2 takes map 0 and mode 7 map 5; Auto falls through to the rainbow.
    if (mode > accentNoteColours && mode <= lastNoteColourMode)
        return colourMapColour (mode - 2, fifthsMapPosition (pitchClass));
    return fifthsRainbowColour (pitchClass, referencePitchClass, 0.95f, 1.0f, 1.0f);
}

juce::StringArray noteColourChoices()
{
    juce::StringArray choices { "Auto", "Rainbow (fifths)", "Accent" };
    // The names must keep the maps' index order, as item 3 selects map 0.
    choices.addArray (colourMapNames());
    return choices;
}
