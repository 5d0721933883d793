/*
 * Paints the widget backdrop into blank images and judges it by the pixels read back. One test
 * pins the colour, the opacity and the cut corners in two theme modes; the other paints the same
 * area twice, blended and written, and demands identical pictures. The look is reset before each
 * picture or pair, so settings from an earlier round do not count.
 */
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

TEST (WidgetBackdrop, OntoAClearPictureItWritesWhatItsBlendShows)
{
    // The third area starts at half a pixel: at scale 1 its left edge is antialiased, at scale 2
    // it lands exactly on pixel 1, so both kinds of edge are compared.
    for (const auto area : { juce::Rectangle<float> { 0.0f, 0.0f, 40.0f, 30.0f }, { 2.0f, 3.0f, 31.0f, 20.0f }, { 0.5f, 0.0f, 30.0f, 20.0f } })
        for (const float scale : { 1.0f, 2.0f })
        {
            canvastest::resetLook();
            auto blended = canvastest::blankImage (80, 60), written = canvastest::blankImage (80, 60);
            for (auto* image : { &blended, &written })
            {
                juce::Graphics g (*image);
                g.addTransform (juce::AffineTransform::scale (scale));
                fillWidgetBackdrop (g, area, image == &written);
            }
            for (int y = 0; y < 60; ++y)
                for (int x = 0; x < 80; ++x)
                    ASSERT_EQ (written.getPixelAt (x, y), blended.getPixelAt (x, y)) << area.toString() << " at scale " << scale << ", pixel " << x << ", " << y;
        }
}
