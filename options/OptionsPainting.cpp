/*
 * Draws the frame of the options panel and the texts OptionsPageLayout recorded, straight into the
 * Graphics it is handed and without keeping any state. paintRowItems sends each item to the helper
 * for its kind; OptionsPanel calls the sidebar and footer functions from its own paint and the
 * page functions from its content's. The text offsets here have partners in OptionsPageLayout.cpp,
 * which measures the wrapped text beforehand, so a margin changed on one side only would cut text
 * off or leave a gap.
 */
#include "options/OptionsPainting.h"
#include "options/OptionsStyle.h"

namespace
{
// toggleRowHeight() reserves the title's line with the same factor.
constexpr float textLineFactor = 1.22f;

void drawWrapped (juce::Graphics& g, const juce::String& text, juce::Rectangle<float> area)
{
    // Up to 20 lines at full letter width: a minimum horizontal scale of 1 keeps JUCE from
    // squeezing the text to make it fit.
    g.drawFittedText (text, area.toNearestInt(), juce::Justification::topLeft, 20, 1.0f);
}

void paintToggleRowText (juce::Graphics& g, const OptionsRowItem& item, juce::Rectangle<float> bounds)
{
    const auto titleFont = optionsStyle::toggleTitleFont();
    // In a row under 13 px high this goes negative, 10 px giving -3, which the jmax on the next
    // line turns into an empty title area.
    const auto titleHeight = juce::jmin (titleFont.getHeight() * textLineFactor, bounds.getHeight() - 13.0f);
    const juce::Rectangle<float> title (bounds.getX(), bounds.getY() + 13.0f, bounds.getWidth(), juce::jmax (0.0f, titleHeight));
    g.setFont (titleFont);
    g.setColour (optionsStyle::primaryText());
    g.drawText (item.title, title, juce::Justification::centredLeft, true);

    if (item.hint.isEmpty())
        return;
    g.setFont (optionsStyle::smallTextFont());
    g.setColour (optionsStyle::hintText());
    // withTop keeps the row's bottom, so the hint gets whatever height is left below the title.
    drawWrapped (g, item.hint, bounds.withTop (title.getBottom() + 3.0f));
}

void paintTextRow (juce::Graphics& g, const OptionsRowItem& item, juce::Rectangle<float> bounds)
{
    g.setColour (optionsStyle::accent().withMultipliedAlpha (0.55f));
    g.fillRect (bounds.getX(), bounds.getY() + 2.0f, 2.0f, bounds.getHeight() - 4.0f);
    g.setFont (optionsStyle::smallTextFont());
    g.setColour (optionsStyle::secondaryText());
    // The text starts clear of the 2 px bar and 12 px down, half of the 24 that addTextButtonRow
    // adds to the measured height.
    drawWrapped (g, item.title, bounds.withTrimmedLeft (12.0f).withTrimmedTop (12.0f));
}

void paintNoteBox (juce::Graphics& g, const OptionsRowItem& item, juce::Rectangle<float> bounds)
{
    g.setColour (optionsStyle::noteBox().withMultipliedAlpha (0.55f));
    g.fillRoundedRectangle (bounds, 9.0f);
    g.setColour (optionsStyle::cardBorder());
    // The inset of half a pixel puts the 1 px stroke wholly inside the box.
    g.drawRoundedRectangle (bounds.reduced (0.5f), 9.0f, 1.0f);
    g.setColour (optionsStyle::accent());
    g.fillEllipse (bounds.getX() + 15.0f, bounds.getY() + 18.0f, 6.0f, 6.0f);
    g.setFont (optionsStyle::smallTextFont());
    g.setColour (optionsStyle::secondaryText());
    drawWrapped (g, item.title, { bounds.getX() + 32.0f, bounds.getY() + 13.0f, bounds.getWidth() - 47.0f, bounds.getHeight() - 26.0f });
}

void paintPageRow (juce::Graphics& g, const SidebarRow& row, bool current)
{
    const auto bounds = row.bounds.toFloat();
    if (current)
    {
        g.setColour (optionsStyle::selectionTint());
        g.fillRoundedRectangle (bounds, 7.0f);
        g.setColour (optionsStyle::accent());
        g.fillEllipse (bounds.getX() + 11.0f, bounds.getCentreY() - 2.5f, 5.0f, 5.0f);
    }
    g.setFont (getInterfaceFont (13.0f, current ? 500 : 400));
    g.setColour (current ? optionsStyle::primaryText() : optionsStyle::secondaryText());
    // The indent is the same with and without the dot, which ends at 16 px, so the text keeps its
    // place when the selection moves.
    g.drawText (row.text, bounds.withTrimmedLeft (24.0f), juce::Justification::centredLeft, true);
}
} // namespace

//==============================================================================
void paintPageHeading (juce::Graphics& g, const juce::String& title, const juce::String& subtitle, juce::Rectangle<int> content)
{
    const auto width = content.getWidth() - 56;
    // Normally 22; content 30 px high leaves 6, and 24 px or less leaves nothing. The subtitle
    // moves up with it.
    const auto titleHeight = juce::jmin (22, juce::jmax (0, content.getHeight() - 24));
    g.setFont (getInterfaceFont (17.0f, 600));
    g.setColour (optionsStyle::primaryText());
    g.drawText (title, 28, 24, width, titleHeight, juce::Justification::centredLeft, true);

    g.setFont (getInterfaceFont (12.5f, 400));
    g.setColour (optionsStyle::dimText());
    g.drawText (subtitle, 28, 24 + titleHeight, width, 18, juce::Justification::centredLeft, true);
}

void paintSections (juce::Graphics& g, const std::vector<OptionsSection>& sections)
{
    for (const auto& section : sections)
    {
        const auto bounds = section.bounds.toFloat();
        g.setColour (optionsStyle::recessedSurface());
        g.fillRoundedRectangle (bounds, 10.0f);
        g.setColour (optionsStyle::cardBorder());
        g.drawRoundedRectangle (bounds.reduced (0.5f), 10.0f, 1.0f);

        if (section.title.isNotEmpty())
        {
            g.setFont (optionsStyle::headingFont());
            g.setColour (optionsStyle::dimText());
            g.drawText (section.title.toUpperCase(), section.bounds.getX() + 16, section.bounds.getY() + 12,
                        section.bounds.getWidth() - 32, 14, juce::Justification::centredLeft, true);
        }

        g.setColour (optionsStyle::faintDivider());
        // Dividers hold y positions in the content, not offsets within their card, so only x and
        // width come from the section's bounds.
        for (const auto y : section.dividers)
            g.fillRect (section.bounds.getX() + 16, y, section.bounds.getWidth() - 32, 1);
    }
}

void paintRowItems (juce::Graphics& g, const std::vector<OptionsRowItem>& items)
{
    for (const auto& item : items)
    {
        const auto bounds = item.bounds.toFloat();
        switch (item.kind)
        {
            case OptionsRowItem::toggleRow: paintToggleRowText (g, item, bounds); break;
            case OptionsRowItem::textRow:   paintTextRow (g, item, bounds); break;
            case OptionsRowItem::noteBox:   paintNoteBox (g, item, bounds); break;
        }
    }
}

void paintSelectionRing (juce::Graphics& g, juce::Rectangle<int> bounds, float cornerRadius, juce::Colour colour)
{
    const auto area = bounds.toFloat();
    g.setColour (optionsStyle::recessedSurface());
    // A 2 px stroke covers 1 px on either side of its path, so this ring spans 0.5 to 2.5 px
    // outside the rectangle. The coloured one spans 2 to 4 and has to come second, as the two
    // overlap by half a pixel.
    g.drawRoundedRectangle (area.expanded (1.5f), cornerRadius + 1.0f, 2.0f);
    g.setColour (colour);
    g.drawRoundedRectangle (area.expanded ((float) selectionRingReach - 1.0f), cornerRadius + 2.0f, 2.0f);
}

//==============================================================================
void paintSidebar (juce::Graphics& g, juce::Rectangle<int> sidebar, const std::vector<SidebarRow>& rows, int currentPage)
{
    g.setColour (optionsStyle::recessedSurface());
    g.fillRect (sidebar);
    g.setColour (optionsStyle::hairline());
    g.fillRect (sidebar.getRight() - 1, sidebar.getY(), 1, sidebar.getHeight());

    if (rows.empty())
    {
        g.setFont (getInterfaceFont (12.0f, 400));
        g.setColour (optionsStyle::dimText());
        g.drawText ("Nothing matches that.", sidebar.getX() + 12, sidebar.getY() + 56, 184, 18, juce::Justification::centredLeft, true);
        return;
    }

    // Rows scrolled up must not paint over the search box. The 46 below matches searchBoxBottom in
    // OptionsPanel.cpp, which limits presses in the same way. The saved state gives the old clip
    // back on return; without it the footer band, painted next with the same Graphics, would be
    // cut away.
    const juce::Graphics::ScopedSaveState saved (g);
    g.reduceClipRegion (sidebar.withTrimmedTop (46));
    for (const auto& row : rows)
    {
        if (row.kind == SidebarRow::pageRow)
        {
            paintPageRow (g, row, row.page == currentPage);
            continue;
        }
        g.setFont (optionsStyle::headingFont());
        g.setColour (optionsStyle::groupHeadingText());
        g.drawText (row.text.toUpperCase(), row.bounds, juce::Justification::centredLeft, true);
    }
}

void paintSearchMagnifier (juce::Graphics& g, juce::Rectangle<int> sidebar)
{
    const juce::Point<float> centre ((float) sidebar.getX() + 23.0f, (float) sidebar.getY() + 26.0f);
    g.setColour (optionsStyle::hintText());
    g.drawEllipse (juce::Rectangle<float> (8.0f, 8.0f).withCentre (centre), 1.3f);
    // The circle's edge at 45 degrees: radius 4 times 0.707 is 2.83 along both axes, so the handle
    // starts on the ring.
    const auto handle = centre + juce::Point<float> (2.83f, 2.83f);
    g.drawLine ({ handle, handle + juce::Point<float> (3.2f, 3.2f) }, 1.3f);
}

void paintFooterBand (juce::Graphics& g, juce::Rectangle<int> band)
{
    g.setColour (optionsStyle::recessedSurface());
    g.fillRect (band);
    g.setColour (optionsStyle::hairline());
    g.fillRect (band.getX(), band.getY(), band.getWidth(), 1);

    g.setFont (getNoteFont (11.0f, 400));
    g.setColour (optionsStyle::dimText());
    g.drawText ("Sonolume v" + juce::String (JucePlugin_VersionString), 16, band.getY(), 120, band.getHeight(),
                juce::Justification::centredLeft, true);
}
