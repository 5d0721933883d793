#pragma once
#include <juce_gui_basics/juce_gui_basics.h>

// The status bar's MIDI-input lamp: a green dot, lit while MIDI comes in, and "MIDI in" beside
// it. The bar places and paints it. Message thread only.
class MidiInputLamp
{
public:
    /** False when it was lit, or dark, already. */
    bool setLit (bool on);
    bool isLit() const noexcept { return lit; }

    /** The width the dot and the label take. */
    int getIdealWidth() const;
    /** The dot at the left of the area, with its glow while lit, and the label after it. */
    void paint (juce::Graphics& g, juce::Rectangle<int> area) const;

    /** How far the glow of a lit dot reaches out of the area. */
    static constexpr int glowReach = 4;

private:
    bool lit = false;
};
