#pragma once
#include <juce_gui_basics/juce_gui_basics.h>

// Hides the "Options" button that JUCE's standalone wrapper puts in its window's title bar. The
// hook is set only by the standalone program, before the application starts; it stays null in the
// plug-in. Message thread only.

/** Hides the wrapper's "Options" button under root; true once it is hidden. */
extern bool (*hideOptionsButtonHook) (juce::Component* root);

/** The first text button labelled exactly "Options", searched depth first in child order. */
juce::TextButton* findOptionsButton (juce::Component* root);

/** Hides the button findOptionsButton finds; false when there is none. */
bool hideStandaloneOptionsButton (juce::Component* root);
