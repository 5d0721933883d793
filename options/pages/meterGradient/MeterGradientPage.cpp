/*
 * Lets the user pick a colour map from a grid of painted tiles. Mouse presses and the tiles' tab
 * stops both end in chooseTile, which updates the shared mirrors and tells the host. layOut stores
 * the tile rectangles that painting and hit testing then use, so before the first layout there is
 * nothing to draw or press.
 */
#include "options/pages/meterGradient/MeterGradientPage.h"
#include "canvas/kit/text/TextMeasure.h"
#include "options/OptionsGrids.h"
#include "options/OptionsStyle.h"
#include "options/pages/meterGradient/GradientTile.h"

namespace
{
const char* const noteText = "Gradients colour the spectrum, level meters and waveform only. Note and chord colours come from your "
                             "accent, on the Interface page.";
const char* const perWidgetText = "Per widget -- each widget keeps its own palette. Pick one to apply it to all of them.";
constexpr int gradientTileHeight = 78, gradientGridTop = 6;

bool isPerWidget (const OptionsMirrors& mirrors)
{
    return mirrors.colourMapTile == 0;
}
} // namespace

MeterGradientPage::MeterGradientPage (OptionsPageHost pageHost)
    : host (pageHost), tileStops (pageHost.content()), laidOutPerWidget (isPerWidget (pageHost.mirrors))
{
    tileStops.onPress = [this] (int tile) { chooseTile (tile); };
}

void MeterGradientPage::layOut (OptionsPageLayout& layout)
{
    auto& cursor = layout.cursor;
    layout.addNoteBox (noteText);

    cursor.beginSection ("Gradient");
    const auto inner = cursor.getArea().reduced (16, 0);
    tiles = tileGrid (tileCount, inner.withTrimmedTop (gradientGridTop), gradientTileHeight);
    tileStops.place (layout, tiles, gradientTileName);
    // The grid was placed without the cursor, so the cursor now takes the height from the top of
    // the area to the bottom of the last tile, including the gap above the grid.
    cursor.takePlainRow (tiles.back().getBottom() - inner.getY());
    cursor.endSection();

    // Recorded before the early return, so that showMirrors can compare against either form of the
    // page.
    laidOutPerWidget = isPerWidget (host.mirrors);
    if (! laidOutPerWidget)
        return;

    const auto area = cursor.getArea();
    const auto textHeight = measureTextHeight (optionsStyle::smallTextFont(), perWidgetText, juce::jmax (area.getWidth() - 12, 80));
    // Text 30 high gives a row of 42, and the cursor then moves on by 46.
    const auto height = juce::jmax (24, textHeight + 12);
    layout.addItem ({ OptionsRowItem::textRow, area.withHeight (height), perWidgetText, {} });
    cursor.advance (height + 4);
}

void MeterGradientPage::paint (juce::Graphics& g)
{
    for (int tile = 0; tile < (int) tiles.size(); ++tile)
        paintGradientTile (g, tiles[(size_t) tile], tile, tile == host.mirrors.colourMapTile);
}

bool MeterGradientPage::contentPressed (const juce::MouseEvent& event)
{
    for (int tile = 0; tile < (int) tiles.size(); ++tile)
    {
        if (tiles[(size_t) tile].contains (event.getPosition()))
        {
            chooseTile (tile);
            return true;
        }
    }
    return false;
}

void MeterGradientPage::showMirrors (const OptionsMirrors& mirrors)
{
    if (isPerWidget (mirrors) != laidOutPerWidget && host.isShown (pageIndex))
        host.relayout();
}

void MeterGradientPage::chooseTile (int tile)
{
    const auto old = host.mirrors.colourMapTile;
    // The mirror has to change first, because layOut and paint read the chosen tile from it.
    host.mirrors.colourMapTile = tile;
    // Only a move to or from tile 0 adds or drops the explanatory row: 0 to 3 needs a new layout,
    // 2 to 5 just a repaint.
    if ((old == 0) != (tile == 0))
        host.relayout();
    host.repaint();
    // The callback gets the colour map's id, so "Per widget" arrives as -1 and the first map as 0.
    callIfSet (host.callbacks().onColourMapChange, tile - 1);
}
