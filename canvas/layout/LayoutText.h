#pragma once
#include <juce_core/juce_core.h>

// Layout documents as text and files: the stored form every layout file and undo entry has, and
// the one safe way in. Any thread, on files that the caller owns.

/** The stored form: JUCE's default XML text (declaration, 60-column wrapping, CRLF). */
juce::String layoutText (const juce::XmlElement& root);

/** The document in the text, or null when it does not parse. Text that JUCE's parser cannot take
    safely (see isSafeToParse) counts as text that does not parse. */
std::unique_ptr<juce::XmlElement> parseLayoutText (const char* utf8, size_t numBytes);
std::unique_ptr<juce::XmlElement> parseLayoutText (const juce::String& text);

/** The root element's tag of every layout document. */
constexpr const char* layoutRootTag = "SonolumeLayout";

/** The layout in the file; null when the path is no file, the text does not parse or its root is
    not a layout's (in any case). */
std::unique_ptr<juce::XmlElement> readLayoutFile (const juce::File& file);

/** Writes text through a temporary file beside the target, which then replaces it, in UTF-8
    with CRLF line ends. A failure, with the reason the system gave ("No space left on device"),
    when any of it could not be written; the old file then stays. */
juce::Result writeTextFile (const juce::File& file, const juce::String& text);

/** Removes every "Audio" element (in any case) from the root: the sources and the hosted
    instrument that a document carries. */
void removeAudioElements (juce::XmlElement& root);

/** The file's whole text trimmed, or empty when the path is no file. */
juce::String readTrimmedTextFile (const juce::File& file);
