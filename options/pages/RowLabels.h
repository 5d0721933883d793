#pragma once
#include "options/OptionsStyle.h"

#include <juce_gui_basics/juce_gui_basics.h>

// The labels of the options pages' rows and their small notes: added to the page content, styled
// as they are made and coloured again from the theme by the pages' applyColours. Message thread only.

/** Adds the label to the content, hidden, justified centred left. */
void addRowLabel (juce::Component& content, juce::Label& label);

/** Sets the text colour of each label. */
void colourLabels (std::initializer_list<juce::Label*> labels, juce::Colour colour);

/** A row label in its theme colour: secondary text. */
inline void colourRowLabel (juce::Label& label)
{
    label.setColour (juce::Label::textColourId, optionsStyle::secondaryText());
}

/** A row label: centred at the left, in secondary text, in the look-and-feel's label font. */
inline void styleRowLabel (juce::Label& label)
{
    label.setJustificationType (juce::Justification::centredLeft);
    colourRowLabel (label);
}

/** A small note under a list: 11 px, dim text, centred at the left. */
inline void styleNoteLabel (juce::Label& label)
{
    label.setFont (getInterfaceFont (11.0f, 400));
    label.setJustificationType (juce::Justification::centredLeft);
    label.setColour (juce::Label::textColourId, optionsStyle::dimText());
}
