/*
 * Limits what the layout's readers return to a setting's range, and writes floats and flags back
 * as attribute text.
 */
#include "widgets/common/WidgetAttributes.h"

#include <charconv>

int readIntAttribute (const juce::XmlElement& element, juce::StringRef name, int current, int low, int high)
{
    return juce::jlimit (low, high, readLayoutInt (element, name, current));
}

float readFloatAttribute (const juce::XmlElement& element, juce::StringRef name, float current, float low, float high)
{
    // limited as a double: a huge value would become an infinite float first
    return (float) juce::jlimit ((double) low, (double) high, readLayoutReal (element, name, (double) current));
}

void writeFloatAttribute (juce::XmlElement& element, const juce::Identifier& name, float value)
{
    // A float's shortest form fits easily in 32 characters, so the error code goes unchecked;
    // to_chars adds no terminator, so the string is built from the length.
    char text[32];
    const auto end = std::to_chars (std::begin (text), std::end (text), value).ptr;
    element.setAttribute (name, juce::String (text, (size_t) (end - text)));
}

void writeFlagAttribute (juce::XmlElement& element, const juce::Identifier& name, bool value)
{
    element.setAttribute (name, value ? "1" : "0");
}
