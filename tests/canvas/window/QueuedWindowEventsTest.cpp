#include "canvas/window/QueuedWindowEvents.h"
#include "tests/AwaitMessages.h"
#include "tests/TestSupport.h"

#include <gtest/gtest.h>

namespace
{
/** A window that keeps the areas it was asked to paint since the count began. */
struct PaintedWindow : public juce::Component
{
    PaintedWindow (juce::Rectangle<int> screenBounds, int styleFlags)
    {
        setOpaque (true);
        setBounds (screenBounds);
        addToDesktop (styleFlags);
        setVisible (true);
    }

    void paint (juce::Graphics& g) override
    {
        painted.add (g.getClipBounds());
        g.fillAll (juce::Colours::darkslateblue);
    }

    juce::RectangleList<int> painted;
};

/** Asks for the wake at every tick, as the editor's heartbeat does. */
struct Heartbeat : private juce::Timer
{
    explicit Heartbeat (juce::Component& windowToWake) : window (windowToWake) { startTimer (16); }
    ~Heartbeat() override { stopTimer(); }
    void timerCallback() override { wakeForQueuedWindowEvents (window); }
    juce::Component& window;
};
} // namespace

// JUCE syncs with the X server as a pop-up's window goes, which reads the exposure of what the
// pop-up covered into Xlib's queue; with nothing more to read, that waited until the next input.
TEST (QueuedWindowEvents, WhatAClosedPopupCoveredIsPaintedWithoutAnyInput)
{
    testsupport::prepareDisplayForWindows();
    PaintedWindow window ({ 100, 100, 300, 200 }, juce::ComponentPeer::windowAppearsOnTaskbar);
    ASSERT_TRUE (testsupport::await ([&] { return window.painted.containsRectangle (window.getLocalBounds()); }));

    auto popup = std::make_unique<PaintedWindow> (juce::Rectangle<int> (150, 160, 120, 80), juce::ComponentPeer::windowIsTemporary);
    ASSERT_TRUE (testsupport::await ([&] { return ! popup->painted.isEmpty(); }));
    testsupport::runMessageLoop (200); // every paint of the two windows done

    const Heartbeat heartbeat (window);
    window.painted.clear();
    popup.reset();
    const juce::Rectangle<int> covered (50, 60, 120, 80);
    EXPECT_TRUE (testsupport::await ([&] { return window.painted.containsRectangle (covered); }, 2000))
        << "painted since the pop-up closed: " << window.painted.getBounds().toString();
}
