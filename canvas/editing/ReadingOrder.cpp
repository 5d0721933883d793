/*
 * Sorts frame corners in two passes: readingPlaces groups them into rows by their tops, then
 * readingOrder sorts their indices by row and column position.
 */
#include "canvas/editing/ReadingOrder.h"
#include "canvas/editing/CellMath.h"

#include <algorithm>
#include <numeric>

namespace
{
constexpr float rowTolerance = 0.5f;   // cells a frame may lie below its row's first frame

std::vector<int> identity (size_t count)
{
    std::vector<int> indices (count);
    std::iota (indices.begin(), indices.end(), 0);
    return indices;
}
} // namespace

// The row tolerance stays out of this comparison: "within half a cell" is not transitive, and a
// sort needs a consistent order.
bool readsBefore (const ReadingPlace& a, const ReadingPlace& b)
{
    return a.row != b.row ? a.row < b.row : a.gx < b.gx;
}

std::vector<ReadingPlace> readingPlaces (const std::vector<CellCorner>& corners)
{
    auto byTop = identity (corners.size());
    std::stable_sort (byTop.begin(), byTop.end(), [&corners] (int a, int b)
    {
        return sortablePosition (corners[(size_t) a].gy) < sortablePosition (corners[(size_t) b].gy);
    });

    std::vector<ReadingPlace> places (corners.size());
    int row = -1;
    float rowTop = 0.0f;
    for (const auto index : byTop)
    {
        const auto& corner = corners[(size_t) index];
        const auto top = sortablePosition (corner.gy);
        // Measured from the row's first frame, not the previous one: tops 0, 0.4 and 0.8 give rows
        // 0, 0 and 1.
        if (row < 0 || top - rowTop > rowTolerance)
        {
            ++row;
            rowTop = top;
        }
        // Written at the corner's own index, so the result lines up with the input and not with
        // byTop.
        places[(size_t) index] = { row, sortablePosition (corner.gx) };
    }
    return places;
}

std::vector<int> readingOrder (const std::vector<CellCorner>& corners)
{
    const auto places = readingPlaces (corners);
    auto order = identity (corners.size());
    std::stable_sort (order.begin(), order.end(), [&places] (int a, int b)
    {
        return readsBefore (places[(size_t) a], places[(size_t) b]);
    });
    return order;
}
