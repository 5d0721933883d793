#pragma once
#include <juce_gui_basics/juce_gui_basics.h>

// The labels of the options pages' rows: added hidden to the page content and justified centred
// left; the pages colour them by role from the theme. Message thread only.

/** Adds the label to the content, hidden, justified centred left. */
void addRowLabel (juce::Component& content, juce::Label& label);

/** Sets the text colour of each label. */
void colourLabels (std::initializer_list<juce::Label*> labels, juce::Colour colour);
