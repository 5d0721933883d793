#include "editor/window/WindowOpening.h"
#include "canvas/window/WindowFrame.h"

namespace
{
// About ten seconds of heartbeats: a window manager frames a new window at once, a loaded one
// within seconds; without one the window stays as it opened.
constexpr int framePolls = 600;
} // namespace

WindowOpening::~WindowOpening()
{
    stopWatching();
}

// JUCE's wrapper makes its window on the desktop: each resize and move before it shows would
// reach the display, a window manager may take the window from any of them, and the window's
// borders are final only once the wrapper is done.
void WindowOpening::holdOffDesktop (juce::TopLevelWindow& window)
{
    if (window.isVisible() || ! window.isOnDesktop())
        return;
    stopWatching();
    window.removeFromDesktop();
    heldWindow = &window;
    window.addComponentListener (this);
}

void WindowOpening::componentVisibilityChanged (juce::Component& component)
{
    auto* window = heldWindow.getComponent();
    if (&component != window || ! window->isVisible())
        return;

    stopWatching();
    if (fit)
        fit();
    window->addToDesktop();
    // As JUCE brings forward a window that shows on the desktop.
    window->toFront (true);
    shownWindow = window;
    framePollsLeft = framePolls;
}

void WindowOpening::fitWhenFramed()
{
    if (framePollsLeft <= 0)
        return;
    if (shownWindow == nullptr)
    {
        framePollsLeft = 0;
        return;
    }

    --framePollsLeft;
    if (findWindowFrame (*shownWindow).has_value())
    {
        framePollsLeft = 0;
        if (fit)
            fit();
    }
}

void WindowOpening::stopWatching()
{
    if (heldWindow != nullptr)
        heldWindow->removeComponentListener (this);
    heldWindow = nullptr;
}
