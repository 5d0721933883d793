/*
 * Adds labels to a page's content, hidden until a layout places them, and works out how tall
 * wrapped text has to be. needsOtherHeight runs fittedLabelHeight again at the label's present
 * width, so a page can tell when a changed text calls for a new layout.
 */
#include "options/pages/shared/RowLabels.h"
#include "canvas/kit/text/TextMeasure.h"

void addRowLabel (juce::Component& content, juce::Label& label)
{
    label.setJustificationType (juce::Justification::centredLeft);
    content.addChildComponent (label);
}

void addHintLabel (juce::Component& content, juce::Label& label, const juce::Font& font, juce::Justification justification)
{
    label.setFont (font);
    label.setJustificationType (justification);
    label.setMinimumHorizontalScale (1.0f);
    content.addChildComponent (label);
}

void colourLabels (std::initializer_list<juce::Label*> labels, juce::Colour colour)
{
    for (auto* label : labels)
        label->setColour (juce::Label::textColourId, colour);
}

void showRowEnabled (juce::Component& control, juce::Label& label, bool enabled)
{
    const auto alpha = enabled ? 1.0f : 0.45f;
    control.setEnabled (enabled);
    control.setAlpha (alpha);
    label.setAlpha (alpha);
}

int fittedLabelHeight (juce::Label& label, int rowWidth, int minimum)
{
    // The text wraps inside the border, so the border's sides come off the width before measuring
    // and its top and bottom go onto the height afterwards.
    const auto border = label.getBorderSize();
    const auto font = label.getLookAndFeel().getLabelFont (label);
    const auto textHeight = measureTextHeight (font, label.getText(), rowWidth - border.getLeftAndRight());
    return juce::jmax (minimum, textHeight + border.getTopAndBottom());
}

bool needsOtherHeight (juce::Label& label, int minimum)
{
    // A hidden label answers false whatever its size.
    return label.isVisible() && fittedLabelHeight (label, label.getWidth(), minimum) != label.getHeight();
}
