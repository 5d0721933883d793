#pragma once
#include <juce_core/juce_core.h>

// A name in capitals as a reader expects them, whatever the C library's locale: JUCE's
// toUpperCase asks towupper, which in the "C" locale a program starts in leaves every letter
// beyond ASCII as it is ("Café" became "CAFé"). Any thread.

/** The text with each letter that has a capital in Unicode's simple case mapping made that
    capital; a letter without one (ß), a mark or any other character is kept. */
juce::String inCapitals (const juce::String& text);
