#pragma once
#include "options/OptionsPages.h"

#include <juce_graphics/juce_graphics.h>
#include <vector>

// The options sidebar's list: the pages a search query matches, under their group headings, laid
// out from the top of the sidebar and scrolled by an offset. Message thread only.
struct SidebarRow
{
    enum Kind { pageRow, groupHeading };

    Kind kind;
    juce::Rectangle<int> bounds;
    juce::String text;
    /** The page a page row selects; -1 for a heading. */
    int page;
};

/** Whether every word of the query (split at blanks) occurs in the page's title, a space and its
    keywords, ignoring case. A query without words matches every page. */
bool pageMatchesQuery (const OptionsPageInfo& page, const juce::String& query);

/** How far the list of the matching pages reaches below its start; 0 when nothing matches. */
int sidebarListHeight (const juce::String& query);

/** The rows of the matching pages for a panel of that height. Clamps the scroll offset first, to
    between 0 and the offset that puts the list's end 8 px above the footer. */
std::vector<SidebarRow> findSidebarRows (const juce::String& query, int& scrollOffset, int panelHeight);
