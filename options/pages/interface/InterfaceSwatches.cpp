/*
 * Paints the colour cells and maps a point back to the cell under it, both from three rectangle
 * lists that a layout has to fill first. The last accent rectangle belongs to the plus cell and
 * the ones before it to presets. Painting and hit testing stop at the shorter of the cells and
 * their data, so a list that has changed since the last layout is not read past its end.
 */
#include "options/pages/interface/InterfaceSwatches.h"
#include "options/ColourPresets.h"
#include "options/OptionsPainting.h"
#include "options/OptionsStyle.h"

namespace
{
constexpr float swatchCornerRadius = 6.0f;

void paintColourSwatch (juce::Graphics& g, juce::Rectangle<int> cell, juce::uint32 argb, bool current)
{
    const auto colour = juce::Colour (argb);
    g.setColour (colour);
    g.fillRoundedRectangle (cell.toFloat(), swatchCornerRadius);
    if (argb == 0xFFFFFFFF)
    {
        // White would vanish on the light cards.
        g.setColour (optionsStyle::dimText().withMultipliedAlpha (0.45f));
        // The half-pixel inset keeps the one-pixel stroke inside the cell.
        g.drawRoundedRectangle (cell.toFloat().reduced (0.5f), swatchCornerRadius, 1.0f);
    }
    if (current)
        paintSelectionRing (g, cell, swatchCornerRadius, colour);
}

void paintPlusCell (juce::Graphics& g, juce::Rectangle<int> cell)
{
    juce::Path outline;
    outline.addRoundedRectangle (cell.toFloat().reduced (0.5f), swatchCornerRadius);
    const float dashes[] { 3.0f, 3.0f };
    juce::Path dashed;
    // The dashes become a path of their own, 3 pixels drawn and 3 skipped, which is why the result
    // is filled and not stroked. The final 2 is the number of entries in the dash array.
    juce::PathStrokeType (1.0f).createDashedStroke (dashed, outline, dashes, 2);
    g.setColour (optionsStyle::dimText().withMultipliedAlpha (0.6f));
    g.fillPath (dashed);

    const auto centre = cell.toFloat().getCentre();
    g.setColour (optionsStyle::groupHeadingText());
    g.drawLine (centre.x - 5.0f, centre.y, centre.x + 5.0f, centre.y, 1.4f);
    g.drawLine (centre.x, centre.y - 5.0f, centre.x, centre.y + 5.0f, 1.4f);
}

void paintBackdropSwatch (juce::Graphics& g, juce::Rectangle<int> cell, juce::uint32 argb, bool selected)
{
    const auto area = cell.toFloat();
    // The value 0 means no backdrop, so the cell takes the panel's colour, and its selection ring
    // does too.
    const auto fill = argb == 0 ? optionsStyle::panelBackground() : juce::Colour (argb);
    g.setColour (fill);
    g.fillRoundedRectangle (area, swatchCornerRadius);
    g.setColour (optionsStyle::dimText().withAlpha ((juce::uint8) 0x73));
    g.drawRoundedRectangle (area.reduced (0.5f), swatchCornerRadius, 1.0f);
    if (selected)
        paintSelectionRing (g, cell, swatchCornerRadius, fill);

    if (argb == 0)
    {
        // "none" is struck through.
        g.setColour (optionsStyle::dimText().withAlpha ((juce::uint8) 0xB2));
        g.drawLine (area.getX() + 5.0f, area.getBottom() - 5.0f, area.getRight() - 5.0f, area.getY() + 5.0f, 1.0f);
    }
}

// Returns the index of the first cell that contains the point, or -1. Only the first limit cells
// are tried: with 5 cells and a limit of 3, a point in the fourth cell gives -1, so the caller
// gets no index beyond its data.
int cellAt (const std::vector<juce::Rectangle<int>>& cells, juce::Point<int> point, size_t limit)
{
    for (size_t i = 0; i < juce::jmin (cells.size(), limit); ++i)
        if (cells[i].contains (point))
            return (int) i;
    return -1;
}
} // namespace

std::vector<juce::Rectangle<int>> InterfaceSwatches::cells() const
{
    auto all = accentCells;
    all.insert (all.end(), savedCells.begin(), savedCells.end());
    all.insert (all.end(), backdropCells.begin(), backdropCells.end());
    return all;
}

juce::String InterfaceSwatches::nameOf (Hit hit)
{
    const auto number = juce::String (hit.index + 1);
    switch (hit.kind)
    {
        case Kind::accentPreset: return "Accent " + number;
        case Kind::plusCell: return "Custom accent";
        case Kind::savedAccent: return "Saved accent " + number;
        // Index 0 is the "none" entry, so the other backdrops are numbered by their plain index:
        // index 3 is "Backdrop 3", whereas accent index 3 is "Accent 4".
        case Kind::backdropPreset: return hit.index == 0 ? juce::String ("No backdrop") : "Backdrop " + juce::String (hit.index);
        case Kind::none: break;
    }
    return {};
}

InterfaceSwatches::Hit InterfaceSwatches::hitTest (juce::Point<int> point, size_t savedCount) const
{
    // The plus cell sits in the same list, after the presets. Limiting the search to the number of
    // presets leaves that extra cell for the next test.
    if (const auto i = cellAt (accentCells, point, accentPresets.size()); i >= 0)
        return { Kind::accentPreset, i };
    if (! accentCells.empty() && plusCell().contains (point))
        return { Kind::plusCell, 0 };
    if (const auto j = cellAt (savedCells, point, savedCount); j >= 0)
        return { Kind::savedAccent, j };
    if (const auto k = cellAt (backdropCells, point, backdropPresets.size()); k >= 0)
        return { Kind::backdropPreset, k };
    return {};
}

juce::Rectangle<int> InterfaceSwatches::plusCell() const
{
    return accentCells.empty() ? juce::Rectangle<int>() : accentCells.back();
}

void InterfaceSwatches::paint (juce::Graphics& g, juce::uint32 accent, const std::vector<juce::uint32>& saved, int backdropIndex) const
{
    // This return also protects the loop below, where size() - 1 on an empty list would wrap round
    // to a huge unsigned number.
    if (accentCells.empty())
        return;

    for (size_t i = 0; i < juce::jmin (accentPresets.size(), accentCells.size() - 1); ++i)
        paintColourSwatch (g, accentCells[i], accentPresets[i], accentPresets[i] == accent);
    // Cells are matched by colour and not by position, so a saved accent equal to a preset puts a
    // ring on both.
    for (size_t j = 0; j < juce::jmin (saved.size(), savedCells.size()); ++j)
        paintColourSwatch (g, savedCells[j], saved[j], saved[j] == accent);
    paintPlusCell (g, plusCell());

    // An index that matches no cell, such as -1, leaves every backdrop without a ring.
    for (size_t k = 0; k < juce::jmin (backdropPresets.size(), backdropCells.size()); ++k)
        paintBackdropSwatch (g, backdropCells[k], backdropPresets[k], (int) k == backdropIndex);
}
