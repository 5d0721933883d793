#pragma once
#include "canvas/layout/LayoutReading.h"

// How a widget reads its own settings from its layout element: with the layout's readers, so that
// "nan", "inf" and text that is not a finite number count as absent and huge numbers saturate,
// each with the widget's current value as the default, then limited to the setting's range.
// Flags go through readLayoutFlag and texts through getStringAttribute. Message thread.

/** The attribute as an integer within low..high; current (also limited) when absent. */
int readIntAttribute (const juce::XmlElement& element, juce::StringRef name, int current, int low, int high);

/** The attribute as a number within low..high; current (also limited) when absent. */
float readFloatAttribute (const juce::XmlElement& element, juce::StringRef name, float current, float low, float high);

/** Writes the shortest decimal that reads back as the same float ("0.35", not the double's
    "0.3499999940395203"). */
void writeFloatAttribute (juce::XmlElement& element, const juce::Identifier& name, float value);

/** Writes a flag as "1" or "0". */
void writeFlagAttribute (juce::XmlElement& element, const juce::Identifier& name, bool value);
