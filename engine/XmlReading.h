#pragma once
#include <juce_core/juce_core.h>

// Small helpers of the readers of the state and the preferences. Any thread.

/** The first child whose tag is the name, compared without regard to case; null when none. */
const juce::XmlElement* findChildIgnoringCase (const juce::XmlElement& parent, juce::StringRef tag);

/** False for text that JUCE's XML parser would never finish: it loops forever on a processing
    instruction ("<?") inside an element when text follows it. Files written by the program hold
    none after the declaration, so such text is refused unread. */
bool isSafeToParse (const char* text, size_t numBytes);
