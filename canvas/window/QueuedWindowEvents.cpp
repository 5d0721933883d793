// The X11 declarations JUCE keeps for code that works with its windows directly.
#define JUCE_GUI_BASICS_INCLUDE_XHEADERS 1
#include "canvas/window/QueuedWindowEvents.h"

#if JUCE_LINUX || JUCE_BSD
namespace
{
/** The type of the program's own message, asked of the display once. */
Atom wakeMessageType (::Display* display)
{
    static ::Display* knownDisplay = nullptr;
    static Atom type = None;
    if (std::exchange (knownDisplay, display) != display)
        type = juce::XWindowSystemUtilities::Atoms::getCreating (display, "SONOLUME_WAKE");
    return type;
}
} // namespace

void wakeForQueuedWindowEvents (juce::Component& window)
{
    auto* windowSystem = juce::XWindowSystem::getInstanceWithoutCreating();
    auto* peer = window.getPeer();
    if (windowSystem == nullptr || peer == nullptr)
        return;

    auto* display = windowSystem->getDisplay();
    auto& x11 = *juce::X11Symbols::getInstance();
    const juce::XWindowSystemUtilities::ScopedXLock lock;
    if (x11.xEventsQueued (display, QueuedAlready) == 0)
        return;

    // Sent without an event mask, it goes to the client that made the window: this program. JUCE
    // passes over a message of a type it does not know.
    XEvent wake {};
    wake.xclient.type = ClientMessage;
    wake.xclient.window = (::Window) (juce::pointer_sized_uint) peer->getNativeHandle();
    wake.xclient.message_type = wakeMessageType (display);
    wake.xclient.format = 32;
    x11.xSendEvent (display, wake.xclient.window, False, NoEventMask, &wake);
    x11.xFlush (display);
}
#else
void wakeForQueuedWindowEvents (juce::Component&)
{
    // Elsewhere the system hands every window event over as it comes.
}
#endif
