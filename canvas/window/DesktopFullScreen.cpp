#include "canvas/window/DesktopFullScreen.h"
#include "canvas/window/FullScreenRequest.h"
#include "engine/support/Log.h"

DesktopFullScreen::~DesktopFullScreen()
{
    if (watched != nullptr)
        watched->removeComponentListener (this);
}

// The window manager is asked first: it keeps the place the window has then to give back as the
// window leaves, and the bounds JUCE gives the window after it are those it gives too. JUCE's
// window hides its title bar, and shows it again, as it is laid out at new bounds: a window that
// already had them is laid out here, as nothing else lays it out.
void DesktopFullScreen::set (juce::Component& window, bool fullScreen)
{
    if (! window.isOnDesktop() || fullScreen == isOn (window))
        return;

    const auto bounds = window.getBounds();
    ask (window, fullScreen);
    juce::Desktop::getInstance().setKioskModeComponent (fullScreen ? &window : nullptr, false);
    if (window.getBounds() == bounds)
    {
        window.resized();
        window.repaint();
    }

    if (watched != nullptr)
        watched->removeComponentListener (this);
    watched = fullScreen ? &window : nullptr;
    if (watched != nullptr)
        watched->addComponentListener (this);
}

bool DesktopFullScreen::isOn (const juce::Component& window)
{
    return juce::Desktop::getInstance().getKioskModeComponent() == &window;
}

void DesktopFullScreen::ask (juce::Component& window, bool fullScreen)
{
    const auto asked = requestFullScreen (window, fullScreen);
    askedFor = fullScreen ? window.getPeer()->getNativeHandle() : nullptr;
    if (fullScreen)
        logLine (asked ? "Full screen: the window manager's full-screen state asked for the window."
                       : "Full screen: no window manager takes a full-screen state; the window covers its display itself.");
}

// JUCE makes the native window again where the window's style changes, with the kiosk's bounds
// but none of the window manager's state: a window manager keeps it out of a panel's strip again.
void DesktopFullScreen::componentParentHierarchyChanged (juce::Component& window)
{
    if (const auto* peer = window.getPeer(); peer != nullptr && isOn (window) && askedFor != peer->getNativeHandle())
        ask (window, true);
}
