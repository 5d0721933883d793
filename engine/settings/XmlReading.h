#pragma once
#include <juce_core/juce_core.h>

// Small helpers of the readers of the state and the preferences. Any thread.

/** The first child whose tag is the name, compared without regard to case; null when none. */
const juce::XmlElement* findChildIgnoringCase (const juce::XmlElement& parent, juce::StringRef tag);

/** False for text that JUCE's XML parser cannot read safely: text that is not valid UTF-8 (JUCE's
    strings then step past their end), or that holds a processing instruction ("<?") inside an
    element (the parser never returns when text follows it). Files written by the program are
    valid UTF-8 and hold no instruction after the declaration. */
bool isSafeToParse (const char* text, size_t numBytes);

/** The root element of a file written as UTF-8 XML; null when the file is missing, unreadable or
    not safe to parse. Parsed from its text, so that the file cannot make the parser open others. */
std::unique_ptr<juce::XmlElement> parseXmlFile (const juce::File& file);
