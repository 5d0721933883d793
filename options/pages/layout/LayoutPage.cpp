/*
 * Ties the gutter slider to the shared mirrors and to a host callback, and places it in a row
 * above a hint. A change by the user goes from the slider to the value label, the mirror and then
 * the callback. Values from outside come in through showMirrors without notification, so they do
 * not run that handler again.
 */
#include "options/pages/layout/LayoutPage.h"
#include "options/OptionsStyle.h"
#include "options/pages/shared/RowLabels.h"

namespace
{
constexpr int controlHeight = 20, layoutLabelWidth = 70, layoutValueWidth = 46, valueGap = 10;

juce::String pixels (int px)
{
    return juce::String (px) + "px";
}
} // namespace

LayoutPage::LayoutPage (OptionsPageHost pageHost)
    : host (pageHost)
{
    auto& content = host.content();
    addRowLabel (content, gutterLabel);

    gutterSlider.setRange (0.0, 24.0, 1.0);
    gutterSlider.onValueChange = [this]
    {
        // The range snaps to whole steps from 0 to 24, so the cast loses no fraction.
        const auto px = (int) gutterSlider.getValue();
        valueLabel.setText (pixels (px), juce::dontSendNotification);
        // The mirror is written before the callback, so anything that reads it during the call
        // finds the new gutter.
        host.mirrors.gutter = px;
        callIfSet (host.callbacks().onGutterChange, px);
    };
    content.addChildComponent (gutterSlider);

    valueLabel.setJustificationType (juce::Justification::centredRight);
    content.addChildComponent (valueLabel);

    hintLabel.setText ("Grid size, snapping and columns / rows live in the Edit layout toolbar, where you can see them while arranging.",
                       juce::dontSendNotification);
    hintLabel.setJustificationType (juce::Justification::topLeft);
    // A minimum scale of 1 stops the label from squeezing its long text sideways to make it fit.
    hintLabel.setMinimumHorizontalScale (1.0f);
    content.addChildComponent (hintLabel);
}

void LayoutPage::layOut (OptionsPageLayout& layout)
{
    auto& cursor = layout.cursor;
    cursor.beginSection ("Canvas");
    const auto row = cursor.takeRow (OptionsPageLayout::rowHeight);
    const auto top = row.getY() + (row.getHeight() - controlHeight) / 2;
    const auto valueX = row.getRight() - layoutValueWidth;
    const auto sliderX = row.getX() + layoutLabelWidth;
    layout.placeControl (gutterLabel, { row.getX(), top, layoutLabelWidth, controlHeight });
    layout.placeControl (valueLabel, { valueX, top, layoutValueWidth, controlHeight });
    // The slider fills what the label and value leave. In a row from 0 to 400 the value starts at
    // 354, so the slider runs from 70 to 344, 274 wide. The clamp keeps a narrow row from giving a
    // negative width.
    layout.placeControl (gutterSlider, { sliderX, top, juce::jmax (0, valueX - valueGap - sliderX), controlHeight });

    layout.placeControl (hintLabel, cursor.takePlainRow (OptionsPageLayout::rowHeight));
    cursor.endSection();
}

void LayoutPage::showMirrors (const OptionsMirrors& mirrors)
{
    if (! mirrors.gutter.has_value())
        return;
    gutterSlider.setValue (*mirrors.gutter, juce::dontSendNotification);
    valueLabel.setText (pixels (*mirrors.gutter), juce::dontSendNotification);
}

void LayoutPage::applyColours()
{
    colourLabels ({ &gutterLabel }, optionsStyle::secondaryText());
    colourLabels ({ &valueLabel }, optionsStyle::groupHeadingText());
    colourLabels ({ &hintLabel }, optionsStyle::dimText());
    valueLabel.setFont (getNoteFont (12.0f, 400));
    hintLabel.setFont (getInterfaceFont (12.5f, 400));
}
