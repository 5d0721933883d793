#pragma once
#include <juce_core/juce_core.h>

/** Text from a file as a log line shows it: each character that is no text (a control
    character, a byte-order mark, a mark that turns the direction of what follows, a line or
    paragraph separator) as an escape, "\x1B" or "\uFEFF", so that a binary file given for a text
    file writes no raw bytes and no line breaks into the log. Any thread. */
juce::String textForTheLog (const juce::String& text);
