/*
 * Cuts a page's area from the top down: a call removes its strip from what remains, and a finished
 * card goes to the caller's list with the height it used up.
 */
#include "options/SectionCursor.h"

namespace
{
constexpr int rowInset = 16;
} // namespace

SectionCursor::SectionCursor (std::vector<OptionsSection>& sectionsToFill)
    : sections (sectionsToFill)
{
}

void SectionCursor::reset (juce::Rectangle<int> newArea)
{
    area = newArea;
    sectionTop = area.getY();
    sectionTitle.clear();
    dividers.clear();
    firstRow = true;
}

//==============================================================================
void SectionCursor::beginSection (const juce::String& title)
{
    sectionTop = area.getY();
    sectionTitle = title;
    dividers.clear();
    firstRow = true;
    advance (title.isNotEmpty() ? 30 : 12);
}

juce::Rectangle<int> SectionCursor::takeRow (int height)
{
    if (! firstRow)
        dividers.push_back (area.getY());
    firstRow = false;

    const auto row = area.removeFromTop (height);
    return row.reduced (rowInset, 0);
}

juce::Rectangle<int> SectionCursor::takePlainRow (int height)
{
    // Posing as the first row suppresses the divider; takeRow clears the flag, so a following
    // takeRow notes one again.
    firstRow = true;
    return takeRow (height);
}

void SectionCursor::endSection()
{
    advance (10);
    // A titled card with one 40 px row is 30 + 40 + 10 = 80 px high.
    sections.push_back ({ { area.getX(), sectionTop, area.getWidth(), area.getY() - sectionTop }, sectionTitle, dividers });
    advance (16);
}

void SectionCursor::advance (int pixels)
{
    area.removeFromTop (pixels);
}
