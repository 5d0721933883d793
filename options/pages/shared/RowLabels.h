#pragma once
#include "options/OptionsStyle.h"

#include <juce_gui_basics/juce_gui_basics.h>

// The labels of the options pages' rows and their small notes: added to the page content, styled
// as they are made and coloured again from the theme by the pages' applyColours. Hint labels wrap
// their text and get rows tall enough for it. Message thread only.

/** Adds the label to the content, hidden, justified centred left. */
void addRowLabel (juce::Component& content, juce::Label& label);

/** Adds a label of wrapped text: hidden, in that font, never squeezed sideways. */
void addHintLabel (juce::Component& content, juce::Label& label, const juce::Font& font,
                   juce::Justification justification = juce::Justification::topLeft);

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

/** Enables the control, or disables it and dims it and its label to alpha 0.45. */
void showRowEnabled (juce::Component& control, juce::Label& label, bool enabled);

/** The row height that shows the label's whole text wrapped at that row width, in the font its
    look-and-feel draws it with and inside its border; never less than the minimum. */
int fittedLabelHeight (juce::Label& label, int rowWidth, int minimum);

/** Whether a shown label's text now needs another height than its row gives it. */
bool needsOtherHeight (juce::Label& label, int minimum);
