#pragma once
#include <juce_core/juce_core.h>

// What Unicode's character data says of a text, as GLib's tables hold it (GLib is loaded with
// HarfBuzz already): its composed form, and whether it holds a character that reads as something
// on its own. Any thread.

/** The text in Unicode's normalization form C: each letter and the marks that follow it as the
    one character Unicode has for them, where it has one ("e" and a combining acute as "é"), and
    marks in their canonical order. */
juce::String composedForm (const juce::String& text);

/** Whether the text holds a letter, a digit, a punctuation sign or a symbol (or a character
    Unicode has not assigned, or left to private use): anything but marks, spaces, separators and
    control or format characters. */
bool holdsLetterDigitOrSymbol (const juce::String& text);
