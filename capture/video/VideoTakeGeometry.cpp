/*
 * Derives a take's sizes in one pass: the window is made even, the top rows are cut, the rest is
 * shrunk to the target but not enlarged, and the results are made even again.
 */
#include "capture/video/VideoTakeGeometry.h"

#include <algorithm>

namespace
{
int evenBelow (int value)
{
    return value - (value & 1);
}
} // namespace

bool VideoTakeGeometry::isCapturable() const
{
    return std::min ({ captureWidth, captureHeight, outputWidth, outputHeight }) >= 2;
}

VideoTakeGeometry makeVideoTakeGeometry (int windowWidth, int windowHeight, int topCrop, double scale, int targetHeight)
{
    const auto width = evenBelow (std::max (0, windowWidth));
    const auto height = evenBelow (std::max (0, windowHeight));

    VideoTakeGeometry geometry;
    if (topCrop >= 1)
    {
        const auto rows = (int) (topCrop * (scale > 0.0 ? scale : 1.0) + 0.5);
        // Leaves two rows if the window has them; the inner max keeps the upper bound from going
        // below 0, which std::clamp does not allow. A crop of 31 at scale 1.5 gives 47 rows, then
        // 46.
        geometry.cropRows = evenBelow (std::clamp (rows, 0, std::max (0, height - 2)));
    }

    geometry.captureWidth = width;
    geometry.captureHeight = height - geometry.cropRows;
    geometry.outputWidth = geometry.captureWidth;
    geometry.outputHeight = geometry.captureHeight;

    // The target bounds the shorter side, whichever way the window is turned; smaller windows keep their size.
    const auto shorter = std::min (geometry.captureWidth, geometry.captureHeight);
    if (targetHeight > 0 && targetHeight < shorter)
    {
        const auto factor = (double) targetHeight / shorter;
        geometry.outputWidth = (int) (geometry.captureWidth * factor + 0.5);
        geometry.outputHeight = (int) (geometry.captureHeight * factor + 0.5);
    }

    geometry.captureWidth = evenBelow (geometry.captureWidth);
    geometry.captureHeight = evenBelow (geometry.captureHeight);
    // Scaling can leave an odd side: 1920x1034 with a target of 720 gives 1337x720, which becomes
    // 1336x720.
    geometry.outputWidth = evenBelow (geometry.outputWidth);
    geometry.outputHeight = evenBelow (geometry.outputHeight);
    return geometry;
}
