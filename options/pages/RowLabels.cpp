/*
 * Alignment is set once, as a label is added; colour is kept apart so that it can be set again.
 */
#include "options/pages/RowLabels.h"

void addRowLabel (juce::Component& content, juce::Label& label)
{
    label.setJustificationType (juce::Justification::centredLeft);
    content.addChildComponent (label);
}

void colourLabels (std::initializer_list<juce::Label*> labels, juce::Colour colour)
{
    for (auto* label : labels)
        label->setColour (juce::Label::textColourId, colour);
}
