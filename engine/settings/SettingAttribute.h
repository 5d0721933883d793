#pragma once
#include <juce_core/juce_core.h>

#include <limits>

// One setting as an XML attribute: how its text is written and read back, what an absent
// attribute gives and the range a value read is clamped to. Tables of these, with the accessors
// of the object that holds the settings, make the processor state and the preferences file.
// Message thread (or the host's thread).
struct SettingAttribute
{
    enum Kind
    {
        integer,    // decimal
        boolean,    // "1" or "0"; read as JUCE reads booleans
        real,       // a double; a float is widened to double first
        colour,     // ARGB as unsigned decimal; read as a signed 64-bit number cut to its low 32 bits
        colourList, // colours joined by ","
        text,
        path        // a full path; a relative one is refused with a log line and the setting kept
    };

    /** When the state reader takes the attribute: before the preferences, after them, or in a
        step of its own. */
    enum Pass
    {
        firstPass,
        secondPass,
        ownPass
    };

    /** As `missing`: an absent attribute leaves the setting as it is. */
    static constexpr double keepCurrent = std::numeric_limits<double>::quiet_NaN();
    static constexpr double unlimited = std::numeric_limits<double>::infinity();

    const char* name;
    Kind kind;
    Pass pass;
    /** What an absent attribute gives (0 is the empty text or list), or keepCurrent. */
    double missing;
    double low, high;

    /** Writes the value as the attribute's text. */
    void write (juce::XmlElement& xml, const juce::var& value) const;
    /** The value the attribute gives: its text read and clamped, or, when it is absent or not
        understood, what an absent attribute gives; void when the setting is to stay as it is. */
    juce::var read (const juce::XmlElement& xml) const;

    /** An absolute path as a File; an empty one silently, and a relative one with a log line,
        give an empty File. */
    static juce::File checkSavedPath (const juce::String& path);

    /** Leading blanks, an optional '-', then decimal digits; anything else ends the number, and
        text without digits is 0. Saturates instead of overflowing. */
    static juce::int64 parseInteger (const juce::String& text);
    /** The same number modulo 2^32, as JUCE's 64-bit conversion truncated to 32 bits gives it. */
    static juce::uint32 parseColour (const juce::String& text);
    /** JUCE's reading of a double, except that an exponent of more than nine digits, on which
        JUCE's reader overflows, is read as nine nines. */
    static double parseReal (const juce::String& text);

private:
    juce::var decode (const juce::XmlElement& xml) const;
    juce::var valueWhenMissing() const;
};
