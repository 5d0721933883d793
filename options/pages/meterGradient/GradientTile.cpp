/*
 * Draws one gradient tile from back to front: background and border, the preview, the strip with
 * its dot and name, and the selection ring last. Tile 0 has no colour map, and the other tiles
 * look theirs up under tile - 1. All positions come from the bounds passed in, and nothing is kept
 * between calls.
 */
#include "options/pages/meterGradient/GradientTile.h"
#include "canvas/kit/look/ColourMaps.h"
#include "options/OptionsPainting.h"
#include "options/OptionsStyle.h"

#include <array>

namespace
{
constexpr std::array<float, gradientTileBars> barHeights { 0.34f, 0.58f, 0.46f, 0.82f, 0.66f, 0.94f,
                                                           0.72f, 0.50f, 0.88f, 0.62f, 0.40f, 0.76f };
constexpr float tileCornerRadius = 8.0f, stripHeight = 24.0f;

/** The height of the preview above its baseline. */
float barAreaHeight (juce::Rectangle<int> bounds)
{
    // The 36 pixels cover 10 above the bars, the 24 of the strip and a gap of 2. A tile 78 high
    // leaves 42 for the bars, puts the baseline at 52 and starts the strip at 54.
    return (float) juce::jmax (0, bounds.getHeight() - 36);
}

void paintPerWidgetLine (juce::Graphics& g, juce::Rectangle<float> area)
{
    const auto p = barAreaHeight (area.toNearestInt());
    g.setColour (optionsStyle::hintText().withMultipliedAlpha (0.6f));
    // The line rises from bottom left to top right: in a tile 78 high it goes from 46 to 16 pixels
    // below the top.
    g.drawLine (area.getX() + 15.0f, area.getY() + p + 4.0f, area.getRight() - 15.0f, area.getY() + 16.0f, 1.4f);
}
} // namespace

juce::Colour gradientTileColour (int tile)
{
    return tile == 0 ? optionsStyle::dimText() : colourMapColour (tile - 1, 0.7552f);
}

float gradientTileBarPosition (int bar)
{
    // Bar 0 lands at 0.28 and bar 11 at 1.0, so the preview leaves out the lowest part of the map.
    return (float) bar / 11.0f * 0.72f + 0.28f;
}

// Splits the width inside 9-pixel margins into twelve equal steps. A tile 138 wide gives steps of
// 10 and bars 8.5 wide, and the minimum keeps bars visible in a very narrow tile. The bar must be
// 0 to 11, since it indexes the heights directly.
juce::Rectangle<float> gradientTileBar (juce::Rectangle<int> bounds, int bar)
{
    const auto area = bounds.toFloat();
    const auto step = (area.getWidth() - 18.0f) / 12.0f;
    const auto height = barAreaHeight (bounds) * barHeights[(size_t) bar];
    const auto baseline = area.getY() + barAreaHeight (bounds) + 10.0f;
    return { area.getX() + 9.0f + (float) bar * step + 0.5f, baseline - height, juce::jmax (1.5f, step - 1.5f), height };
}

juce::String gradientTileName (int tile)
{
    return tile == 0 ? juce::String ("Per widget") : colourMapNames()[tile - 1];
}

void paintGradientTile (juce::Graphics& g, juce::Rectangle<int> bounds, int tile, bool selected)
{
    const auto area = bounds.toFloat();
    const auto colour = gradientTileColour (tile);
    g.setColour (optionsStyle::inputBackground());
    g.fillRoundedRectangle (area, tileCornerRadius);
    g.setColour (optionsStyle::cardBorder());
    g.drawRoundedRectangle (area.reduced (0.5f), tileCornerRadius, 1.0f);

    if (tile == 0)
    {
        paintPerWidgetLine (g, area);
    }
    else
    {
        for (int bar = 0; bar < gradientTileBars; ++bar)
        {
            g.setColour (colourMapColour (tile - 1, gradientTileBarPosition (bar)));
            g.fillRoundedRectangle (gradientTileBar (bounds, bar), 1.5f);
        }
    }

    const auto strip = area.withTop (area.getBottom() - stripHeight);
    g.setColour (optionsStyle::faintDivider());
    g.fillRect (area.getX() + 1.0f, strip.getY(), area.getWidth() - 2.0f, 1.0f);

    g.setColour (selected ? colour : optionsStyle::unlitDot());
    g.fillEllipse (area.getX() + 9.0f, strip.getCentreY() - 3.0f, 6.0f, 6.0f);

    const auto name = gradientTileName (tile);
    g.setFont (getInterfaceFont (12.0f, selected ? 500 : 400));
    g.setColour (selected ? optionsStyle::primaryText() : optionsStyle::groupHeadingText());
    // The 31 pixels are the 22 to the left of the name and a right margin of 9. A name that is too
    // long ends in an ellipsis.
    g.drawText (name, strip.withX (area.getX() + 22.0f).withWidth (juce::jmax (0.0f, area.getWidth() - 31.0f)),
                juce::Justification::centredLeft, true);

    if (selected)
        paintSelectionRing (g, bounds, tileCornerRadius, colour);
}
