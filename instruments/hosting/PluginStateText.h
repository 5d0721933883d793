#pragma once
#include <juce_core/juce_core.h>

// The text form of a hosted plug-in's saved state ("pluginState"): the byte count in decimal, a
// ".", then one character per 6 bits from JUCE's base-64 alphabet. Any thread.

/** Decodes the text into state; false, leaving state empty, when the text is not that form or
    its count asks for more bytes than its characters hold. Checked before JUCE's decoder sees it,
    which accepts a missing count, skips strange characters and allocates whatever count it reads. */
bool decodePluginState (const juce::String& text, juce::MemoryBlock& state);
