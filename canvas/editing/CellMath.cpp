/*
 * Stateless arithmetic that keeps frame positions and sizes, in cells, on the grid.
 */
#include "canvas/editing/CellMath.h"

#include <algorithm>
#include <cmath>

namespace
{
constexpr float smallestFramePixels = 18.0f;
} // namespace

float fitCell (float position, float size, int count)
{
    return position < 0.0f ? 0.0f : std::min (position, (float) count - size);
}

float fitCellSize (float cells, float cellPixels, int count)
{
    const auto smallest = smallestFramePixels / cellPixels;
    return cells < smallest ? smallest : std::min (cells, (float) count);
}

float snapToStep (float value, float step)
{
    // Needs a non-zero step: with 0.5, a value of 1.3 is 2.6 steps, rounds to 3 and returns 1.5.
    return std::round (value / step) * step;
}

float sortablePosition (float value)
{
    return std::isnan (value) ? 0.0f : value;
}
