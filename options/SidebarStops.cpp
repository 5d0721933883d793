/*
 * Keeps a keyboard stop for each entry of optionsPages, in that order, and moves the stops over
 * the rows the sidebar currently has. A stop's position in the list doubles as its page number in
 * place, moveFrom and pageOf, so a page's index must equal its position in optionsPages.
 */
#include "options/SidebarStops.h"
#include "options/OptionsCallbacks.h"

SidebarStops::SidebarStops (juce::Component& panel, int focusOrder)
{
    for (const auto& page : optionsPages)
    {
        auto& stop = *stops.emplace_back (std::make_unique<TabStop> (page.title));
        stop.setExplicitFocusOrder (focusOrder);
        // The index is copied, as the loop's page is gone when the key comes.
        stop.onPress = [this, index = page.index] { callIfSet (onChosen, index); };
        stop.onKey = [this, index = page.index] (const juce::KeyPress& key)
        {
            if (key.isKeyCode (juce::KeyPress::upKey))
                return moveFrom (index, -1);
            if (key.isKeyCode (juce::KeyPress::downKey))
                return moveFrom (index, 1);
            return false;
        };
        panel.addChildComponent (stop);
    }
}

void SidebarStops::place (const std::vector<SidebarRow>& rows)
{
    // A page without a row keeps an empty rectangle, which replaces the area its stop had before.
    std::vector<juce::Rectangle<int>> areas (stops.size());
    for (const auto& row : rows)
        if (row.kind == SidebarRow::pageRow && juce::isPositiveAndBelow (row.page, (int) areas.size()))
            areas[(size_t) row.page] = row.bounds;
    for (size_t page = 0; page < stops.size(); ++page)
        stops[page]->place (areas[page]);
}

int SidebarStops::pageOf (const juce::Component* component) const
{
    const auto found = std::find_if (stops.begin(), stops.end(), [component] (const auto& stop) { return stop.get() == component; });
    return found == stops.end() ? -1 : (int) std::distance (stops.begin(), found);
}

bool SidebarStops::moveFrom (int page, int step)
{
    // Hidden stops are passed over: with pages 3 and 4 filtered out, Down on page 2 lands on 5.
    // There is no wrapping at either end.
    for (auto next = page + step; juce::isPositiveAndBelow (next, (int) stops.size()); next += step)
    {
        if (stops[(size_t) next]->isVisible())
        {
            stops[(size_t) next]->grabKeyboardFocus();
            return true;
        }
    }
    return false;
}
