#pragma once

// Small rules of the grid that the drags and the arrange commands share. Any thread.

/** A position on one axis kept on a grid of that many cells: below 0 becomes 0, otherwise at most
    count - size. Only a frame larger than the grid can end below 0. */
float fitCell (float position, float size, int count);

/** A size read back from pixels: at least 18 px worth of cells, at most the whole grid. */
float fitCellSize (float cells, float cellPixels, int count);

/** The value on a grid of that step starting at 0, halves rounding away from zero. */
float snapToStep (float value, float step);

/** A position to sort by: one that is not a number sorts as 0, so that any cells sort. */
float sortablePosition (float value);
