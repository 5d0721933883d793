// The X11 declarations JUCE keeps for code that works with its windows directly.
#define JUCE_GUI_BASICS_INCLUDE_XHEADERS 1
#include "canvas/window/WindowStacking.h"
#include "canvas/window/WindowFrame.h"

#if JUCE_LINUX || JUCE_BSD
namespace
{
// Two windows as children of the root, the level at which they are siblings and can be compared or
// restacked. The ids mean something only when the display is not null, so callers test that first.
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
    // A window without a frame, such as a pop-up, is its own top level. Callers hold the X lock
    // across this and what they do with the result.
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
    // A later index means higher in the stack; -1 stays for a window that is not among the root's
    // children.
    for (unsigned int i = 0; i < count; ++i)
    {
        if (children[i] == a)
            placeA = (int) i;
        if (children[i] == b)
            placeB = (int) i;
    }
    if (children != nullptr)
        x11.xFree (children);
    // Without the second test, a window found at 3 would count as above one that was not found, at
    // -1. A window is not above itself, as the places are equal.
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
    // The property names the owner's client window, not its frame, and untieTransientsOf compares
    // with the same id. Xlib reads items of format 32 as longs, which is what a ::Window is, so
    // its address can be passed as it stands.
    x11.xChangeProperty (windowSystem->getDisplay(), nativeWindowOf (*peer), XA_WM_TRANSIENT_FOR, XA_WINDOW, 32, PropModeReplace,
                         reinterpret_cast<unsigned char*> (&ownerWindow), 1);
}

// Goes through JUCE's desktop components and reads each one's property back from the server, so no
// record of ties is kept here. The list holds safe pointers, which turn null when a component is
// deleted: check each before tying it again.
juce::Array<juce::Component::SafePointer<juce::Component>> untieTransientsOf (juce::Component& owner)
{
    juce::Array<juce::Component::SafePointer<juce::Component>> untied;
    auto* ownerPeer = owner.getPeer();
    auto* windowSystem = juce::XWindowSystem::getInstanceWithoutCreating();
    if (ownerPeer == nullptr || windowSystem == nullptr)
        return untied;

    const juce::XWindowSystemUtilities::ScopedXLock lock;
    auto* display = windowSystem->getDisplay();
    auto& x11 = *juce::X11Symbols::getInstance();
    auto& desktop = juce::Desktop::getInstance();
    for (int i = desktop.getNumComponents(); --i >= 0;)
    {
        auto* other = desktop.getComponent (i);
        auto* peer = other->getPeer();
        if (other == &owner || peer == nullptr)
            continue;

        ::Atom type = 0;
        int format = 0;
        unsigned long count = 0, left = 0;
        unsigned char* data = nullptr;
        const auto read = x11.xGetWindowProperty (display, nativeWindowOf (*peer), XA_WM_TRANSIENT_FOR, 0, 1, False, XA_WINDOW,
                                                  &type, &format, &count, &left, &data);
        // Type and count are tested before the data is read as a window: a property that is
        // missing or of another type fails here. A window transient for some other owner keeps its
        // tie.
        const auto tied = read == Success && data != nullptr && type == XA_WINDOW && count == 1
                          && *reinterpret_cast<::Window*> (data) == nativeWindowOf (*ownerPeer);
        // Freed only after the comparison above has read it, and before the loop can move on.
        if (data != nullptr)
            x11.xFree (data);
        if (! tied)
            continue;

        x11.xDeleteProperty (display, nativeWindowOf (*peer), XA_WM_TRANSIENT_FOR);
        untied.add (other);
    }
    // Deleting a property waits for no answer, so the requests could otherwise sit in Xlib's
    // buffer while the caller goes on to restack.
    x11.xFlush (display);
    return untied;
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
    // A window already above the other is left alone, since raising it would also put it over
    // unrelated windows. When the stack can't be read, isAbove gives false and the window is
    // raised.
    if (topLevels.display == nullptr || isAbove (topLevels.display, topLevels.window, topLevels.other))
        return;

    // Raises a mapped window (JUCE's symbols have no XRaiseWindow).
    auto& x11 = *juce::X11Symbols::getInstance();
    x11.xMapRaised (topLevels.display, topLevels.window);
    x11.xFlush (topLevels.display);
}

// The window itself is not raised; those above it are lowered instead. With W, A, a pop-up and B
// from the bottom up, A and B go under W and the pop-up stays over it.
void bringAboveOwnWindows (juce::Component& window)
{
    auto& desktop = juce::Desktop::getInstance();
    for (int i = desktop.getNumComponents(); --i >= 0;)
    {
        auto* other = desktop.getComponent (i);
        const auto* peer = other->getPeer();
        // Hidden windows, those without a native window and temporary ones are passed over.
        if (other == &window || ! other->isVisible() || peer == nullptr
            || (peer->getStyleFlags() & juce::ComponentPeer::windowIsTemporary) != 0)
            continue;

        // Windows already below keep their place. The stack is read afresh for each one, as the
        // previous round may have changed it.
        if (liesAbove (*other, window))
            placeBehind (*other, window);
    }
}
#else
void makeTransientFor (juce::Component&, juce::Component&)
{
    // Elsewhere JUCE has no such tie between two windows.
}

juce::Array<juce::Component::SafePointer<juce::Component>> untieTransientsOf (juce::Component&)
{
    // With no ties to undo, the caller gets an empty list and has none to restore.
    return {};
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
    // False leaves the keyboard focus where it is: only the order is to change.
    window.toFront (false);
}
#endif
