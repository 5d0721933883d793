// The X11 declarations JUCE keeps for code that works with its windows directly.
#define JUCE_GUI_BASICS_INCLUDE_XHEADERS 1
#include "canvas/window/WindowPlacement.h"

#if JUCE_LINUX || JUCE_BSD
namespace
{
// JUCE's own calls, which the program's wrap.
juce::X11Symbols::XSetWMNormalHints setNormalHintsAsJuce = nullptr;
juce::X11Symbols::XMoveResizeWindow moveResizeAsJuce = nullptr;

// Every size hint JUCE writes replaces the last: each carries the gravity.
void setNormalHintsKeepingTheClientInPlace (::Display* display, ::Window window, XSizeHints* hints)
{
    hints->flags |= PWinGravity;
    hints->win_gravity = StaticGravity;
    setNormalHintsAsJuce (display, window, hints);
}

/** What JUCE took off the client's position for the frame it knows of: the frame the window
    manager reports, scaled as JUCE scales it. */
juce::Point<int> frameTakenOffByJuce (::Window window)
{
    for (int i = juce::ComponentPeer::getNumPeers(); --i >= 0;)
    {
        const auto* peer = juce::ComponentPeer::getPeer (i);
        if ((::Window) (juce::pointer_sized_uint) peer->getNativeHandle() != window)
            continue;
        const auto frame = peer->getFrameSizeIfPresent();
        if (! frame)
            return {};
        const auto scaled = frame->multipliedBy (peer->getPlatformScaleFactor());
        return { scaled.getLeft(), scaled.getTop() };
    }
    return {};
}

void moveResizeByClientPosition (::Display* display, ::Window window, int x, int y, unsigned int width, unsigned int height)
{
    const auto frame = frameTakenOffByJuce (window);
    moveResizeAsJuce (display, window, x + frame.x, y + frame.y, width, height);
}
} // namespace

void placeWindowsByTheirClientPosition()
{
    JUCE_ASSERT_MESSAGE_THREAD
    auto* windowSystem = juce::XWindowSystem::getInstance();
    if (moveResizeAsJuce != nullptr || windowSystem == nullptr || ! windowSystem->isX11Available())
        return;

    auto& x11 = *juce::X11Symbols::getInstance();
    setNormalHintsAsJuce = std::exchange (x11.xSetWMNormalHints, setNormalHintsKeepingTheClientInPlace);
    moveResizeAsJuce = std::exchange (x11.xMoveResizeWindow, moveResizeByClientPosition);
}
#else
void placeWindowsByTheirClientPosition()
{
    // Elsewhere JUCE places a window by its client area.
}
#endif
