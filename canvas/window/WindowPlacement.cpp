// The X11 declarations JUCE keeps for code that works with its windows directly.
#define JUCE_GUI_BASICS_INCLUDE_XHEADERS 1
#include "canvas/window/WindowPlacement.h"

#if JUCE_LINUX || JUCE_BSD
namespace
{
// JUCE's own calls, which the program's wrap.
juce::X11Symbols::XSetWMNormalHints setNormalHintsAsJuce = nullptr;
juce::X11Symbols::XMoveResizeWindow moveResizeAsJuce = nullptr;
juce::X11Symbols::XTranslateCoordinates translateAsJuce = nullptr;

const juce::ComponentPeer* peerOf (::Window window)
{
    for (int i = juce::ComponentPeer::getNumPeers(); --i >= 0;)
        if (const auto* peer = juce::ComponentPeer::getPeer (i); (::Window) (juce::pointer_sized_uint) peer->getNativeHandle() == window)
            return peer;
    return nullptr;
}

/** Where JUCE put the window, in the display's pixels. */
juce::Point<int> placePutAt (const juce::ComponentPeer& peer)
{
    return juce::Desktop::getInstance().getDisplays().logicalToPhysical (peer.getBounds().getPosition());
}

/** A window manager has taken the window into its frame and not yet shown it: the frame may still
    lie where the window manager made it (openbox: the screen's corner) until it is placed. */
bool isBeingFramed (::Display* display, ::Window window)
{
    auto& x11 = *juce::X11Symbols::getInstance();
    XWindowAttributes attributes {};
    if (x11.xGetWindowAttributes (display, window, &attributes) == 0 || attributes.map_state == IsViewable)
        return false;
    ::Window root = 0, parent = 0, *children = nullptr;
    unsigned int count = 0;
    if (x11.xQueryTree (display, window, &root, &parent, &children, &count) == 0)
        return false;
    if (children != nullptr)
        x11.xFree (children);
    return parent != root;
}

// JUCE reads a window's place from the server as it hears the window was configured, and takes
// it for a move. A window manager framing the window may have reparented it by then into a frame
// it has not placed yet: on a busy machine JUCE took the screen's corner for the window's place
// and put it there (the Options window at 0,0 under openbox, its title bar off the screen). Until
// the window shows in its frame, its place is the one JUCE put it at.
Bool translateKeepingAFramedWindowInPlace (::Display* display, ::Window from, ::Window to, int x, int y, int* toX, int* toY, ::Window* child)
{
    const auto* peer = peerOf (from);
    if (peer == nullptr || x != 0 || y != 0 || to != DefaultRootWindow (display) || ! isBeingFramed (display, from))
        return translateAsJuce (display, from, to, x, y, toX, toY, child);
    const auto place = placePutAt (*peer);
    *toX = place.x;
    *toY = place.y;
    *child = 0;
    return True;
}

// Every size hint JUCE writes replaces the last: each carries the gravity, and the place JUCE put
// the window at. JUCE writes a resizable window's limits alone as it hears the window was
// configured (one with the window manager's title bar), and a window manager that takes the window
// after that, as a busy machine's may, places it itself (openbox at 0,0).
void setNormalHintsKeepingTheClientInPlace (::Display* display, ::Window window, XSizeHints* hints)
{
    hints->flags |= PWinGravity;
    hints->win_gravity = StaticGravity;
    if (const auto* peer = peerOf (window); peer != nullptr && (hints->flags & USPosition) == 0)
    {
        const auto place = placePutAt (*peer);
        hints->flags |= USPosition;
        hints->x = place.x;
        hints->y = place.y;
    }
    setNormalHintsAsJuce (display, window, hints);
}

/** What JUCE took off the client's position for the frame it knows of: the frame the window
    manager reports, scaled as JUCE scales it. */
juce::Point<int> frameTakenOffByJuce (::Window window)
{
    const auto* peer = peerOf (window);
    const auto frame = peer != nullptr ? peer->getFrameSizeIfPresent() : juce::ComponentPeer::OptionalBorderSize {};
    if (! frame)
        return {};
    const auto scaled = frame->multipliedBy (peer->getPlatformScaleFactor());
    return { scaled.getLeft(), scaled.getTop() };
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
    translateAsJuce = std::exchange (x11.xTranslateCoordinates, translateKeepingAFramedWindowInPlace);
}
#else
void placeWindowsByTheirClientPosition()
{
    // Elsewhere JUCE places a window by its client area.
}
#endif
