// The X11 declarations JUCE keeps for code that works with its windows directly.
#define JUCE_GUI_BASICS_INCLUDE_XHEADERS 1
#include "canvas/window/PointerFocus.h"

#if JUCE_LINUX || JUCE_BSD
namespace
{
// JUCE's own call, which the program's wraps.
juce::X11Symbols::XGetInputFocus getInputFocusAsJuce = nullptr;

/** The innermost window under the pointer, or the root window where it is over none. */
::Window innermostWindowUnderThePointer (::Display* display)
{
    auto& x11 = *juce::X11Symbols::getInstance();
    auto window = x11.xDefaultRootWindow (display);
    for (;;)
    {
        ::Window root = 0, child = 0;
        int rootX = 0, rootY = 0, x = 0, y = 0;
        unsigned int buttons = 0;
        if (! x11.xQueryPointer (display, window, &root, &child, &rootX, &rootY, &x, &y, &buttons) || child == None)
            return window;
        window = child;
    }
}

/** Whether the window is one of the program's pop-ups, which no window manager frames. */
bool isOwnPopup (::Window window)
{
    for (int i = juce::ComponentPeer::getNumPeers(); --i >= 0;)
    {
        const auto* peer = juce::ComponentPeer::getPeer (i);
        if ((::Window) (juce::pointer_sized_uint) peer->getNativeHandle() == window)
            return (peer->getStyleFlags() & juce::ComponentPeer::windowIsTemporary) != 0;
    }
    return false;
}

// Without a window manager the focus follows the pointer too: only the program's pop-ups, which
// a window manager's focus passes over, are answered for.
void getInputFocusFollowingThePointer (::Display* display, ::Window* focus, int* revertTo)
{
    getInputFocusAsJuce (display, focus, revertTo);
    if (*focus != PointerRoot)
        return;
    if (const auto underThePointer = innermostWindowUnderThePointer (display); isOwnPopup (underThePointer))
        *focus = underThePointer;
}
} // namespace

void answerFocusWithThePointersWindow()
{
    JUCE_ASSERT_MESSAGE_THREAD
    auto* windowSystem = juce::XWindowSystem::getInstance();
    if (getInputFocusAsJuce != nullptr || windowSystem == nullptr || ! windowSystem->isX11Available())
        return;

    getInputFocusAsJuce = std::exchange (juce::X11Symbols::getInstance()->xGetInputFocus, getInputFocusFollowingThePointer);
}
#else
void answerFocusWithThePointersWindow()
{
    // Elsewhere a window holds the focus, or none does.
}
#endif
