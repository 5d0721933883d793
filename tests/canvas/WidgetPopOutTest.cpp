/*
 * Checks what becomes of a frame, its widget and the desktop when the widget moves to a window and
 * back. Popping out makes the window's holder the widget's parent and leaves the frame on the
 * canvas; popping back reverses this and closes the window. The window's close button only posts
 * the request, so its test runs the message loop before looking at the result. Windows are counted
 * on the desktop, not through the canvas, which still works once the canvas is deleted.
 */
#include "tests/canvas/CanvasFixture.h"

// Pop-out windows on a real display (the tests run under Xvfb).

namespace
{
class PopOut : public CanvasFixture
{
protected:
    PopOut()
    {
        testsupport::prepareDisplayForWindows();
        // The bounds expected below rest on this size: a cell is 100 pixels a side, so a frame at
        // cell (1, 1) of 4 x 4 cells lies at (100, 100) and is 400 x 400.
        canvas.setBounds (0, 0, 1200, 800);
    }

    /** The desktop windows that are pop-outs. */
    static int openPopOutWindows()
    {
        int count = 0;
        for (int i = 0; i < juce::Desktop::getInstance().getNumComponents(); ++i)
            count += dynamic_cast<WidgetPopOut*> (juce::Desktop::getInstance().getComponent (i)) != nullptr ? 1 : 0;
        return count;
    }

    /** Runs the messages posted so far. */
    static void runPostedMessages()
    {
        // Messages are delivered in the order they were posted, so once this one has run, those
        // before it have run too. The callback holds the event by reference, which is sound
        // because the loop doesn't leave before the signal.
        juce::WaitableEvent done;
        juce::MessageManager::callAsync ([&] { done.signal(); });
        while (! done.wait (0))
            testsupport::runMessageLoop (1);
    }

    static juce::MouseEvent doubleClickOn (juce::Component& component)
    {
        const auto now = juce::Time::getCurrentTime();
        return { juce::Desktop::getInstance().getMainMouseSource(), { 10.0f, 10.0f }, {}, 0.0f, 0.0f, 0.0f, 0.0f, 0.0f,
                 &component, &component, now, { 10.0f, 10.0f }, now, 2, false };
    }
};
} // namespace

TEST_F (PopOut, TheFrameStaysAsAPlaceholderWhileItsWidgetShowsInAWindowOfItsOwn)
{
    auto& widget = add ("circleOfFifths", 1, 1, 4, 4);
    add ("keyboard", 0, 6, 12, 2);
    canvas.layoutFrames();

    canvas.popOut (&frame (0));
    ASSERT_TRUE (canvas.anyPoppedOut());
    auto* window = frame (0).popOutWindow;
    ASSERT_NE (window, nullptr);
    EXPECT_TRUE (frame (0).poppedOut);
    EXPECT_TRUE (frame (0).popBackButton.isVisible());
    EXPECT_TRUE (window->isOnDesktop());
    EXPECT_TRUE (window->isVisible());
    EXPECT_EQ (window->getName(), "Circle of Fifths");
    EXPECT_EQ (widget.getParentComponent(), &window->holder);
    EXPECT_EQ (window->getContentComponent(), &window->holder);
    // The holder adds 8 pixels on each side: 400 + 2 * 8 = 416. The widget itself keeps the size
    // it had in its frame.
    EXPECT_EQ (window->holder.getWidth(), 400 + 16);
    EXPECT_EQ (window->holder.getHeight(), 400 + 16);
    EXPECT_EQ (widget.getBounds(), juce::Rectangle<int> (8, 8, 400, 400));
    EXPECT_EQ (frame (0).getBounds(), juce::Rectangle<int> (100, 100, 400, 400)) << "the placeholder keeps its place";

    // a widget in its window still ticks
    canvas.tickWidgets();
    EXPECT_EQ (widget.ticks, 1);

    // popping out twice changes nothing
    canvas.popOut (&frame (0));
    EXPECT_EQ (openPopOutWindows(), 1);

    canvas.popBack (&frame (0));
    EXPECT_FALSE (canvas.anyPoppedOut());
    EXPECT_FALSE (frame (0).poppedOut);
    EXPECT_EQ (frame (0).popOutWindow, nullptr);
    EXPECT_FALSE (frame (0).popBackButton.isVisible());
    EXPECT_EQ (widget.getParentComponent(), &frame (0));
    // Index 0 is the lowest child; put back any higher, the widget would cover the frame's
    // buttons.
    EXPECT_EQ (frame (0).getIndexOfChildComponent (&widget), 0) << "behind the frame's buttons";
    EXPECT_EQ (widget.getBounds(), frame (0).getLocalBounds());
    EXPECT_EQ (openPopOutWindows(), 0);

    // A frame that is already back and a null frame have to be accepted without effect; getting
    // through these calls is the whole check.
    canvas.popBack (&frame (0));
    canvas.popOut (nullptr);
    canvas.popBack (nullptr);
}

TEST_F (PopOut, ASmallFrameGetsTheSmallestWindowAndAHugeOneNoMoreThanMostOfTheDisplay)
{
    const auto display = juce::Desktop::getInstance().getDisplays().getPrimaryDisplay()->userArea;
    struct Case { int width, height; juce::Point<int> content; };
    // With the 16 pixels of margin, 40 x 30 becomes 56 x 46 and is raised to 200 x 120; 300 x 100
    // becomes 316 x 116, where only the height is raised; the huge frame is cut to 92% of the
    // display's width and 85% of its height.
    const Case cases[] {
        { 40, 30, { 200, 120 } },
        { 300, 100, { 316, 120 } },
        { 100000, 100000, { juce::roundToInt (display.getWidth() * 0.92f), juce::roundToInt (display.getHeight() * 0.85f) } },
    };

    for (const auto& c : cases)
    {
        SCOPED_TRACE (juce::String (c.width) + " x " + juce::String (c.height));
        canvas.clear();
        add ("keyBadge", 0, 0, 1, 1);
        // Sized in pixels past the grid, since the window takes its measure from the frame's
        // bounds at the moment it pops out.
        frame (0).setSize (c.width, c.height);
        canvas.popOut (&frame (0));
        const auto& holder = frame (0).popOutWindow->holder;
        EXPECT_EQ (juce::Point<int> (holder.getWidth(), holder.getHeight()), c.content);
    }
}

TEST_F (PopOut, PoppingOutASelectedFrameDropsItFromTheSelection)
{
    add ("keyBadge", 0, 0, 2, 1);
    int cleared = 0;
    canvas.onSelectionCleared = [&] { ++cleared; };
    // as a press selects it
    const_cast<juce::Array<WidgetFrame*>&> (canvas.getSelection()).add (&frame (0));
    canvas.selectionChanged();
    // Drops whatever the setup above reported, so that the count of 1 belongs to the pop-out
    // alone.
    cleared = 0;

    canvas.popOut (&frame (0));
    EXPECT_TRUE (canvas.getSelection().isEmpty());
    EXPECT_FALSE (frame (0).selected);
    EXPECT_EQ (cleared, 1);
}

TEST_F (PopOut, TheCloseButtonBringsTheWidgetBackOnceHoweverOftenItIsPressed)
{
    auto& widget = add ("chordName", 0, 0, 4, 2);
    canvas.popOut (&frame (0));
    auto* window = frame (0).popOutWindow;

    window->closeButtonPressed();
    window->closeButtonPressed();
    EXPECT_TRUE (frame (0).poppedOut) << "the window is not deleted from inside its own handler";

    runPostedMessages();
    EXPECT_FALSE (frame (0).poppedOut);
    EXPECT_EQ (widget.getParentComponent(), &frame (0));
    EXPECT_EQ (openPopOutWindows(), 0);
}

TEST_F (PopOut, AClosePostedAfterTheFrameWentDoesNothing)
{
    add ("chordName", 0, 0, 4, 2);
    canvas.popOut (&frame (0));
    // A copy, because clearing the canvas deletes the window that holds the callback. Calling the
    // copy afterwards plays the part of a close that arrives too late.
    const auto onClose = frame (0).popOutWindow->onClose;
    canvas.clear();
    onClose();
    EXPECT_EQ (openPopOutWindows(), 0);
}

TEST_F (PopOut, ThePopBackButtonAndADoubleClickOnThePlaceholderBringTheWidgetBack)
{
    add ("chordName", 0, 0, 4, 2);
    add ("keyBadge", 4, 0, 2, 2);
    canvas.layoutFrames();

    canvas.popOut (&frame (0));
    frame (0).popBackButton.onClick();
    EXPECT_FALSE (frame (0).poppedOut);

    // in and out of edit mode
    canvas.popOut (&frame (1));
    frame (1).mouseDoubleClick (doubleClickOn (frame (1)));
    EXPECT_FALSE (frame (1).poppedOut);
    EXPECT_EQ (openPopOutWindows(), 0);
}

TEST_F (PopOut, ClearingOrLoadingTheCanvasBringsEveryWidgetBackFirst)
{
    add ("chordName", 0, 0, 4, 2);
    add ("keyBadge", 4, 0, 2, 2);
    add ("notePills", 0, 2, 6, 1);
    canvas.popOut (&frame (0));
    canvas.popOut (&frame (2));
    EXPECT_EQ (openPopOutWindows(), 2);

    canvas.bringAllBack();
    EXPECT_EQ (openPopOutWindows(), 0);
    EXPECT_FALSE (canvas.anyPoppedOut());

    canvas.popOut (&frame (1));
    // The three frames added above are replaced, not joined, by the six of the built-in
    // arrangement, and the window still open has to go with its frame.
    canvas.resetToDefaultLayout();
    EXPECT_EQ (openPopOutWindows(), 0);
    EXPECT_EQ (canvas.getFrames().size(), 6);
}

TEST_F (PopOut, DeletingTheCanvasClosesItsWindowsBeforeItsWidgetsGo)
{
    auto owned = std::make_unique<WidgetCanvas> (recordingFactory());
    owned->setBounds (0, 0, 1200, 800);
    owned->addWidget ("chordName", 0, 0, 4, 2, {});
    owned->addWidget ("spectrum", 4, 0, 6, 3, {});
    owned->popOut (owned->getFrames()[0]);
    owned->popOut (owned->getFrames()[1]);
    const auto onClose = owned->getFrames()[0]->popOutWindow->onClose;

    owned.reset();
    EXPECT_EQ (openPopOutWindows(), 0);
    onClose();  // a close that arrives late finds no canvas
}

TEST_F (PopOut, TheWindowPaintsItsWidgetUnderTheWidgetsOwnGlow)
{
    struct GlowProbe : public RecordingWidget
    {
        GlowProbe() : RecordingWidget ("chordName") {}
        void paint (juce::Graphics&) override { seen = { isGlowEnabled(), currentGlowAmount() }; }
        // Starts as the opposite of what is expected, so a paint that never ran can't pass.
        GlowSetting seen { true, -1.0f };
    };

    WidgetCanvas glowCanvas ([] (const juce::String&) { return std::make_unique<GlowProbe>(); });
    glowCanvas.setBounds (0, 0, 1200, 800);
    auto* widget = dynamic_cast<GlowProbe*> (glowCanvas.addWidget ("chordName", 0, 0, 4, 2, {}));
    widget->setGlow (0, 1.5f);
    glowCanvas.popOut (glowCanvas.getFrames()[0]);

    auto& holder = glowCanvas.getFrames()[0]->popOutWindow->holder;
    // The holder is painted rather than the widget, because it is the holder that puts the
    // widget's glow in force around its children.
    const auto image = canvastest::paintComponent (holder);
    EXPECT_FALSE (widget->seen.enabled);
    EXPECT_FLOAT_EQ (widget->seen.amount, 1.5f);
    EXPECT_FALSE (glowOverride().active) << "switched off after the children";
    // (2, 2) lies in the 8 pixel margin, where only the holder's own background shows.
    EXPECT_TRUE (canvastest::coloursNear (image.getPixelAt (2, 2), theme().appBackground, 0));
}
