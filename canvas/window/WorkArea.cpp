// The X11 declarations JUCE keeps for code that works with its windows directly.
#define JUCE_GUI_BASICS_INCLUDE_XHEADERS 1
#include "canvas/window/WorkArea.h"

#include <vector>

std::optional<juce::Rectangle<int>> findWorkArea (const juce::Component* window)
{
    const auto& displays = juce::Desktop::getInstance().getDisplays();
    const auto* topLevel = window != nullptr ? window->getTopLevelComponent() : nullptr;
    const auto* display = topLevel != nullptr && topLevel->isOnDesktop() ? displays.getDisplayForRect (topLevel->getScreenBounds())
                                                                          : nullptr;
    if (display == nullptr)
        display = displays.getPrimaryDisplay();
    if (display == nullptr)
        return {};

    const auto monitor = display->userArea;
    const auto desktop = readDesktopWorkArea();
    if (! desktop)
        return monitor;
    const auto within = monitor.getIntersection (displays.physicalToLogical (*desktop, display));
    return within.isEmpty() ? monitor : within;
}

#if JUCE_LINUX || JUCE_BSD
namespace
{
// Room for the work areas of 64 desktops.
constexpr long mostCardinals = 256;
// No screen is this large: a larger value is a fault of whoever wrote it.
constexpr unsigned long largestCoordinate = 1 << 16;

/** A property of 32-bit cardinals on the window; empty where it is missing or of another kind. */
std::vector<unsigned long> readCardinals (::Display* display, ::Window window, const char* name)
{
    const auto atom = juce::XWindowSystemUtilities::Atoms::getIfExists (display, name);
    if (atom == None)
        return {};
    const juce::XWindowSystemUtilities::GetXProperty property (display, window, atom, 0, mostCardinals, false, XA_CARDINAL);
    if (! property.success || property.actualType != XA_CARDINAL || property.actualFormat != 32)
        return {};
    // Xlib hands 32-bit items over as longs.
    const auto* items = reinterpret_cast<const unsigned long*> (property.data);
    return { items, items + property.numItems };
}
} // namespace

std::optional<juce::Rectangle<int>> readDesktopWorkArea()
{
    auto* windowSystem = juce::XWindowSystem::getInstanceWithoutCreating();
    auto* display = windowSystem != nullptr ? windowSystem->getDisplay() : nullptr;
    if (display == nullptr)
        return {};

    const juce::XWindowSystemUtilities::ScopedXLock lock;
    const auto root = juce::X11Symbols::getInstance()->xDefaultRootWindow (display);
    const auto areas = readCardinals (display, root, "_NET_WORKAREA");
    const auto current = readCardinals (display, root, "_NET_CURRENT_DESKTOP");
    const auto desktop = current.empty() ? 0 : current.front();
    if (desktop >= areas.size() / 4)
        return {};

    const auto value = [&] (size_t item) { return (int) juce::jmin (areas[4 * desktop + item], largestCoordinate); };
    const juce::Rectangle<int> area (value (0), value (1), value (2), value (3));
    if (area.isEmpty())
        return {};
    return area;
}
#else
std::optional<juce::Rectangle<int>> readDesktopWorkArea()
{
    // Elsewhere JUCE's user area is the work area already.
    return {};
}
#endif
