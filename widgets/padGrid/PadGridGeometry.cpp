/*
 * Fits the largest square cell that both directions allow, then converts pad numbers to squares
 * and points back to pad numbers with the same arithmetic.
 */
#include "widgets/padGrid/PadGridGeometry.h"

PadGridGeometry::PadGridGeometry (float width, float height, int columns, int rowCount)
    : cols (juce::jmax (1, columns)), rows (juce::jmax (1, rowCount))
{
    // A 4 by 4 grid in 400 x 300 gets cells of min (100, 75) = 75, an origin of (50, 0), a gap of
    // 7.5 and pads of 67.5.
    cell = juce::jmax (0.0f, juce::jmin (width / (float) cols, height / (float) rows));
    origin = { width / 2.0f - (float) cols * cell / 2.0f, height / 2.0f - (float) rows * cell / 2.0f };
    gap = juce::jlimit (2.0f, 10.0f, 0.1f * cell);
    // The gap never drops below 2, so a tiny cell would otherwise give a negative pad size.
    pad = juce::jmax (0.0f, cell - gap);
    corner = juce::jlimit (3.0f, 12.0f, 0.14f * cell);
    labelSize = juce::jlimit (8.0f, 16.0f, 0.16f * cell);
}

juce::Rectangle<float> PadGridGeometry::padSquare (int i) const
{
    const auto column = i % cols;
    // In a 4 by 4 grid pad 5 is in column 1 and in row 2 from the top.
    const auto rowFromTop = rows - 1 - i / cols;
    return { origin.x + (float) column * cell + gap / 2.0f, origin.y + (float) rowFromTop * cell + gap / 2.0f, pad, pad };
}

int PadGridGeometry::padAt (juce::Point<float> point) const
{
    const juce::Rectangle<float> grid (origin.x, origin.y, (float) cols * cell, (float) rows * cell);
    if (cell <= 0.0f || ! grid.contains (point))
        return -1;

    // Rounding at the far edge could yield a column equal to cols; the limit keeps it on the grid.
    const auto column = juce::jlimit (0, cols - 1, (int) ((point.x - origin.x) / cell));
    const auto rowFromTop = juce::jlimit (0, rows - 1, (int) ((point.y - origin.y) / cell));
    const auto index = column + cols * (rows - rowFromTop - 1);

    // Rectangle::contains takes the left and top edges and leaves the right and bottom ones
    return padSquare (index).contains (point) ? index : -1;
}
