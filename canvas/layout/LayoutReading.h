#pragma once
#include <juce_core/juce_core.h>

// How layouts read their numbers: the state reader's saturating readers, with "nan" and "inf" (in
// any case, signed or not) read as if the attribute were absent, so that a broken layout cannot
// put a non-number into a setting. Other text without digits reads as 0, as JUCE's parsing gives.
// Any thread.

/** Present, with a value that is a finite number or plain text. */
bool hasLayoutNumber (const juce::XmlElement& element, juce::StringRef name);

/** An integer within int's range; the fallback when the attribute is absent or not finite. */
int readLayoutInt (const juce::XmlElement& element, juce::StringRef name, int fallback);

/** A finite double; the fallback when the attribute is absent or not finite. */
double readLayoutReal (const juce::XmlElement& element, juce::StringRef name, double fallback);

/** An ARGB colour from a decimal number, of which the low 32 bits are kept. */
juce::uint32 readLayoutColour (const juce::XmlElement& element, juce::StringRef name, juce::uint32 fallback);

/** "1"-like text as JUCE reads flags; the fallback when absent. */
bool readLayoutFlag (const juce::XmlElement& element, juce::StringRef name, bool fallback);
