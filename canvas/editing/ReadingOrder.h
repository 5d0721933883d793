#pragma once
#include <vector>

// The order in which tidying up reads the frames: rows from the top, each row from the left. A
// frame starts a new row when it lies more than half a cell below the first frame of the row it
// would join, so that frames roughly level share a row however their heights differ. Any thread.

/** A frame's top-left corner in cells. */
struct CellCorner
{
    float gx = 0.0f, gy = 0.0f;
};

/** Where a frame reads: its row (from 0) and its column position within the row. */
struct ReadingPlace
{
    int row = 0;
    float gx = 0.0f;
};

/** Row first, then position in the row: a strict weak ordering for any places. */
bool readsBefore (const ReadingPlace& a, const ReadingPlace& b);

/** The place of each corner, in the corners' order. A cell that is not a number reads as 0. */
std::vector<ReadingPlace> readingPlaces (const std::vector<CellCorner>& corners);

/** The corners' indices in reading order; corners in the same place keep their order. */
std::vector<int> readingOrder (const std::vector<CellCorner>& corners);
