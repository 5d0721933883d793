/*
 * Works out the Tab order afresh for each request from JUCE. stops() takes JUCE's own list, drops
 * the controls within the parts left out and sorts each read part's run by lines; step() then
 * moves through the result and wraps round, and getAllComponents() filters it by parent. Nothing
 * is cached, so a control shown, hidden or moved counts from the next key press.
 */
#include "canvas/kit/controls/TabOrder.h"

namespace
{
using Stops = std::vector<juce::Component*>;

bool isWithin (const juce::Component* part, const juce::Component* c)
{
    // True at any depth but not for the part itself. A null part contains nothing, so a null entry
    // in either list has no effect.
    return part != nullptr && part->isParentOf (c);
}

/** Lines from the top, each left to right. A control is on the line of the topmost control not yet
    placed where either one's height holds the other's middle: controls of a row, centred on it,
    whatever their heights, or a tall one beside short ones. */
void sortInReadingOrder (Stops::iterator first, Stops::iterator last)
{
    std::stable_sort (first, last, [] (const juce::Component* a, const juce::Component* b) { return a->getScreenY() < b->getScreenY(); });
    while (first != last)
    {
        // A copy of the bounds of the topmost control left, which stands for the whole line.
        const auto line = (*first)->getScreenBounds();
        const auto onLine = [line] (const juce::Component* c)
        {
            const auto bounds = c->getScreenBounds();
            // A control spanning 0 to 40 and one spanning 12 to 32 share a line, as 22 lies within
            // the first. One spanning 30 to 50 does not: its middle, 40, is past the first's end,
            // and 20 is above its top.
            return line.getVerticalRange().contains (bounds.getCentreY()) || bounds.getVerticalRange().contains (line.getCentreY());
        };
        // Stable, so the controls left over stay sorted by their tops and the next round again
        // starts with the topmost.
        const auto end = std::stable_partition (std::next (first), last, onLine);
        std::stable_sort (first, end, [] (const juce::Component* a, const juce::Component* b) { return a->getScreenX() < b->getScreenX(); });
        first = end;
    }
}
} // namespace

// Keeps the root by reference and the parts as plain pointers, which every request follows: they
// must outlive their use here.
TabOrder::TabOrder (juce::Component& rootToOrder, std::vector<const juce::Component*> partsToRead,
                    std::vector<const juce::Component*> partsLeftOut, Default whatDefaults)
    : root (rootToOrder), readParts (std::move (partsToRead)), leftOut (std::move (partsLeftOut)), defaultStop (whatDefaults)
{
}

// JUCE lists a part's controls together, one part after the other, sorted by their tops.
std::vector<juce::Component*> TabOrder::stops() const
{
    auto found = juce::KeyboardFocusTraverser().getAllComponents (&root);
    found.erase (std::remove_if (found.begin(), found.end(),
                                 [this] (const juce::Component* c)
                                 { return std::any_of (leftOut.begin(), leftOut.end(), [c] (auto* part) { return isWithin (part, c); }); }),
                 found.end());

    for (const auto* part : readParts)
    {
        const auto inPart = [part] (const juce::Component* c) { return isWithin (part, c); };
        // The run is unbroken because JUCE lists a part's controls together. A part with no stops
        // gives an empty range, which the sort leaves alone.
        const auto first = std::find_if (found.begin(), found.end(), inPart);
        sortInReadingOrder (first, std::find_if_not (first, found.end(), inPart));
    }
    return found;
}

juce::Component* TabOrder::step (juce::Component* current, bool forwards) const
{
    const auto all = stops();
    if (all.empty())
        return nullptr;

    const auto at = std::find (all.begin(), all.end(), current);
    // Also the way in when current is null: Tab starts at the first stop, Shift+Tab at the last.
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

juce::Component* TabOrder::getDefaultComponent (juce::Component* parent)
{
    if (defaultStop == Default::none)
        return nullptr;
    const auto within = getAllComponents (parent);
    return within.empty() ? nullptr : within.front();
}

std::vector<juce::Component*> TabOrder::getAllComponents (juce::Component* parent)
{
    auto all = stops();
    all.erase (std::remove_if (all.begin(), all.end(), [parent] (const juce::Component* c) { return ! isWithin (parent, c); }),
               all.end());
    return all;
}
