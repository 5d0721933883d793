#pragma once
#include <juce_graphics/juce_graphics.h>

// The font functions every painting class uses: the user's interface and note font families and
// the rules that turn a family, a height and a weight (400..700) into a juce::Font, preferring the
// embedded typefaces. Message thread only.

/** The interface family; empty means the embedded IBM Plex Sans. */
juce::String& interfaceFontFamily();
juce::String getInterfaceFontFamily();
void setInterfaceFontFamily (const juce::String& family);

/** The note family; empty means follow the interface family, then the embedded IBM Plex Mono. */
juce::String& noteFontFamily();
void setNoteFontFamily (const juce::String& family);

/** The family name the embedded sans reports, or "Avenir Next" before the fonts are loaded. */
juce::String embeddedSansFamilyName();

/** The family name the embedded mono reports, or "IBM Plex Mono" before the fonts are loaded. */
juce::String embeddedMonoFamilyName();

/** Exactly that typeface at that height; "Avenir Next" when the typeface is missing. */
juce::Font fontFromTypeface (juce::Typeface::Ptr typeface, float height);

/** The embedded sans or mono by weight for their own names (and for an empty family), else the
    system family, bold from weight 600. */
juce::Font fontForFamily (const juce::String& family, float height, int weight);

juce::Font getInterfaceFont (float height, int weight);
juce::Font getInterfaceFontSemiBold (float height);
juce::Font getNoteFont (float height, int weight);

/** A SMuFL music font whose em is the given height: Petaluma for exactly "Petaluma", else Bravura. */
juce::Font getMusicFont (float height, const juce::String& name);

/** "Bravura", "Petaluma". */
juce::StringArray musicFontNames();

/** The embedded sans and mono family names, then every installed family not already listed. */
juce::StringArray fontFamilyChoices();

/** The embedded typeface for a family and style name ("Bold", "SemiBold", "Medium", ...), or null
    when the family is not embedded. Lets font look-ups by name find the in-memory typefaces. */
juce::Typeface::Ptr findEmbeddedTypeface (const juce::String& family, const juce::String& style);
