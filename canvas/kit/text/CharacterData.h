#pragma once
#include <juce_core/juce_core.h>

// What Unicode's character data says of a text: its composed form and whether it holds a character
// that reads as something on its own, as GLib's tables hold them (GLib is loaded with HarfBuzz
// already), and the text less the characters that are never seen, from a table of our own, since
// GLib has none of them. Any thread.

/** The text in Unicode's normalization form C: each letter and the marks that follow it as the
    one character Unicode has for them, where it has one ("e" and a combining acute as "é"), and
    marks in their canonical order. */
juce::String composedForm (const juce::String& text);

/** Whether the text holds a letter, a digit, a punctuation sign or a symbol (or a character
    Unicode has not assigned, or left to private use): anything but marks, spaces, separators and
    control or format characters. */
bool holdsLetterDigitOrSymbol (const juce::String& text);

/** Whether Unicode has the character drawn as nothing where a font has no glyph for it (a
    default-ignorable code point): zero-width spaces and joiners, the soft hyphen, direction
    marks, variation selectors, fillers, tags. */
bool isDefaultIgnorable (juce::juce_wchar c);

/** The text less its default-ignorable characters. */
juce::String withoutDefaultIgnorables (const juce::String& text);
