/*
 * Paints the bar in both themes at three widths and saves each picture under a name made of width
 * and theme, such as edit-bar-960-dark.png, for a person to look at. A few pixels are then
 * checked, so a bar that painted no background fails without anyone opening the pictures.
 */
#include "canvas/editing/RatioPresets.h"
#include "tests/canvas/editing/EditBarTestSupport.h"
#include "tests/SavePicture.h"

#include <gtest/gtest.h>

using namespace editbartest;

namespace
{
// The bar as the editor shows it at three of its widths, with the flags it passes for each.
void writeBars (int themeMode, const char* themeName)
{
    Look look (themeMode);
    struct Case { int width; double ratio; bool paletteOpen; };
    const Case cases[] = {
        { 1100, 0.0, false },
        { 960, 16.0 / 9.0, true },
        { 600, 4.0 / 3.0, false },
    };
    for (const auto& c : cases)
    {
        EditBar bar;
        bar.setLockedRatio (c.ratio);
        bar.setSizeLimits (460, 300, 1920, 1080);
        bar.setShownSize (c.width, 740);
        bar.setAddWidgetActive (c.paletteOpen);
        bar.setBounds (0, 0, c.width, 44);
        setEditorFlags (bar, c.width);

        const auto image = canvastest::paintComponent (bar);
        EXPECT_TRUE (testsupport::savePicture (image, juce::String ("edit-bar-") + juce::String (c.width) + "-" + themeName + ".png"));
        // x 2 lies outside the bar's 12 px margin, so no control can cover the background or the
        // separator in the bottom row.
        EXPECT_TRUE (canvastest::coloursNear (image.getPixelAt (2, 20), theme().barBackground, 1)) << c.width;
        EXPECT_TRUE (canvastest::coloursNear (image.getPixelAt (2, 43), theme().barBackground.overlaidWith (theme().separator), 1)) << c.width;
        for (int y = 0; y < image.getHeight(); ++y)
            ASSERT_EQ (image.getPixelAt (c.width / 2, y).getAlpha(), 0xFF) << c.width << " is opaque";
    }
}
} // namespace

TEST (EditBarPictures, DarkTheme)
{
    writeBars (0, "dark");
}

TEST (EditBarPictures, LightTheme)
{
    writeBars (1, "light");
}
