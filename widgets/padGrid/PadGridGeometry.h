#pragma once
#include <juce_graphics/juce_graphics.h>

// Where the pad grid's square pads lie at a size: a grid of equal cells centred in the widget,
// pad 0 at the bottom left, numbered to the right and then upward, each pad its cell less a gap.
// Pure; message thread.
struct PadGridGeometry
{
    PadGridGeometry (float width, float height, int cols, int rows);

    /** The square of pad i. */
    juce::Rectangle<float> padSquare (int i) const;

    /** The pad whose square holds the point (left and top edges inclusive), or -1: outside the
        grid and in the gaps between pads. */
    int padAt (juce::Point<float> point) const;

    int cols, rows;
    float cell;                // s
    juce::Point<float> origin; // the grid's top left
    float gap, pad, corner, labelSize;
};
