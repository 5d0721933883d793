/*
 * Checks the backdrop's painting, repainting and following from inside the program. The painting
 * test draws into an off-screen image and compares pixels. The repaint test counts real paints on
 * a display, which arrive some time after they are asked for. The last two tests move, hide or
 * delete targets and read the backdrop's bounds at once, so they rely on a target's change
 * reaching the backdrop within the call that makes it.
 */
#include "canvas/kit/look/Theme.h"
#include "canvas/window/CanvasBackdrop.h"
#include "tests/canvas/kit/CanvasTestSupport.h"
#include "tests/SavePicture.h"
#include "tests/canvas/window/OwnDisplay.h"
#include "tests/canvas/window/TargetWindow.h"

#include <gtest/gtest.h>

namespace
{
// Counts how often the backdrop is really painted, the sign used here that setColour() asked for a
// repaint.
struct CountingBackdrop : public CanvasBackdrop
{
    void paint (juce::Graphics& g) override
    {
        ++paints;
        CanvasBackdrop::paint (g);
    }

    int paints = 0;
};

/** Paints the backdrop at a size into an image that starts fully transparent. */
juce::Image paintBackdrop (CanvasBackdrop& backdrop, int width, int height)
{
    backdrop.setSize (width, height);
    return canvastest::paintComponent (backdrop);
}
} // namespace

TEST (CanvasBackdrop, PaintsAnOpaqueCheckerboardOfFourteenPixelSquaresInTheColour)
{
    testsupport::prepareDisplayForWindows();
    struct Case { const char* name; int theme; juce::uint32 alpha; };
    const Case cases[] = {
        { "canvas-backdrop-dark.png", 0, 0xFF },
        { "canvas-backdrop-light.png", 1, 0xFF },
        { "canvas-backdrop-alpha00.png", 0, 0x00 }, // a see-through colour still paints opaque
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.name);
        applyTheme (c.theme, juce::Colour (0xFFFF5B5B));
        // The expected shades come from the opaque colour, while the backdrop is handed the case's
        // alpha. With alpha 0x00 it gets a fully transparent value, and the same two shades must
        // still come out.
        const auto rgb = theme().canvasBackground.withAlpha ((juce::uint8) 0xFF);
        CanvasBackdrop backdrop;
        backdrop.setColour (rgb.withAlpha ((juce::uint8) c.alpha).getARGB());
        const auto image = paintBackdrop (backdrop, 130, 90);
        EXPECT_TRUE (testsupport::savePicture (image, c.name));

        const auto dark = rgb.darker (0.055f);
        struct Pixel { int x, y; bool darkSquare; };
        // A square is dark when x / 14 + y / 14, in whole numbers, is even: (112, 84) gives 8 + 6
        // = 14 and is dark, (129, 89) gives 9 + 6 = 15 and is not. 13 and 14 lie on either side of
        // a square's edge, and 130 x 90 is no multiple of 14, so the last squares are cut off.
        const Pixel pixels[] = {
            { 0, 0, true }, { 13, 13, true }, { 14, 0, false }, { 0, 14, false }, { 14, 14, true }, { 27, 27, true },
            { 28, 0, true }, { 42, 0, false }, { 28, 28, true }, { 129, 89, false }, { 112, 84, true },
        };
        for (const auto& p : pixels)
            EXPECT_TRUE (canvastest::coloursNear (image.getPixelAt (p.x, p.y), p.darkSquare ? dark : rgb, 1)) << p.x << ", " << p.y;

        // The image starts transparent, so a pixel the paint missed shows as an alpha below 0xFF.
        // ASSERT ends the test at the first one instead of reporting up to 11700.
        for (int y = 0; y < image.getHeight(); ++y)
            for (int x = 0; x < image.getWidth(); ++x)
                ASSERT_EQ (image.getPixelAt (x, y).getAlpha(), 0xFF) << x << ", " << y;
    }
}

TEST (CanvasBackdrop, RepaintsForANewColourOnly)
{
    // On a display of its own, where no other test's window exposes it.
    if (! owndisplay::runsScenarioHere())
        return;
    TargetWindow window ({ 60, 60, 200, 150 });
    CountingBackdrop backdrop;
    backdrop.setColour (0xFF203040);
    backdrop.setTarget (&window);
    ASSERT_TRUE (backdrop.isShowing());
    auto* peer = backdrop.getPeer();
    ASSERT_NE (peer, nullptr);

    // Paints that have been asked for reach the component once the display is ready for them.
    const auto paintedSince = [&] (int count, int timeoutMs)
    {
        // True as soon as the count passes the one given, false if the timeout runs out first.
        // Each try pushes pending repaints through the peer.
        return testsupport::await ([&] { peer->performAnyPendingRepaintsNow(); return backdrop.paints > count; }, timeoutMs);
    };
    ASSERT_TRUE (paintedSince (0, 5000));
    // Opening a window can bring several paints. This drains them until 200 ms pass without one,
    // so that a later paint can be put down to setColour().
    while (paintedSince (backdrop.paints, 200)) {}

    const auto settled = backdrop.paints;
    backdrop.setColour (0xFF203040);
    EXPECT_FALSE (paintedSince (settled, 300));
    backdrop.setColour (0x00203040); // another alpha is another value
    EXPECT_TRUE (paintedSince (settled, 5000));
}

TEST (CanvasBackdrop, FollowsNothingWithoutATargetAndForgetsADeletedOne)
{
    testsupport::prepareDisplayForWindows();
    CanvasBackdrop backdrop;
    backdrop.setTarget (nullptr);
    EXPECT_FALSE (backdrop.isVisible());
    backdrop.followTarget();

    auto window = std::make_unique<TargetWindow> (juce::Rectangle<int> (30, 40, 320, 200));
    backdrop.setTarget (window.get());
    EXPECT_TRUE (backdrop.isVisible());
    EXPECT_EQ (backdrop.getBounds(), juce::Rectangle<int> (30, 40, 320, 200));

    // A null target only forgets the old one: the backdrop stays where it is.
    backdrop.setTarget (nullptr);
    window->setBounds (50, 60, 100, 100);
    EXPECT_EQ (backdrop.getBounds(), juce::Rectangle<int> (30, 40, 320, 200));
    EXPECT_TRUE (backdrop.isVisible());

    // A hidden target is not followed.
    backdrop.setTarget (window.get());
    // Setting the target again places the backdrop at once, at the bounds the window took while it
    // was not followed.
    EXPECT_EQ (backdrop.getBounds(), juce::Rectangle<int> (50, 60, 100, 100));
    window->setVisible (false);
    window->setBounds (70, 80, 100, 100);
    EXPECT_EQ (backdrop.getBounds(), juce::Rectangle<int> (50, 60, 100, 100));

    // Deleting the target hides the backdrop.
    window.reset();
    EXPECT_FALSE (backdrop.isVisible());
    // The window is gone, so the backdrop must have let go of it by itself before this call.
    backdrop.followTarget();
}

TEST (CanvasBackdrop, FollowsATargetInsideAWindow)
{
    testsupport::prepareDisplayForWindows();
    TargetWindow window ({ 100, 100, 400, 300 });
    juce::Component canvas;
    canvas.setBounds (20, 40, 360, 240);
    window.addAndMakeVisible (canvas);

    CanvasBackdrop backdrop;
    backdrop.setTarget (&canvas);
    // The place on the screen, not the one in the parent: 100 + 20 and 100 + 40.
    EXPECT_EQ (backdrop.getBounds(), juce::Rectangle<int> (120, 140, 360, 240));
    canvas.setBounds (10, 10, 380, 280);
    EXPECT_EQ (backdrop.getBounds(), juce::Rectangle<int> (110, 110, 380, 280));

    // A hidden parent takes the child off the screen.
    window.setVisible (false);
    // The canvas's own visible flag is still set, so the backdrop has to go by whether the target
    // is showing, parents included.
    canvas.setBounds (0, 0, 100, 100);
    EXPECT_EQ (backdrop.getBounds(), juce::Rectangle<int> (110, 110, 380, 280));
}
