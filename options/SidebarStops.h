#pragma once
#include "canvas/kit/controls/TabStop.h"
#include "options/SidebarRows.h"

// The stops of Tab on the options sidebar's page rows, which the panel paints: one over each row
// the search shows, named by its page's title, and none for a page the search hides. Return or
// Space shows the row's page; Up and Down go to the row above or below. Message thread only.
class SidebarStops
{
public:
    /** Adds a hidden stop per page to the panel, each with that explicit focus order. */
    SidebarStops (juce::Component& panel, int focusOrder);

    /** Over the page rows among these, each shown; the other stops hidden. */
    void place (const std::vector<SidebarRow>& rows);

    /** The page whose stop that is, or -1. */
    int pageOf (const juce::Component* component) const;

    /** Return or Space on a page's stop. */
    std::function<void (int page)> onChosen;

private:
    /** Gives the keyboard to the next shown stop that way from the page's; false where none is. */
    bool moveFrom (int page, int step);

    std::vector<std::unique_ptr<TabStop>> stops;

    JUCE_DECLARE_NON_COPYABLE (SidebarStops)
};
