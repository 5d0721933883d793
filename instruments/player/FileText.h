#pragma once
#include <juce_core/juce_core.h>

/** The text a file holds, read in the encoding its editor saved it in, up to the first zero
    character: UTF-16 of either byte order after its byte-order mark; otherwise UTF-8, after its
    mark where it has one, each word (a name, an opcode and its value: what lies between spaces
    and line ends) that is no UTF-8 read as Latin-1, as editors on other systems write names with
    accents. Bytes that are not UTF-8 are never handed to a juce::String as if they were. Any
    thread. */
juce::String decodeFileText (const juce::uint8* bytes, size_t size);
