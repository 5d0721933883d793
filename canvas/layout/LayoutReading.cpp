/*
 * Reads typed values from a layout's attributes. The integer, real and colour readers first ask
 * hasLayoutNumber and parse only what passes, so absent and non-finite values both end in the
 * caller's fallback.
 */
#include "canvas/layout/LayoutReading.h"
#include "engine/settings/SettingAttribute.h"

#include <cmath>
#include <limits>

bool hasLayoutNumber (const juce::XmlElement& element, juce::StringRef name)
{
    return element.hasAttribute (name)
        && std::isfinite (SettingAttribute::parseReal (element.getStringAttribute (name)));
}

int readLayoutInt (const juce::XmlElement& element, juce::StringRef name, int fallback)
{
    if (! hasLayoutNumber (element, name))
        return fallback;

    const auto value = SettingAttribute::parseInteger (element.getStringAttribute (name));
    // Limited while still 64 bits wide: 3000000000 becomes 2147483647, where a bare cast would
    // wrap to a negative number.
    return (int) juce::jlimit ((juce::int64) std::numeric_limits<int>::min(),
                               (juce::int64) std::numeric_limits<int>::max(), value);
}

double readLayoutReal (const juce::XmlElement& element, juce::StringRef name, double fallback)
{
    return hasLayoutNumber (element, name) ? SettingAttribute::parseReal (element.getStringAttribute (name)) : fallback;
}

juce::uint32 readLayoutColour (const juce::XmlElement& element, juce::StringRef name, juce::uint32 fallback)
{
    return hasLayoutNumber (element, name) ? SettingAttribute::parseColour (element.getStringAttribute (name)) : fallback;
}

bool readLayoutFlag (const juce::XmlElement& element, juce::StringRef name, bool fallback)
{
    // Flags skip the number check: "nan" counts as present and reads as false, not as the
    // fallback.
    return element.getBoolAttribute (name, fallback);
}
