#include "canvas/kit/look/OndelaLookAndFeel.h"
#include "tests/canvas/CanvasFixture.h"
#include "tests/SavePicture.h"

// Pictures of the canvas for a person to check, in the dark and the light theme: the built-in
// arrangement, the same with a 10 px gutter, and with one widget popped out (the placeholder on
// the canvas and the window's content). Outside edit mode frames draw no border, so the test
// outlines each frame's bounds in the accent colour afterwards, to show where the frames lie.

namespace
{
class CanvasPictures : public CanvasFixture, public ::testing::WithParamInterface<int>
{
protected:
    CanvasPictures()
    {
        testsupport::prepareDisplayForWindows();
        applyTheme (GetParam(), juce::Colour (0xFFFF5B5B));
        juce::LookAndFeel::setDefaultLookAndFeel (&lookAndFeel);
        canvas.setBounds (0, 0, 1100, 694);
        canvas.resetToDefaultLayout();
    }

    ~CanvasPictures() override { juce::LookAndFeel::setDefaultLookAndFeel (nullptr); }

    /** The canvas over the colour the editor paints behind it. */
    juce::Image paintCanvas() { return canvastest::paintComponent (canvas, theme().appBackground); }

    /** The picture with every frame's bounds outlined, for a person to see the arrangement. */
    juce::Image withFrameOutlines (juce::Image image) const
    {
        juce::Graphics g (image);
        g.setColour (theme().accent.withAlpha (0.6f));
        for (const auto* frame : canvas.getFrames())
            g.drawRect (frame->getBounds(), 1);
        return image;
    }

    juce::String themeName() const { return GetParam() == 0 ? "dark" : "light"; }

    /** Whether the pixels of the image inside the rectangle are all the background. */
    static bool isBlank (const juce::Image& image, juce::Rectangle<int> area)
    {
        for (int y = area.getY(); y < area.getBottom(); ++y)
            for (int x = area.getX(); x < area.getRight(); ++x)
                if (image.getPixelAt (x, y) != theme().appBackground)
                    return false;
        return true;
    }

    OndelaLookAndFeel lookAndFeel;
};
} // namespace

TEST_P (CanvasPictures, TheBuiltInArrangement)
{
    const auto image = paintCanvas();
    // something is drawn inside each frame
    for (const auto* frame : canvas.getFrames())
        EXPECT_FALSE (isBlank (image, frame->getBounds())) << frame->kind;
    EXPECT_TRUE (testsupport::savePicture (withFrameOutlines (image), "canvas-default-" + themeName() + ".png"));
}

TEST_P (CanvasPictures, AGutterOfTenPixels)
{
    canvas.setGutter (10);
    const auto image = paintCanvas();
    // the strip between the chord name and the circle of fifths stays empty
    EXPECT_TRUE (isBlank (image, { 0, 170, 270, 8 }));
    EXPECT_TRUE (testsupport::savePicture (withFrameOutlines (image), "canvas-gutter10-" + themeName() + ".png"));
}

TEST_P (CanvasPictures, OneWidgetPoppedOut)
{
    auto* circle = canvas.getFrames()[2];
    canvas.popOut (circle);
    ASSERT_NE (circle->popOutWindow, nullptr);

    const auto image = paintCanvas();
    EXPECT_TRUE (testsupport::savePicture (withFrameOutlines (image), "canvas-popped-out-" + themeName() + ".png"));
    const auto window = canvastest::paintComponent (circle->popOutWindow->holder);
    EXPECT_TRUE (testsupport::savePicture (window, "canvas-popped-out-window-" + themeName() + ".png"));
    canvas.popBack (circle);
}

INSTANTIATE_TEST_SUITE_P (Themes, CanvasPictures, ::testing::Values (0, 1));
