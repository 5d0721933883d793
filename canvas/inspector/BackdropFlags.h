#pragma once
#include <juce_core/juce_core.h>

// Whether a widget draws its background and its guide lines: kept by the widget, switched by the
// backdrop rows of its settings stack, stored in its layout element. Message thread only.
struct BackdropFlags
{
    bool showBg = true;
    bool showGuides = true;
};

/** Sets "showBg" and "showGuides" to "1" or "0". */
void writeBackdropFlags (juce::XmlElement& element, const BackdropFlags& flags);

/** Reads "showBg" and "showGuides", keeping the current values where they are missing. */
void readBackdropFlags (const juce::XmlElement& element, BackdropFlags& flags);
