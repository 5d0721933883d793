#include "canvas/kit/controls/TabOrder.h"

namespace
{
bool isWithin (const juce::Component* part, const juce::Component* c)
{
    return part != nullptr && part->isParentOf (c);
}
} // namespace

TabOrder::TabOrder (juce::Component& rootToOrder, std::vector<const juce::Component*> barRows,
                    std::vector<const juce::Component*> partsLeftOut)
    : root (rootToOrder), rows (std::move (barRows)), leftOut (std::move (partsLeftOut))
{
}

// JUCE lists a part's controls together, each bar's one after the other, sorted by their tops.
std::vector<juce::Component*> TabOrder::stops() const
{
    auto found = juce::KeyboardFocusTraverser().getAllComponents (&root);
    found.erase (std::remove_if (found.begin(), found.end(),
                                 [this] (const juce::Component* c)
                                 { return std::any_of (leftOut.begin(), leftOut.end(), [c] (auto* part) { return isWithin (part, c); }); }),
                 found.end());

    for (const auto* row : rows)
    {
        const auto inRow = [row] (const juce::Component* c) { return isWithin (row, c); };
        const auto first = std::find_if (found.begin(), found.end(), inRow);
        const auto last = std::find_if_not (first, found.end(), inRow);
        std::stable_sort (first, last, [] (const juce::Component* a, const juce::Component* b)
                          { return a->getScreenX() < b->getScreenX(); });
    }
    return found;
}

juce::Component* TabOrder::step (juce::Component* current, bool forwards) const
{
    const auto all = stops();
    if (all.empty())
        return nullptr;

    const auto at = std::find (all.begin(), all.end(), current);
    if (at == all.end())
        return forwards ? all.front() : all.back();
    if (forwards)
        return std::next (at) == all.end() ? all.front() : *std::next (at);
    return at == all.begin() ? all.back() : *std::prev (at);
}

juce::Component* TabOrder::getNextComponent (juce::Component* current)
{
    return step (current, true);
}

juce::Component* TabOrder::getPreviousComponent (juce::Component* current)
{
    return step (current, false);
}

juce::Component* TabOrder::getDefaultComponent (juce::Component*)
{
    return nullptr;
}

std::vector<juce::Component*> TabOrder::getAllComponents (juce::Component* parent)
{
    auto all = stops();
    all.erase (std::remove_if (all.begin(), all.end(), [parent] (const juce::Component* c) { return ! isWithin (parent, c); }),
               all.end());
    return all;
}
