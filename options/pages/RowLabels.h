#pragma once
#include <juce_gui_basics/juce_gui_basics.h>

// The labels of the options pages' rows: added hidden to the page content and justified centred
// left; the pages colour them by role from the theme. Hint labels wrap their text and get rows
// tall enough for it. Message thread only.

/** Adds the label to the content, hidden, justified centred left. */
void addRowLabel (juce::Component& content, juce::Label& label);

/** Adds a label of wrapped text: hidden, in that font, never squeezed sideways. */
void addHintLabel (juce::Component& content, juce::Label& label, const juce::Font& font,
                   juce::Justification justification = juce::Justification::topLeft);

/** Sets the text colour of each label. */
void colourLabels (std::initializer_list<juce::Label*> labels, juce::Colour colour);

/** Enables the control, or disables it and dims it and its label to alpha 0.45. */
void showRowEnabled (juce::Component& control, juce::Label& label, bool enabled);

/** The row height that shows the label's whole text wrapped at that row width, in the font its
    look-and-feel draws it with and inside its border; never less than the minimum. */
int fittedLabelHeight (juce::Label& label, int rowWidth, int minimum);

/** Whether a shown label's text now needs another height than its row gives it. */
bool needsOtherHeight (juce::Label& label, int minimum);
