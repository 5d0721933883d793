/*
 * Floats a one-button window over the top-right corner of a target's area. showFor stores target
 * and area and starts a timer, whose ticks decide whether the window shows, move it and keep it
 * above the target's window. Once the target is gone, hidden or off screen, a tick calls hide,
 * which stops the timer until the next showFor.
 */
#include "canvas/window/FloatingControls.h"
#include "canvas/window/WindowPresence.h"
#include "canvas/window/WindowStacking.h"

namespace
{
constexpr int controlsTimerMs = 33;
constexpr int fieldStyle = 3, ringIcon = 11;
constexpr int size = 28, insetRight = 40, insetTop = 8;
} // namespace

FloatingControls::FloatingControls()
{
    button.setStyle (fieldStyle);
    button.setIcon (ringIcon);
    button.setTooltip ("Leave focus mode");
    // onLeave is looked up at each click, so it may be set later or left empty.
    button.onClick = [this] { if (onLeave) onLeave(); };
    addAndMakeVisible (button);

    setOpaque (false);
    setAlwaysOnTop (true);
    setVisible (false);
    addToDesktop (juce::ComponentPeer::windowIsTemporary | juce::ComponentPeer::windowIgnoresKeyPresses);
}

FloatingControls::~FloatingControls()
{
    stopTimer();
    removeFromDesktop();
}

//==============================================================================
void FloatingControls::showFor (juce::Component* newTarget, juce::Rectangle<int> newArea)
{
    target = newTarget;
    area = newArea;
    reposition();
    // With another program in front the window stays hidden here; a later tick shows it.
    if (! isVisible() && isThisProcessInFront())
        bringToFrontQuietly();
    if (! isTimerRunning())
        startTimer (controlsTimerMs);
}

void FloatingControls::hide()
{
    stopTimer();
    setVisible (false);
}

void FloatingControls::reposition()
{
    if (target == nullptr || area.getWidth() <= 0 || area.getHeight() <= 0)
        return;
    // With the area's right edge at 800, the button spans 760 to 788, which leaves 12 px.
    const auto screenBounds = target->localAreaToGlobal (juce::Rectangle<int> (area.getRight() - insetRight, area.getY() + insetTop, size, size));
    if (screenBounds != getBounds())
        setBounds (screenBounds);
}

//==============================================================================
void FloatingControls::resized()
{
    button.setBounds (getLocalBounds());
}

void FloatingControls::timerCallback()
{
    if (target == nullptr || ! target->isVisible() || ! isOnScreen (*target))
    {
        hide();
        return;
    }

    // Never float over another program's window.
    const auto inFront = isThisProcessInFront();
    // Acts only when the two differ, so toFront is not called on each tick.
    if (inFront != isVisible())
    {
        if (inFront)
            bringToFrontQuietly();
        else
            setVisible (false);
    }
    if (inFront)
    {
        reposition();
        keepAboveTarget();
    }
}

void FloatingControls::bringToFrontQuietly()
{
    setVisible (true);
    // False leaves the keyboard focus where it is.
    toFront (false);
    keepAboveTarget();
}

void FloatingControls::keepAboveTarget()
{
    // Always on top, also where the window manager raises the target's window over them.
    if (target != nullptr)
        keepAbove (*this, *target->getTopLevelComponent());
}
