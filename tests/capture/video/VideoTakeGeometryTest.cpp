/*
 * Feeds window sizes, title-bar crops and size targets through makeVideoTakeGeometry and compares
 * the crop, the captured size and the scaled output size with worked rows. A second table holds
 * windows too small to capture.
 */
#include "capture/video/VideoTakeGeometry.h"

#include <gtest/gtest.h>

TEST (VideoTakeGeometry, CropsTheTitleBarAndBoundsTheShorterSideByTheTarget)
{
    struct Case
    {
        int width, height, topCrop;
        double scale;
        // 0 sets no bound. A shorter side already within the bound is kept, so 1280 x 700 at 720
        // is not enlarged.
        int target;
        int crop, captureWidth, captureHeight, outputWidth, outputHeight;
    };
    // In the second row the shorter side goes from 1440 to 1080, a factor of 0.75, so 2560 becomes
    // 1920. A scale of 0 leaves the crop of 10 as it is, and a negative crop counts as 0.
    const Case cases[] = {
        // 30 x 1.5 + 0.5 = 45.5: 45, then even
        { 1920, 1080, 30, 1.5, 0, 44, 1920, 1036, 1920, 1036 },
        { 2560, 1440, 0, 1.0, 1080, 0, 2560, 1440, 1920, 1080 },
        { 900, 1600, 0, 1.0, 720, 0, 900, 1600, 720, 1280 },
        { 1280, 700, 0, 1.0, 720, 0, 1280, 700, 1280, 700 },
        { 1280, 720, 0, 1.0, 720, 0, 1280, 720, 1280, 720 },
        // odd sizes come out even, before and after scaling
        { 1281, 721, 0, 1.0, 0, 0, 1280, 720, 1280, 720 },
        { 1001, 1001, 0, 1.0, 501, 0, 1000, 1000, 500, 500 },
        { 1921, 1081, 25, 1.0, 0, 24, 1920, 1056, 1920, 1056 },
        // the crop leaves at least two rows
        { 640, 100, 500, 2.0, 0, 98, 640, 2, 640, 2 },
        { 640, 480, 10, 0.0, 0, 10, 640, 470, 640, 470 },
        { 640, 480, -4, 1.0, 0, 0, 640, 480, 640, 480 },
    };

    for (const auto& c : cases)
    {
        const auto g = makeVideoTakeGeometry (c.width, c.height, c.topCrop, c.scale, c.target);
        const auto row = ::testing::Message() << c.width << " x " << c.height << ", crop " << c.topCrop << " at " << c.scale << ", target " << c.target;
        EXPECT_EQ (g.cropRows, c.crop) << row;
        EXPECT_EQ (g.captureWidth, c.captureWidth) << row;
        EXPECT_EQ (g.captureHeight, c.captureHeight) << row;
        EXPECT_EQ (g.outputWidth, c.outputWidth) << row;
        EXPECT_EQ (g.outputHeight, c.outputHeight) << row;
        EXPECT_TRUE (g.isCapturable()) << row;
    }
}

TEST (VideoTakeGeometry, AWindowUnderTwoPixelsCannotBeCaptured)
{
    struct Case { int width, height, topCrop, target; };
    // The last window is large enough itself, but a target of 1 takes its height of 4 under two
    // pixels.
    const Case cases[] = { { 1, 1, 0, 0 }, { 1, 600, 0, 0 }, { 800, 1, 0, 0 }, { 0, 0, 0, 0 }, { 4000, 4, 0, 1 } };

    for (const auto& c : cases)
        EXPECT_FALSE (makeVideoTakeGeometry (c.width, c.height, c.topCrop, 1.0, c.target).isCapturable())
            << c.width << " x " << c.height << ", target " << c.target;
}
