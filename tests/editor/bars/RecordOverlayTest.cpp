/*
 * Puts a RecordOverlay over a canvas in a small window, shows toasts and badges on it and steps
 * time by calling timerCallback() by hand. The overlay comes up with the first thing it has to
 * show, and one of its own ticks hides it once neither toast nor badge is left. Tests therefore
 * tick the toast or badge first and the overlay after it. A DesktopHost is used where a real
 * window matters, for the fade and for mouse delivery; without one the toast goes away without
 * fading.
 */
#include "canvas/kit/look/EmbeddedFonts.h"
#include "canvas/kit/text/TextMeasure.h"
#include "editor/bars/RecordOverlay.h"
#include "tests/AwaitMessages.h"
#include "tests/canvas/kit/CanvasTestSupport.h"
#include "tests/canvas/kit/DesktopHost.h"

#include <gtest/gtest.h>

// The see-through layer over the canvas: where it sits, where its toast sits, when it shows and
// hides, and that clicks pass through it.

namespace
{
// Stands for the canvas under the overlay and counts the presses it gets.
struct Canvas : public juce::Component
{
    void mouseDown (const juce::MouseEvent&) override { ++presses; }
    int presses = 0;
};

// An editor-like parent: a canvas under the 46 px top bar and the overlay over it.
struct Window : public juce::Component
{
    Window()
    {
        setSize (800, 500);
        setVisible (true);
        canvas.setBounds (0, 46, 800, 454);
        addAndMakeVisible (canvas);
        // Added without being made visible, unlike the canvas, as the overlay decides itself when
        // to show. Being added last also puts it in front.
        addChildComponent (overlay);
        // The area is in this window's coordinates. The last argument moves only the toast down,
        // not the overlay.
        overlay.setTarget (this, canvas.getBounds(), 0);
    }

    Canvas canvas;
    RecordOverlay overlay;
};

class RecordOverlayTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        canvastest::resetLook();
        // The fonts have to be there before any text is measured, since the toast widths below are
        // worked out from them.
        ensureEmbeddedFontsLoaded();
    }
};
} // namespace

TEST_F (RecordOverlayTest, StartsHiddenAndCoversItsArea)
{
    Window window;
    EXPECT_FALSE (window.overlay.isVisible());
    EXPECT_FALSE (window.overlay.isTimerRunning());
    EXPECT_EQ (window.overlay.getBounds(), window.canvas.getBounds());

    window.overlay.setTarget (&window, { 0, 0, 800, 500 }, 36);
    EXPECT_EQ (window.overlay.getBounds(), juce::Rectangle<int> (0, 0, 800, 500));
}

TEST_F (RecordOverlayTest, AnEmptyAreaLeavesTheOverlayWhereItWas)
{
    Window window;
    // Having no width or no height is enough to count as empty, and the bounds set by Window's
    // constructor must then remain.
    for (const auto empty : { juce::Rectangle<int> (0, 46, 0, 454), juce::Rectangle<int> (0, 46, 800, 0) })
    {
        window.overlay.setTarget (&window, empty, 0);
        EXPECT_EQ (window.overlay.getBounds(), window.canvas.getBounds()) << empty.toString();
    }
}

TEST_F (RecordOverlayTest, TheToastSitsTopRightAsWideAsItsTextAllows)
{
    const auto font = getInterfaceFont (13.0f, 500);
    // A toast takes 58 px beyond the width of its text.
    const auto oneWord = measureTextWidth (font, "Saved") + 58;
    const juce::String longText ("Layout not saved: could not write \"a very long layout name that goes on and on and on.xml\"");

    struct Case { int overlayWidth; int topInset; juce::String text; int expectedWidth; };
    // The width is that of the text plus 58, limited to the overlay's width less 24, but this
    // limit never falls below 120. For 100 px the limit would be 76, so 120 applies and the toast
    // starts at 100 - 120 - 12 = -32, past the left edge. For 400 px it is 376, which leaves 12 px
    // on either side.
    const Case cases[] = {
        { 100, 0, "Released 3 stuck notes", 120 },  // 120 wide even beyond a narrow overlay
        { 800, 0, "Saved", oneWord },               // a short text: its own width, below 120
        { 800, 36, "Saved", oneWord },
        { 400, 0, longText, 400 - 24 },             // as wide as the overlay allows
    };
    // These two guard the table: its expected widths hold only if "Saved" needs less than 120 px
    // and the longer text more.
    ASSERT_LT (oneWord, 120);
    ASSERT_GT (measureTextWidth (font, "Released 3 stuck notes") + 58, 120);

    for (const auto& c : cases)
    {
        Window window;
        window.overlay.setTarget (&window, { 0, 46, c.overlayWidth, 454 }, c.topInset);
        window.overlay.showToast (c.text, 3000);
        auto& toast = window.overlay.getToast();
        EXPECT_EQ (toast.getBounds(), juce::Rectangle<int> (c.overlayWidth - c.expectedWidth - 12, c.topInset + 12, c.expectedWidth, 44))
            << c.overlayWidth << " " << c.text;
    }
}

TEST_F (RecordOverlayTest, ShowsWithItsToastAndHidesOnceTheToastHas)
{
    Window window;
    window.overlay.showToast ("Saved", 3000);
    EXPECT_TRUE (window.overlay.isVisible());
    EXPECT_TRUE (window.overlay.getToast().isVisible());
    EXPECT_EQ (window.overlay.getToast().getText(), "Saved");
    EXPECT_EQ (window.overlay.getTimerInterval(), 33);
    // The last child is drawn on top, so the overlay has to hold the highest index.
    EXPECT_EQ (window.getIndexOfChildComponent (&window.overlay), window.getNumChildComponents() - 1) << "in front";

    window.overlay.timerCallback();
    EXPECT_TRUE (window.overlay.isVisible()) << "the toast still shows";

    // Stands for the end of the 3000 ms, so the test need not wait. The toast hides first, and the
    // overlay finds this out on its own next tick.
    window.overlay.getToast().timerCallback();
    window.overlay.timerCallback();
    EXPECT_FALSE (window.overlay.isVisible());
    EXPECT_FALSE (window.overlay.isTimerRunning());
}

TEST_F (RecordOverlayTest, StaysUpUntilTheToastHasFadedOut)
{
    // In a window on the desktop the toast really fades: it already reports itself invisible while
    // the animator is still drawing it. The overlay must therefore ask the animator too, or it
    // would vanish and cut the fade short.
    canvastest::DesktopHost host (800, 500);
    Window window;
    host.addAndMakeVisible (window);
    auto& toast = window.overlay.getToast();

    window.overlay.showToast ("Saved", 3000);
    toast.timerCallback();
    ASSERT_FALSE (toast.isVisible());
    window.overlay.timerCallback();
    EXPECT_TRUE (window.overlay.isVisible()) << "the fade shows on the overlay";

    // The fade runs in real time, so this waits for it, for 3000 ms at most.
    ASSERT_TRUE (testsupport::await ([&] { return ! juce::Desktop::getInstance().getAnimator().isAnimating (&toast); }, 3000));
    window.overlay.timerCallback();
    EXPECT_FALSE (window.overlay.isVisible());
}

TEST_F (RecordOverlayTest, ClicksOnTheToastReachTheCanvasBeneath)
{
    canvastest::DesktopHost host (800, 500);
    Window window;
    host.addAndMakeVisible (window);
    window.overlay.showToast ("Released 3 stuck notes", 3000);

    auto& toast = window.overlay.getToast();
    // The toast's bounds are relative to the overlay, so they are converted before the window is
    // searched.
    const auto centre = window.getLocalArea (&window.overlay, toast.getBounds()).getCentre();
    EXPECT_EQ (window.getComponentAt (centre), &window.canvas);

    // A press as the window system delivers it.
    auto* peer = host.getPeer();
    ASSERT_NE (peer, nullptr);
    // The peer expects positions relative to the component it belongs to, which is the host and
    // not the window inside it.
    const auto inPeer = host.getLocalPoint (&window, centre).toFloat();
    const auto now = juce::Time::currentTimeMillis();
    peer->handleMouseEvent (juce::MouseInputSource::InputSourceType::mouse, inPeer, juce::ModifierKeys::leftButtonModifier,
                            juce::MouseInputSource::defaultPressure, 0.0f, now);
    // The same position with no button held is the release, 10 ms after the press.
    peer->handleMouseEvent (juce::MouseInputSource::InputSourceType::mouse, inPeer, juce::ModifierKeys(),
                            juce::MouseInputSource::defaultPressure, 0.0f, now + 10);
    EXPECT_EQ (window.canvas.presses, 1);
}

TEST_F (RecordOverlayTest, TheBadgeShowsFullFor90TicksFadesOver30AndRestartsOnASecondShow)
{
    Window window;
    auto& badge = window.overlay.getBadge();
    window.overlay.showRecordingBadge (true);
    EXPECT_TRUE (window.overlay.isVisible());
    EXPECT_TRUE (badge.isVisible());
    EXPECT_EQ (badge.getBounds(), juce::Rectangle<int> (16, 12, 96, 18));

    const auto tick = [&badge] (int count) { for (int i = 0; i < count; ++i) badge.timerCallback(); };
    // Stops partway, so that the second show has something to restart. Without the restart, 60
    // ticks would be left instead of the full count.
    tick (60);
    window.overlay.showRecordingBadge (false);
    EXPECT_EQ (badge.getTicksLeft(), RecBadge::ticksShown) << "a second show restarts the ticks";
    EXPECT_FALSE (badge.isRecording());

    // The full count is 120: 89 ticks leave 31, 30 more leave 1, and the last one hides the badge
    // and stops its timer.
    tick (89);
    EXPECT_EQ (badge.getTicksLeft(), 31) << "not yet fading";
    window.overlay.timerCallback();
    EXPECT_TRUE (window.overlay.isVisible()) << "the overlay stays up while the badge shows";
    tick (30);
    EXPECT_EQ (badge.getTicksLeft(), 1);
    EXPECT_TRUE (badge.isVisible());
    tick (1);
    EXPECT_FALSE (badge.isVisible());
    EXPECT_FALSE (badge.isTimerRunning());
    window.overlay.timerCallback();
    EXPECT_FALSE (window.overlay.isVisible()) << "hidden at the first tick after the badge";
}

TEST_F (RecordOverlayTest, TheBadgeFadesOnlyInItsLast30Ticks)
{
    struct Case { int ticksElapsed; int dotAlpha; };   // 0.85 of the fade, as a byte
    // Full strength is 0.85 x 255, about 217, and is still there with 30 ticks left. After 105
    // ticks 15 are left, so half of it, 108; after 119 one is left, and 217 / 30 is about 7.
    const Case cases[] { { 0, 217 }, { 90, 217 }, { 105, 108 }, { 119, 7 } };
    for (const auto c : cases)
    {
        RecBadge badge;
        badge.setBounds (0, 0, 96, 18);
        badge.show (true);
        for (int i = 0; i < c.ticksElapsed; ++i)
            badge.timerCallback();
        // The image starts out fully transparent, so the alpha read back is what the badge itself
        // has painted.
        juce::Image image (juce::Image::ARGB, 96, 18, true);
        {
            juce::Graphics g (image);
            badge.paint (g);
        }
        EXPECT_NEAR (image.getPixelAt (4, 9).getAlpha(), c.dotAlpha, 2) << c.ticksElapsed << " ticks";
    }
}
