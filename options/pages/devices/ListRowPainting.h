#pragma once
#include <juce_graphics/juce_graphics.h>

// The painting of the Devices page's list rows: the check box that the MIDI keyboards and the
// audio sources share, and a row of the MIDI keyboards list. Colours by role at paint time.
// Message thread only.

/** A rounded outline (corner 1, 1.4 px), in the accent when on and the card border otherwise,
    with a check mark in the accent when on; everything at that opacity. */
void paintListCheckBox (juce::Graphics& g, juce::Rectangle<float> box, bool on, float opacity);

/** A MIDI keyboard's row: its check box at the left of the row inset by 6 and 2 px, then its
    name, in primary text when enabled and secondary text otherwise. */
void paintMidiKeyboardRow (juce::Graphics& g, int width, int height, const juce::String& name, bool enabled);
