/*
 * Filters the pages by the query and stacks the hits into rows. One layout pass serves two ends:
 * started at 0 it measures the list, which limits the scroll, and started at the scrolled top it
 * yields the final rows.
 */
#include "options/SidebarRows.h"

namespace
{
constexpr int listTop = 54, listX = 10, listWidth = 188;
constexpr int headingGap = 8, headingHeight = 16, headingAdvance = 20;
constexpr int pageHeight = 32, pageAdvance = 34;
constexpr int footerHeight = 58, listBottomMargin = 62;

/** The rows from y, and the y where the list ends. */
std::vector<SidebarRow> layOutRows (const juce::String& query, int y, int& end)
{
    std::vector<SidebarRow> rows;
    const char* pendingGroup = nullptr;
    for (const auto& page : optionsPages)
    {
        // A heading waits here until a page of its group matches, so a group without hits shows
        // none. A page with a null group belongs to the last group named.
        if (page.group != nullptr)
            pendingGroup = page.group;
        if (! pageMatchesQuery (page, query))
            continue;

        if (pendingGroup != nullptr)
        {
            if (! rows.empty())
                y += headingGap;
            rows.push_back ({ SidebarRow::groupHeading, { listX + 2, y, listWidth - 2, headingHeight }, pendingGroup, -1 });
            y += headingAdvance;
            pendingGroup = nullptr;
        }

        rows.push_back ({ SidebarRow::pageRow, { listX, y, listWidth, pageHeight }, page.title, page.index });
        y += pageAdvance;
    }
    end = y;
    return rows;
}
} // namespace

bool pageMatchesQuery (const OptionsPageInfo& page, const juce::String& query)
{
    const auto haystack = (juce::String (page.title) + " " + page.keywords).toLowerCase();
    for (const auto& token : juce::StringArray::fromTokens (query.toLowerCase(), " \n\r\t", {}))
        if (token.isNotEmpty() && ! haystack.contains (token))
            return false;
    return true;
}

int sidebarListHeight (const juce::String& query)
{
    int end = 0;
    layOutRows (query, 0, end);
    return end;
}

std::vector<SidebarRow> findSidebarRows (const juce::String& query, int& scrollOffset, int panelHeight)
{
    // A 700 px list in a 640 px panel may scroll to 640 - 58 - 62 - 700 = -180. For a list that
    // fits, jmin gives 0 and the offset is forced to 0.
    const auto lowest = juce::jmin (0, panelHeight - footerHeight - listBottomMargin - sidebarListHeight (query));
    scrollOffset = juce::jlimit (lowest, 0, scrollOffset);

    int end = 0;
    return layOutRows (query, listTop + scrollOffset, end);
}
