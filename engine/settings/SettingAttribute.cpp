/*
 * Turns setting values into XML attribute text and back, choosing the conversion by the
 * attribute's kind. Reading goes through decode first; a void result there means the text was not
 * understood, and valueWhenMissing then answers as it does for an absent attribute. Integers and
 * colours share one digit reader that records both the wrapped number and whether it grew too
 * large, and each public parser uses the part it needs.
 */
#include "engine/settings/SettingAttribute.h"
#include "engine/support/Log.h"

#include <cmath>
#include <string>

namespace
{
// Ten to the eighteenth fits a signed 64-bit integer with either sign, so parseInteger can negate
// it without overflow.
constexpr juce::uint64 hugeDecimal = 1000000000000000000;

struct Decimal
{
    bool negative = false;
    /** Modulo 2^64. */
    juce::uint64 magnitude = 0;
    /** The magnitude reached hugeDecimal. */
    bool huge = false;
};

/** Leading blanks, an optional '-', then decimal digits, as JUCE reads integers. */
Decimal readDecimal (const juce::String& text)
{
    Decimal number;
    auto p = text.getCharPointer().findEndOfWhitespace();
    number.negative = *p == '-';
    if (number.negative)
        ++p;

    for (auto c = *p; c >= '0' && c <= '9'; c = *++p)
    {
        number.magnitude = number.magnitude * 10 + (juce::uint64) (c - '0');
        // Once set, the flag stays set: further digits may wrap the magnitude round to a small
        // number, which must not pass for the real value.
        number.huge = number.huge || number.magnitude >= hugeDecimal;
    }
    return number;
}

juce::String joinColours (const juce::var& list)
{
    juce::StringArray pieces;
    // A value that is not an array gives the empty text.
    if (const auto* colours = list.getArray())
        for (const auto& colour : *colours)
            pieces.add (juce::String ((juce::uint32) (juce::int64) colour));
    return pieces.joinIntoString (",");
}

juce::var splitColours (const juce::String& text)
{
    juce::Array<juce::var> colours;
    // Blank pieces are dropped, so "1,,2" gives two colours. Empty text gives an empty list, which
    // is not void, so read returns it without asking valueWhenMissing.
    for (const auto& piece : juce::StringArray::fromTokens (text, ",", {}))
        if (piece.trim().isNotEmpty())
            colours.add ((juce::int64) SettingAttribute::parseColour (piece.trim()));
    return colours;
}
} // namespace

void SettingAttribute::write (juce::XmlElement& xml, const juce::var& value) const
{
    switch (kind)
    {
        case integer:    xml.setAttribute (name, (int) value); break;
        case boolean:    xml.setAttribute (name, (bool) value ? "1" : "0"); break;
        case real:       xml.setAttribute (name, (double) value); break;
        // The low 32 bits are written without a sign: a stored -1 becomes "4294967295".
        case colour:     xml.setAttribute (name, juce::String ((juce::uint32) (juce::int64) value)); break;
        case colourList: xml.setAttribute (name, joinColours (value)); break;
        case text:
        case path:       xml.setAttribute (name, value.toString()); break;
    }
}

juce::var SettingAttribute::read (const juce::XmlElement& xml) const
{
    const auto value = xml.hasAttribute (name) ? decode (xml) : juce::var();
    return value.isVoid() ? valueWhenMissing() : value;
}

juce::var SettingAttribute::decode (const juce::XmlElement& xml) const
{
    const auto attributeText = xml.getStringAttribute (name);
    switch (kind)
    {
        case integer:
        {
            // The limits are narrowed to what an int holds, because low and high may be infinite:
            // a low of minus infinity becomes -2147483648. The cast after the clamp then stays in
            // range.
            const auto lowest = juce::jmax (low, (double) std::numeric_limits<int>::min());
            const auto highest = juce::jmin (high, (double) std::numeric_limits<int>::max());
            return (int) juce::jlimit (lowest, highest, (double) parseInteger (attributeText));
        }
        case boolean:
            return xml.getBoolAttribute (name);
        case real:
        {
            // a value that is not a number is not understood: the attribute counts as absent
            const auto number = parseReal (attributeText);
            return std::isnan (number) ? juce::var() : juce::var (juce::jlimit (low, high, number));
        }
        case colour:
            return (juce::int64) parseColour (attributeText);
        case colourList:
            return splitColours (attributeText);
        case text:
            return attributeText;
        case path:
        {
            const auto folder = checkSavedPath (attributeText);
            // Void for a refused or empty path, so that read falls back and the setting stays as
            // it is.
            return folder == juce::File() ? juce::var() : juce::var (folder.getFullPathName());
        }
    }
    return {};
}

juce::var SettingAttribute::valueWhenMissing() const
{
    // keepCurrent is a NaN, which equals nothing, itself included; a comparison with == would
    // never find it.
    if (std::isnan (missing))
        return {};

    switch (kind)
    {
        case integer:    return (int) missing;
        case boolean:    return missing != 0.0;
        case real:       return missing;
        case colour:     return (juce::int64) missing;
        case colourList: return juce::Array<juce::var>();
        case text:       return juce::String();
        case path:       return {};
    }
    return {};
}

juce::File SettingAttribute::checkSavedPath (const juce::String& path)
{
    if (path.isEmpty())
        return {};
    if (juce::File::isAbsolutePath (path))
        return juce::File (path);

    logLine ("State: ignoring a non-absolute saved path '" + path + "' (written on another platform?)");
    return {};
}

juce::int64 SettingAttribute::parseInteger (const juce::String& text)
{
    const auto number = readDecimal (text);
    // The flag is checked before the magnitude is used, as a wrapped magnitude means nothing here.
    // Twenty nines therefore give 10^18, and with a '-' in front -10^18.
    const auto magnitude = number.huge ? (juce::int64) hugeDecimal : (juce::int64) number.magnitude;
    return number.negative ? -magnitude : magnitude;
}

juce::uint32 SettingAttribute::parseColour (const juce::String& text)
{
    const auto number = readDecimal (text);
    // Unsigned subtraction wraps, which gives the two's complement: "-1" becomes 2^64 - 1, whose
    // low 32 bits are 4294967295. "4294967296" becomes 0.
    return (juce::uint32) (number.negative ? 0 - number.magnitude : number.magnitude);
}

double SettingAttribute::parseReal (const juce::String& text)
{
    // Rewriting an 'e' that is not the number's exponent changes nothing: the reading has
    // stopped before it.
    auto utf8 = text.toStdString();
    for (auto e = utf8.find_first_of ("eE"); e != std::string::npos; e = utf8.find_first_of ("eE", e + 1))
    {
        auto first = e + 1;
        if (first < utf8.size() && (utf8[first] == '+' || utf8[first] == '-'))
            ++first;
        // Leading zeros do not count towards the nine digits: "1e0000000012" stays as it is, while
        // "1e12345678901" becomes "1e999999999".
        while (first < utf8.size() && utf8[first] == '0')
            ++first;
        auto last = first;
        while (last < utf8.size() && utf8[last] >= '0' && utf8[last] <= '9')
            ++last;
        if (last - first > 9)
            utf8.replace (first, last - first, "999999999");
    }
    return juce::String::fromUTF8 (utf8.data(), (int) utf8.size()).getDoubleValue();
}
