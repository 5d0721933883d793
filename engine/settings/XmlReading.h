#pragma once
#include <juce_core/juce_core.h>

// Small helpers of the readers of XML text that comes from outside the running program: saved
// states, preferences, layouts and the scanner helper's replies. Any thread.

/** The first child whose tag is the name, compared without regard to case; null when none. */
const juce::XmlElement* findChildIgnoringCase (const juce::XmlElement& parent, juce::StringRef tag);

/** True when the bytes are UTF-8 in its shortest form: no overlong forms (which JUCE's strings
    read as other characters, '&' or '<' among them), no surrogates, nothing beyond U+10FFFF, no
    stray or missing continuation bytes. A 0 byte counts as a character. */
bool isStrictUtf8 (const char* text, size_t numBytes);

/** False for text that JUCE's XML parser cannot read safely: text that is not strict UTF-8 (JUCE's
    strings then step past their end), that holds a processing instruction ("<?") inside an
    element (the parser never returns when text follows it), or an '&' that does not start one of
    XML's five named entities or a whole reference to a character (the parser reads past the end
    of a cut-short reference, writes any number as a character and looks other names up outside
    the text). Files written by the program pass. */
bool isSafeToParse (const char* text, size_t numBytes);

/** The root element of UTF-8 XML text; null when it is not safe to parse or does not parse.
    Parsed from the text alone, so that it cannot make the parser open files. */
std::unique_ptr<juce::XmlElement> parseXmlText (const char* text, size_t numBytes);

/** The root element of a file written as UTF-8 XML; null when the file is missing, unreadable or
    not safe to parse. */
std::unique_ptr<juce::XmlElement> parseXmlFile (const juce::File& file);
