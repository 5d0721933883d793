// The X11 declarations JUCE keeps for code that works with its windows directly.
#define JUCE_GUI_BASICS_INCLUDE_XHEADERS 1
#include "canvas/window/FullScreenRequest.h"

#include <algorithm>
#include <vector>

#if JUCE_LINUX || JUCE_BSD
namespace
{
// EWMH's actions on a state, and the source that says a program asks (not a pager).
constexpr long removeState = 0, addState = 1, fromAnApplication = 1;
// More states than any window manager defines.
constexpr long mostAtoms = 64;

using juce::XWindowSystemUtilities::Atoms;
using juce::XWindowSystemUtilities::GetXProperty;

/** A property of 32-bit items of that type; empty where it is missing, of another kind, or on a
    window that has gone. */
std::vector<unsigned long> readItems (::Display* display, ::Window window, Atom property, Atom type)
{
    if (property == None)
        return {};
    const GetXProperty read (display, window, property, 0, mostAtoms, false, type);
    if (! read.success || read.actualType != type || read.actualFormat != 32)
        return {};
    // Xlib hands 32-bit items over as longs.
    const auto* items = reinterpret_cast<const unsigned long*> (read.data);
    return { items, items + read.numItems };
}

bool holds (const std::vector<unsigned long>& items, unsigned long item)
{
    return std::find (items.begin(), items.end(), item) != items.end();
}

bool takesFullScreen (::Display* display)
{
    const auto root = juce::X11Symbols::getInstance()->xDefaultRootWindow (display);
    const auto check = Atoms::getIfExists (display, "_NET_SUPPORTING_WM_CHECK");
    const auto checkWindow = readItems (display, root, check, XA_WINDOW);
    return ! checkWindow.empty() && readItems (display, checkWindow.front(), check, XA_WINDOW) == checkWindow
           && holds (readItems (display, root, Atoms::getIfExists (display, "_NET_SUPPORTED"), XA_ATOM),
                     Atoms::getIfExists (display, "_NET_WM_STATE_FULLSCREEN"));
}

/** ICCCM: a window manager that has taken a window up gives it a WM_STATE other than withdrawn. */
bool isTakenUp (::Display* display, ::Window window)
{
    const auto wmState = Atoms::getIfExists (display, "WM_STATE");
    const auto state = readItems (display, window, wmState, wmState);
    return ! state.empty() && state.front() != WithdrawnState;
}

void writeOwnState (::Display* display, ::Window window, Atom stateProperty, Atom fullScreenState, bool fullScreen)
{
    auto states = readItems (display, window, stateProperty, XA_ATOM);
    states.erase (std::remove (states.begin(), states.end(), fullScreenState), states.end());
    if (fullScreen)
        states.push_back (fullScreenState);
    juce::X11Symbols::getInstance()->xChangeProperty (display, window, stateProperty, XA_ATOM, 32, PropModeReplace,
                                                      reinterpret_cast<unsigned char*> (states.data()), (int) states.size());
}
} // namespace

bool requestFullScreen (juce::Component& window, bool fullScreen)
{
    auto* peer = window.getPeer();
    auto* windowSystem = juce::XWindowSystem::getInstanceWithoutCreating();
    if (peer == nullptr || windowSystem == nullptr)
        return false;

    const juce::XWindowSystemUtilities::ScopedXLock lock;
    auto* display = windowSystem->getDisplay();
    if (! takesFullScreen (display))
        return false;

    auto& x11 = *juce::X11Symbols::getInstance();
    const auto client = (::Window) (juce::pointer_sized_uint) peer->getNativeHandle();
    const auto stateProperty = Atoms::getCreating (display, "_NET_WM_STATE");
    const auto fullScreenState = Atoms::getCreating (display, "_NET_WM_STATE_FULLSCREEN");
    if (! isTakenUp (display, client))
        writeOwnState (display, client, stateProperty, fullScreenState, fullScreen);

    // Also to a window being taken up: it comes after the map, and the window manager answers it
    // once the window is its own.
    XEvent message {};
    message.xclient.type = ClientMessage;
    message.xclient.window = client;
    message.xclient.message_type = stateProperty;
    message.xclient.format = 32;
    message.xclient.data.l[0] = fullScreen ? addState : removeState;
    message.xclient.data.l[1] = (long) fullScreenState;
    message.xclient.data.l[3] = fromAnApplication;
    x11.xSendEvent (display, x11.xDefaultRootWindow (display), False, SubstructureRedirectMask | SubstructureNotifyMask, &message);
    x11.xFlush (display);
    return true;
}
#else
bool requestFullScreen (juce::Component&, bool)
{
    // Elsewhere JUCE's kiosk mode is the system's own full screen.
    return false;
}
#endif
