/*
 * Keeps an opaque, click-through window at the screen bounds of a target component and behind the
 * window that holds it. Listener callbacks react at once when the target itself moves, resizes or
 * comes to the front; a timer repeats the same two steps, bounds and stacking, for changes that
 * reach no callback. Painting repeats a small cached tile, rendered on first need and again when
 * the colour changes.
 */
#include "canvas/window/CanvasBackdrop.h"
#include "canvas/window/WindowPresence.h"
#include "canvas/window/WindowStacking.h"

namespace
{
constexpr int tileSize = 28;
constexpr int backdropTimerMs = 100;
constexpr int ticksPerRestack = 10; // about once a second the stacking order is repaired
} // namespace

CanvasBackdrop::CanvasBackdrop()
{
    setOpaque (true);
    setWantsKeyboardFocus (false);
    setVisible (false);
    addToDesktop (juce::ComponentPeer::windowIsTemporary | juce::ComponentPeer::windowIgnoresMouseClicks
                  | juce::ComponentPeer::windowIgnoresKeyPresses);
}

CanvasBackdrop::~CanvasBackdrop()
{
    stopTimer();
    if (target != nullptr)
        target->removeComponentListener (this);
    removeFromDesktop();
}

//==============================================================================
void CanvasBackdrop::setTarget (juce::Component* newTarget)
{
    // The same target again needs no removal, as JUCE registers a listener only once.
    if (target != nullptr && target != newTarget)
        target->removeComponentListener (this);
    target = newTarget;
    if (newTarget == nullptr)
        return;

    newTarget->addComponentListener (this);
    // Bounds come before showing, so the window does not flash up at its old place.
    followTarget();
    setVisible (true);
    stayBehindTarget();
    if (! isTimerRunning())
        startTimer (backdropTimerMs);
}

void CanvasBackdrop::setColour (juce::uint32 argb)
{
    if (argb == colour)
        return;
    colour = argb;
    renderTile();
    repaint();
}

void CanvasBackdrop::followTarget()
{
    if (target == nullptr || ! target->isVisible() || ! isOnScreen (*target))
        return;
    const auto screenBounds = target->localAreaToGlobal (target->getLocalBounds());
    if (screenBounds != getBounds())
        setBounds (screenBounds);
}

//==============================================================================
void CanvasBackdrop::paint (juce::Graphics& g)
{
    // setColour returns early for the default colour, so the first paint can find no tile yet.
    if (! tile.isValid())
        renderTile();
    g.setTiledImageFill (tile, 0, 0, 1.0f);
    g.fillAll();
}

void CanvasBackdrop::timerCallback()
{
    // A target inside a window gets no moved callback when only that window moves, so its bounds
    // are read on each tick.
    followTarget();
    if (++ticks >= ticksPerRestack)
    {
        ticks = 0;
        stayBehindTarget();
    }
}

void CanvasBackdrop::componentMovedOrResized (juce::Component&, bool, bool)
{
    followTarget();
}

void CanvasBackdrop::componentBroughtToFront (juce::Component&)
{
    stayBehindTarget();
}

void CanvasBackdrop::componentBeingDeleted (juce::Component&)
{
    // The listener stays registered, as the target's listener list goes with it.
    stopTimer();
    target = nullptr;
    setVisible (false);
}

//==============================================================================
void CanvasBackdrop::renderTile()
{
    // Opaque whatever the colour's alpha: the backdrop is what shows through the canvas.
    const auto fill = juce::Colour (colour).withAlpha ((juce::uint8) 0xFF);
    tile = juce::Image (juce::Image::RGB, tileSize, tileSize, false);
    juce::Graphics g (tile);
    g.fillAll (fill);
    g.setColour (fill.darker (0.055f));
    // Darkens the top-left and bottom-right 14 px squares of the 28 px tile; repeated, they form a
    // checkerboard.
    g.fillRect (0, 0, tileSize / 2, tileSize / 2);
    g.fillRect (tileSize / 2, tileSize / 2, tileSize / 2, tileSize / 2);
}

void CanvasBackdrop::stayBehindTarget()
{
    // Windows stack as a whole: a target inside a window puts the backdrop behind that window.
    if (target != nullptr && target->isVisible())
        if (auto* window = target->getTopLevelComponent(); window->isOnDesktop())
            placeBehind (*this, *window);
}
