// The X11 declarations JUCE keeps for code that works with its windows directly.
#define JUCE_GUI_BASICS_INCLUDE_XHEADERS 1
#include "canvas/window/WindowStacking.h"
#include "canvas/window/WindowFrame.h"

#if JUCE_LINUX || JUCE_BSD
namespace
{
struct TopLevels
{
    ::Display* display = nullptr;
    ::Window window = 0, other = 0;
};

::Window nativeWindowOf (const juce::ComponentPeer& peer)
{
    return (::Window) (juce::pointer_sized_uint) peer.getNativeHandle();
}

/** Both windows' top-level windows, or a null display while either has no native window. */
TopLevels findTopLevels (juce::Component& window, juce::Component& other)
{
    auto* peer = window.getPeer();
    auto* otherPeer = other.getPeer();
    auto* windowSystem = juce::XWindowSystem::getInstanceWithoutCreating();
    if (peer == nullptr || otherPeer == nullptr || windowSystem == nullptr)
        return {};
    auto* display = windowSystem->getDisplay();
    return { display, topLevelOf (display, nativeWindowOf (*peer)), topLevelOf (display, nativeWindowOf (*otherPeer)) };
}

/** Whether a lies above b among the root window's children. */
bool isAbove (::Display* display, ::Window a, ::Window b)
{
    auto& x11 = *juce::X11Symbols::getInstance();
    ::Window root = 0, parent = 0, *children = nullptr;
    unsigned int count = 0;
    if (x11.xQueryTree (display, x11.xDefaultRootWindow (display), &root, &parent, &children, &count) == 0)
        return false;

    // Bottom first.
    int placeA = -1, placeB = -1;
    for (unsigned int i = 0; i < count; ++i)
    {
        if (children[i] == a)
            placeA = (int) i;
        if (children[i] == b)
            placeB = (int) i;
    }
    if (children != nullptr)
        x11.xFree (children);
    return placeA > placeB && placeB >= 0;
}

/** Whether one window lies above the other; false while either has no native window. */
bool liesAbove (juce::Component& window, juce::Component& other)
{
    const juce::XWindowSystemUtilities::ScopedXLock lock;
    const auto topLevels = findTopLevels (window, other);
    return topLevels.display != nullptr && isAbove (topLevels.display, topLevels.window, topLevels.other);
}
} // namespace

void makeTransientFor (juce::Component& window, juce::Component& owner)
{
    auto* peer = window.getPeer();
    auto* ownerPeer = owner.getPeer();
    auto* windowSystem = juce::XWindowSystem::getInstanceWithoutCreating();
    if (peer == nullptr || ownerPeer == nullptr || windowSystem == nullptr)
        return;

    const juce::XWindowSystemUtilities::ScopedXLock lock;
    auto ownerWindow = nativeWindowOf (*ownerPeer);
    auto& x11 = *juce::X11Symbols::getInstance();
    x11.xChangeProperty (windowSystem->getDisplay(), nativeWindowOf (*peer), XA_WM_TRANSIENT_FOR, XA_WINDOW, 32, PropModeReplace,
                         reinterpret_cast<unsigned char*> (&ownerWindow), 1);
}

void placeBehind (juce::Component& window, juce::Component& other)
{
    const juce::XWindowSystemUtilities::ScopedXLock lock;
    const auto topLevels = findTopLevels (window, other);
    if (topLevels.display == nullptr)
        return;

    // The first window keeps its place; the second goes directly under it.
    ::Window stack[] = { topLevels.other, topLevels.window };
    auto& x11 = *juce::X11Symbols::getInstance();
    x11.xRestackWindows (topLevels.display, stack, 2);
    x11.xFlush (topLevels.display);
}

void keepAbove (juce::Component& window, juce::Component& other)
{
    const juce::XWindowSystemUtilities::ScopedXLock lock;
    const auto topLevels = findTopLevels (window, other);
    if (topLevels.display == nullptr || isAbove (topLevels.display, topLevels.window, topLevels.other))
        return;

    // Raises a mapped window (JUCE's symbols have no XRaiseWindow).
    auto& x11 = *juce::X11Symbols::getInstance();
    x11.xMapRaised (topLevels.display, topLevels.window);
    x11.xFlush (topLevels.display);
}

void bringAboveOwnWindows (juce::Component& window)
{
    auto& desktop = juce::Desktop::getInstance();
    for (int i = desktop.getNumComponents(); --i >= 0;)
    {
        auto* other = desktop.getComponent (i);
        const auto* peer = other->getPeer();
        if (other == &window || ! other->isVisible() || peer == nullptr
            || (peer->getStyleFlags() & juce::ComponentPeer::windowIsTemporary) != 0)
            continue;

        if (liesAbove (*other, window))
            placeBehind (*other, window);
    }
}
#else
void makeTransientFor (juce::Component&, juce::Component&)
{
    // Elsewhere JUCE has no such tie between two windows.
}

void placeBehind (juce::Component& window, juce::Component& other)
{
    window.toBehind (&other);
}

void keepAbove (juce::Component&, juce::Component&)
{
    // Elsewhere the always-on-top flag keeps a window above the others.
}

void bringAboveOwnWindows (juce::Component& window)
{
    window.toFront (false);
}
#endif
