// The X11 declarations JUCE keeps for code that works with its windows directly.
#define JUCE_GUI_BASICS_INCLUDE_XHEADERS 1
#include "canvas/window/WindowFrame.h"

#if JUCE_LINUX || JUCE_BSD
::Window topLevelOf (::Display* display, ::Window window)
{
    auto& x11 = *juce::X11Symbols::getInstance();
    // Climbs one parent a round: a client inside a decoration window inside a frame takes three
    // rounds, and the last finds the root as parent and returns the frame. An unframed window
    // returns itself in the first round.
    for (;;)
    {
        ::Window root = 0, parent = 0, *children = nullptr;
        unsigned int count = 0;
        if (x11.xQueryTree (display, window, &root, &parent, &children, &count) == 0)
            return window;
        // Only the parent is wanted, but Xlib allocates the list of children on each query, so it
        // is freed before either way out of the round.
        if (children != nullptr)
            x11.xFree (children);
        if (parent == 0 || parent == root)
            return window;
        window = parent;
    }
}

std::optional<juce::BorderSize<int>> findWindowFrame (juce::Component& window)
{
    auto* peer = window.getPeer();
    auto* windowSystem = juce::XWindowSystem::getInstanceWithoutCreating();
    if (peer == nullptr || windowSystem == nullptr)
        return {};

    const juce::XWindowSystemUtilities::ScopedXLock lock;
    auto& x11 = *juce::X11Symbols::getInstance();
    auto* display = windowSystem->getDisplay();
    const auto client = (::Window) (juce::pointer_sized_uint) peer->getNativeHandle();
    const auto frame = topLevelOf (display, client);
    // Viewable once the window manager has placed its frame and shown it.
    XWindowAttributes attributes {};
    // A window that is its own top level has no frame around it, so there is nothing to measure.
    if (frame == client || x11.xGetWindowAttributes (display, client, &attributes) == 0 || attributes.map_state != IsViewable)
        return {};

    ::Window root = 0, child = 0;
    int frameX = 0, frameY = 0, clientX = 0, clientY = 0, unused = 0;
    unsigned int frameWidth = 0, frameHeight = 0, frameEdge = 0, clientWidth = 0, clientHeight = 0, depth = 0, edge = 0;
    // A position from xGetGeometry is relative to the parent. For the frame that is the root, but
    // for the client it is a window inside the frame, so the client's position is discarded and
    // its corner translated to root coordinates instead.
    if (x11.xGetGeometry (display, frame, &root, &frameX, &frameY, &frameWidth, &frameHeight, &frameEdge, &depth) == 0
        || x11.xGetGeometry (display, client, &root, &unused, &unused, &clientWidth, &clientHeight, &edge, &depth) == 0
        || x11.xTranslateCoordinates (display, client, root, 0, 0, &clientX, &clientY, &child) == 0)
        return {};

    // The frame's own border lies outside the size the server gives it.
    const auto outer = juce::Rectangle<int> (frameX, frameY, (int) (frameWidth + 2 * frameEdge), (int) (frameHeight + 2 * frameEdge));
    const auto inner = juce::Rectangle<int> (clientX, clientY, (int) clientWidth, (int) clientHeight);
    const auto scale = peer->getPlatformScaleFactor();
    // From the server's pixels to JUCE's units: 30 pixels at a scale of 1.5 give 20. A side where
    // the client reaches past the frame counts as 0.
    const auto logical = [scale] (int pixels) { return juce::jmax (0, juce::roundToInt (pixels / scale)); };
    // In BorderSize's order of top, left, bottom, right. A frame at 100,50 around a client at
    // 104,74 gives 24 on top and 4 on the left.
    return juce::BorderSize<int> (logical (inner.getY() - outer.getY()), logical (inner.getX() - outer.getX()),
                                  logical (outer.getBottom() - inner.getBottom()), logical (outer.getRight() - inner.getRight()));
}
#else
std::optional<juce::BorderSize<int>> findWindowFrame (juce::Component& window)
{
    // Elsewhere JUCE knows the frame itself.
    if (const auto* peer = window.getPeer())
        return peer->getFrameSizeIfPresent();
    return {};
}
#endif
