#include "editor/window/ContentAspectConstrainer.h"

#include <gtest/gtest.h>

namespace
{
constexpr double lockedRatio = 16.0 / 9.0;

// As the editor sets it up on a window with a 30 px title bar and 8 px of side borders.
struct LockedConstrainer : ContentAspectConstrainer
{
    explicit LockedConstrainer (int titleBar)
    {
        titleBarHeight = titleBar;
        sideBorder = 8;
        setSizeLimits (460, 300, 100000, 100000);
        setMinimumOnscreenAmounts (28, 60, 60, 60);
        setFixedAspectRatio (lockedRatio);
    }
};

struct Drag
{
    const char* edges;
    juce::Rectangle<int> proposed;
    bool top, left, bottom, right;
    int titleBar;
    juce::Rectangle<int> expected;
    int countedTitleBar;    // what the ratio leaves out of the expected height
};
} // namespace

TEST (ContentAspectConstrainer, KeepsTheContentAtTheRatioWhicheverEdgeIsDragged)
{
    const juce::Rectangle<int> display (0, 0, 1920, 1080);
    const juce::Rectangle<int> before (100, 100, 1288, 750);    // content 1280 x 720
    const Drag drags[] = {
        { "bottom", { 100, 100, 1288, 850 }, false, false, true, false, 30, { 11, 100, 1466, 850 }, 30 },
        { "top", { 100, 0, 1288, 850 }, true, false, false, false, 30, { 11, 0, 1466, 850 }, 30 },
        { "left", { 0, 100, 1388, 750 }, false, true, false, false, 30, { 0, 72, 1388, 806 }, 30 },
        { "right", { 100, 100, 1388, 750 }, false, false, false, true, 30, { 100, 72, 1388, 806 }, 30 },
        { "top left", { 0, 0, 1388, 850 }, true, true, false, false, 30, { -78, 0, 1466, 850 }, 30 },
        { "bottom right", { 100, 100, 1388, 850 }, false, false, true, true, 30, { 100, 100, 1466, 850 }, 30 },
        { "moved", { 300, 200, 1288, 750 }, false, false, false, false, 30, { 300, 200, 1288, 750 }, 30 },
        // A title bar of a third of the height is no title bar; just below a third it is one.
        { "bottom, title bar a third", { 100, 100, 1288, 900 }, false, false, true, false, 300, { -60, 100, 1608, 900 }, 0 },
        { "bottom, title bar under a third", { 100, 100, 1288, 901 }, false, false, true, false, 300, { 206, 100, 1076, 901 }, 300 },
    };

    for (const auto& d : drags)
    {
        LockedConstrainer constrainer (d.titleBar);
        auto bounds = d.proposed;
        constrainer.checkBounds (bounds, before, display, d.top, d.left, d.bottom, d.right);
        EXPECT_EQ (bounds, d.expected) << d.edges << ": " << bounds.toString();

        const auto contentRatio = (bounds.getWidth() - 8) / (double) (bounds.getHeight() - d.countedTitleBar);
        EXPECT_NEAR (contentRatio, lockedRatio, 0.003) << d.edges;

        // The edges across from the dragged ones stay.
        if (d.top && ! d.bottom)
        {
            EXPECT_EQ (bounds.getBottom(), before.getBottom()) << d.edges;
        }
        if (d.left && ! d.right)
        {
            EXPECT_EQ (bounds.getRight(), before.getRight()) << d.edges;
        }
        if (d.bottom && ! d.top)
        {
            EXPECT_EQ (bounds.getY(), before.getY()) << d.edges;
        }
        if (d.right && ! d.left)
        {
            EXPECT_EQ (bounds.getX(), before.getX()) << d.edges;
        }
    }
}

TEST (ContentAspectConstrainer, AppliesTheSizeLimitsToTheContent)
{
    LockedConstrainer constrainer (30);
    auto bounds = juce::Rectangle<int> (100, 100, 300, 200);
    constrainer.checkBounds (bounds, { 100, 100, 1288, 750 }, { 0, 0, 1920, 1080 }, false, false, true, true);

    // The content's minimum height at 16:9: 533 x 300, with the borders around it.
    EXPECT_EQ (bounds, juce::Rectangle<int> (100, 100, 533 + 8, 300 + 30));
}
