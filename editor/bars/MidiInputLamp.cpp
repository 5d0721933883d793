/*
 * Keeps one lit flag and draws a dot and a label from it. setLit() only reports whether the flag
 * changed, so the caller must do the repainting.
 */
#include "editor/bars/MidiInputLamp.h"
#include "canvas/kit/text/TextMeasure.h"
#include "canvas/kit/look/Theme.h"
#include "editor/bars/StatusBarFonts.h"

namespace
{
const juce::Colour lampGreen { 0xFF3DDC8A };
const juce::String lampLabel { "MIDI in" };
constexpr int labelIndent = 15, endRoom = 8;    // the dot and its gap before the label; room after it
} // namespace

bool MidiInputLamp::setLit (bool on)
{
    return std::exchange (lit, on) != on;
}

int MidiInputLamp::getIdealWidth() const
{
    return measureTextWidth (StatusBarFonts::label(), lampLabel) + labelIndent + endRoom;
}

void MidiInputLamp::paint (juce::Graphics& g, juce::Rectangle<int> area) const
{
    if (area.isEmpty())
        return;

    const auto dot = area.toFloat();
    // Half the 7 px dot is taken off the middle: in an area 20 px high the dot starts 6.5 px down.
    const auto cy = dot.getY() + dot.getHeight() / 2.0f - 3.5f;
    if (lit)
    {
        g.setColour (lampGreen.withAlpha ((juce::uint8) 0x40));
        // The glow shares the dot's centre and reaches 3 px past it on each side, so it leaves the
        // area at the left; a repaint must include glowReach.
        g.fillEllipse (dot.getX() - 3.0f, cy - 3.0f, 13.0f, 13.0f);
    }
    g.setColour (lit ? lampGreen : lampGreen.withAlpha ((juce::uint8) 0x66));
    g.fillEllipse (dot.getX(), cy, 7.0f, 7.0f);

    g.setColour (theme().textSecondary);
    g.setFont (StatusBarFonts::label());
    g.drawText (lampLabel, area.withTrimmedLeft (juce::jmin (labelIndent, area.getWidth())), juce::Justification::centredLeft, false);
}
