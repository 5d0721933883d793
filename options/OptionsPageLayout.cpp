/*
 * Builds the geometry of one options page at a time. start() must run first: it empties the
 * records and resets the cursor, and then the page adds its rows through the helpers. A helper
 * sets the bounds of the components it is given and, where the page paints the text itself, stores
 * an item for it. OptionsPanel reads the result afterwards: sections and items to paint, toggle
 * areas for presses, and the placed components to decide which controls show.
 */
#include "options/OptionsPageLayout.h"
#include "canvas/kit/controls/ToggleSwitch.h"
#include "canvas/kit/text/TextMeasure.h"
#include "options/OptionsGrids.h"
#include "options/OptionsStyle.h"

namespace
{
// The cursor's area only has to be tall enough; OptionsPanel::layoutPages takes the page's real
// height from how far the cursor's top has moved.
constexpr int pageMargin = 28, pageTop = 80, unboundedHeight = 19896;
constexpr int switchWidth = 38, switchHeight = 21, switchTop = 12, switchGap = 8;
constexpr int rowButtonWidth = 110, rowButtonHeight = 28, rowButtonGap = 12;
constexpr int swatchLabelWidth = 96, swatchLabelHeight = 20;
} // namespace

OptionsPageLayout::OptionsPageLayout() = default;

void OptionsPageLayout::start (int pageWidth)
{
    sections.clear();
    items.clear();
    toggleAreas.clear();
    placed.clear();
    cursor.reset ({ pageMargin, pageTop, pageWidth - 2 * pageMargin, unboundedHeight });
}

//==============================================================================
void OptionsPageLayout::placeControl (juce::Component& component, juce::Rectangle<int> bounds)
{
    component.setBounds (bounds);
    // Plain pointers, compared only by address in wasPlaced(). A component placed twice counts
    // once and keeps its last bounds.
    placed.addIfNotAlreadyThere (&component);
}

void OptionsPageLayout::placeLabelAndControl (juce::Rectangle<int> row, juce::Component& label, int labelWidth,
                                              juce::Component& control, int controlWidth)
{
    const auto [labelBounds, controlBounds] = labelAndControlBounds (row, labelWidth, controlWidth);
    placeControl (label, labelBounds);
    placeControl (control, controlBounds);
}

void OptionsPageLayout::addToggleRow (juce::Rectangle<int> row, const juce::String& title, const juce::String& hint,
                                      ToggleSwitch& toggle)
{
    placeControl (toggle, { row.getRight() - switchWidth, row.getY() + switchTop, switchWidth, switchHeight });
    const auto text = row.withTrimmedRight (switchWidth + switchGap);
    items.push_back ({ OptionsRowItem::toggleRow, text, title, hint });
    toggleAreas.push_back ({ text, &toggle });
}

void OptionsPageLayout::addTextButtonRow (const juce::String& text, juce::Component& button)
{
    const auto cursorWidth = cursor.getArea().getWidth();
    // The text is measured before the row exists, from the cursor's width: 264 gives 98, and the
    // result never drops under 80. Of the 24 px added next, paintTextRow leaves 12 above the text,
    // and the rest stays below it.
    const auto textHeight = measureTextHeight (optionsStyle::smallTextFont(), text, juce::jmax (cursorWidth - 166, 80));
    const auto row = cursor.takePlainRow (juce::jmax (textHeight + 24, 34));

    placeControl (button, { row.getRight() - rowButtonWidth, row.getY() + (row.getHeight() - rowButtonHeight) / 2,
                            rowButtonWidth, rowButtonHeight });
    items.push_back ({ OptionsRowItem::textRow, row.withWidth (row.getWidth() - rowButtonWidth - rowButtonGap), text, {} });
}

void OptionsPageLayout::addNoteBox (const juce::String& text)
{
    const auto area = cursor.getArea();
    // 47 and 26 are the margins paintNoteBox keeps: 32 left and 15 right, 13 above and 13 below.
    // Change them together.
    const auto textHeight = measureTextHeight (optionsStyle::smallTextFont(), text, juce::jmax (area.getWidth() - 47, 80));
    const auto height = juce::jmax (textHeight + 26, 44);
    items.push_back ({ OptionsRowItem::noteBox, area.withHeight (height), text, {} });
    cursor.advance (height + 18);
}

std::vector<juce::Rectangle<int>> OptionsPageLayout::addSwatchRow (juce::Component& label, int cellCount)
{
    const auto columns = juce::jmax (1, (cursor.getArea().getWidth() - 120) / swatchPitch);
    // Rounds up: 10 cells in 4 columns give (10 + 3) / 4 = 3 rows. The minimum of one column above
    // keeps the divisor from being 0.
    const auto rows = (cellCount + columns - 1) / columns;
    const auto row = cursor.takeRow (rows * swatchPitch + 8);

    const auto shortfall = juce::jmax (0, swatchLabelWidth - row.getWidth());
    placeControl (label, { row.getX() - shortfall / 2, row.getCentreY() - swatchLabelHeight / 2, swatchLabelWidth, swatchLabelHeight });

    const juce::Rectangle<int> grid (row.getX() + swatchLabelWidth, row.getY() + 8,
                                     juce::jmax (0, row.getWidth() - swatchLabelWidth), juce::jmax (0, row.getHeight() - 16));
    return swatchGrid (cellCount, grid);
}

void OptionsPageLayout::addItem (const OptionsRowItem& item)
{
    items.push_back (item);
}

//==============================================================================
int OptionsPageLayout::toggleRowHeight (const juce::String& hint, int rowWidth)
{
    if (hint.isEmpty())
        return 46;
    const auto titleHeight = juce::roundToInt (1.22f * optionsStyle::toggleTitleFont().getHeight());
    // The 29 px are the 13 that paintToggleRowText leaves above the title, the 3 between title and
    // hint, and 13 below. The hint is painted 46 px narrower than the row but measured 54 px
    // narrower, which leaves some slack for the wrapping.
    return titleHeight + measureTextHeight (optionsStyle::smallTextFont(), hint, juce::jmax (rowWidth - 54, 80)) + 29;
}

std::pair<juce::Rectangle<int>, juce::Rectangle<int>> OptionsPageLayout::labelAndControlBounds (juce::Rectangle<int> row, int labelWidth,
                                                                                               int controlWidth)
{
    const auto width = row.getWidth();
    if (width < labelWidth + controlWidth)
    {
        // With a 140 label and an 80 control, a 200 px row gives the label max(100, 120) = 120 and
        // the control its full 80; a 120 px row gives them 60 each.
        labelWidth = juce::jmin (labelWidth, juce::jmax (width / 2, width - controlWidth));
        controlWidth = juce::jmax (0, width - labelWidth);
    }

    const juce::Rectangle<int> label (row.getX(), row.getY() + (row.getHeight() - 20) / 2, labelWidth, 20);
    const juce::Rectangle<int> control (label.getRight(), row.getY() + (row.getHeight() - 30) / 2, controlWidth, 30);
    return { label, control };
}

//==============================================================================
ToggleSwitch* OptionsPageLayout::toggleAt (juce::Point<int> point) const
{
    for (const auto& area : toggleAreas)
        if (area.bounds.contains (point))
            return area.toggle;
    return nullptr;
}
