// The X11 declarations JUCE keeps for code that works with its windows directly.
#define JUCE_GUI_BASICS_INCLUDE_XHEADERS 1
#include "canvas/window/DesktopWatch.h"
#include "canvas/window/WorkArea.h"

namespace
{
/** The root window's size in the display's pixels: the screen's. Empty without a display. */
juce::Rectangle<int> readScreenSize()
{
#if JUCE_LINUX || JUCE_BSD
    auto* windowSystem = juce::XWindowSystem::getInstanceWithoutCreating();
    auto* display = windowSystem != nullptr ? windowSystem->getDisplay() : nullptr;
    if (display == nullptr)
        return {};

    const juce::XWindowSystemUtilities::ScopedXLock lock;
    auto& x11 = *juce::X11Symbols::getInstance();
    ::Window root = 0;
    int x = 0, y = 0;
    unsigned int width = 0, height = 0, border = 0, depth = 0;
    if (x11.xGetGeometry (display, x11.xDefaultRootWindow (display), &root, &x, &y, &width, &height, &border, &depth) == 0)
        return {};
    return { (int) width, (int) height };
#else
    return {};
#endif
}
} // namespace

bool DesktopWatch::poll()
{
    const auto now = read();
    const auto before = std::exchange (last, now);
    if (! before.has_value() || *before == now)
        return false;

    if (before->screen != now.screen)
        // The displays are the desktop's own; JUCE hands them out as constant.
        const_cast<juce::Displays&> (juce::Desktop::getInstance().getDisplays()).refresh();
    return true;
}

DesktopWatch::Desktop DesktopWatch::read()
{
    return { readScreenSize(), readDesktopWorkArea() };
}
