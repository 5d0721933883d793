/*
 * Creates one button per item and places them in two columns under their headings. The tiles lie
 * in one flat list in section order, which layOut() relies on when it walks sections and tiles
 * together; paint() then draws the headings that layOut() stored.
 */
#include "canvas/editing/WidgetPalette.h"
#include "canvas/kit/look/Fonts.h"
#include "canvas/kit/look/Theme.h"

WidgetPalette::Content::Content (const std::vector<Section>& sectionsToShow)
    : sections (sectionsToShow)
{
    for (const auto& section : sections)
        for (const auto& item : section.items)
        {
            auto tile = std::make_unique<Tile> (item.label, item.kind);
            tile->onClick = [this, kind = item.kind]
            {
                if (onPick)
                    onPick (kind);
            };
            addAndMakeVisible (*tile);
            tiles.push_back (std::move (tile));
        }
}

void WidgetPalette::Content::layOut (int contentWidth)
{
    // A width of 240 gives 216 usable and tiles 104 wide, at x 12 and 123.
    const auto usable = contentWidth - 24;
    const auto tileWidth = (usable - 7) / 2;

    headings.clear();
    auto next = tiles.begin();
    int y = 8;
    for (const auto& section : sections)
    {
        headings.push_back ({ { 14, y, usable - 2, 16 }, section.title });
        y += 20;
        for (size_t i = 0; i < section.items.size(); ++i)
        {
            const auto column = (int) i % 2;
            (*next++)->setBounds (12 + (tileWidth + 7) * column, y, tileWidth, 46);
            // A row ends after its second tile or the section's last, so an odd tile still takes a
            // full row.
            if (column == 1 || i + 1 == section.items.size())
                y += 53;
        }
        y += 6;
    }
    setSize (contentWidth, y + 6);
}

void WidgetPalette::Content::paint (juce::Graphics& g)
{
    g.setColour (theme().accent);
    g.setFont (getNoteFont (10.0f, 500).withExtraKerningFactor (0.14f));
    for (const auto& heading : headings)
        g.drawText (heading.title, heading.area, juce::Justification::centredLeft, false);
}
