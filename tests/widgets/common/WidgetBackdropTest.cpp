#include "tests/canvas/kit/CanvasTestSupport.h"
#include "widgets/common/WidgetBackdrop.h"

#include <gtest/gtest.h>

TEST (WidgetBackdrop, IsThePanelColourAtAlpha89WithRoundCorners)
{
    for (const int mode : { 0, 1 })
    {
        canvastest::resetLook();
        applyTheme (mode, juce::Colour (0xFFFF5B5B));
        auto image = canvastest::blankImage (40, 30);
        {
            juce::Graphics g (image);
            fillWidgetBackdrop (g, { 0.0f, 0.0f, 40.0f, 30.0f });
        }
        EXPECT_TRUE (canvastest::coloursNear (image.getPixelAt (20, 15), theme().controlBackground.withAlpha ((juce::uint8) 89), 2)) << mode;
        EXPECT_EQ (image.getPixelAt (0, 0).getAlpha(), 0) << "a corner is cut";
        EXPECT_GT (image.getPixelAt (4, 0).getAlpha(), 80) << "the edge beyond the corner radius is filled";
    }
}
