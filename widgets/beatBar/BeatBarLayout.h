#pragma once
#include <juce_graphics/juce_graphics.h>

// Where the beat bar draws its parts at a size: the readout row at the bottom, the subdivision
// ticks above it and the beat cells filling what is left. Pure; message thread.
struct BeatBarLayout
{
    /** beats and subdivision as the widget shows them (at least 1 each). */
    static BeatBarLayout compute (int width, int height, int beats, int subdivision, bool withReadouts);

    /** Beat cell u (0-based). */
    juce::Rectangle<float> cell (int u) const;

    /** Subdivision tick i (0-based, fewer than tickCount). */
    juce::Rectangle<float> tick (int i) const;

    int beats = 1, subdivision = 1;
    int inset = 0, innerWidth = 0, cellsHeight = 0;
    juce::Rectangle<int> readoutRow;   // empty without readouts
    float textSize = 0.0f;
    int tickTop = 0, tickHeight = 0, tickCount = 0;
    float tickPitch = 0.0f;
    float cellGap = 0.0f, cellWidth = 0.0f;
};
