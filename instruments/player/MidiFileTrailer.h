#pragma once
#include <juce_core/juce_core.h>

/** What editors, transfers and block writers add after a file: zeros, line ends, and the
    end-of-file mark that pads a transfer's last block. */
bool isPadding (juce::uint8 byte) noexcept;

/** Where the padding that starts at the position ends, within the bytes. */
size_t skipPadding (const juce::uint8* bytes, size_t size, size_t from) noexcept;

/** Where the padding that runs to the end of the bytes starts. */
size_t paddingAtTheEnd (const juce::uint8* bytes, size_t size) noexcept;

/** What people and taggers append to any file, a MIDI file too: a line of text ("Sequenced by
    Someone (c) 1996"), padding, and an ID3v1 tag (128 bytes from "TAG"), each where it ends the
    bytes. A track read on past its stated length may run into them; whether text characters
    there are its events or text, its events tell (findTrailingText). The thread that reads a
    file for the player.
*/
class MidiFileTrailer
{
public:
    MidiFileTrailer (const juce::uint8* bytes, size_t size) noexcept;

    /** Where an ID3v1 tag that ends the bytes starts; the size when none does. */
    size_t tagStart() const noexcept { return beforeTag; }

    bool isTagged() const noexcept { return beforeTag < size; }

    /** The text characters (printable ones, tabs and line ends) that end the bytes before the
        padding and the tag: where they start and end. */
    size_t textStart() const noexcept { return runStart; }
    size_t textEnd() const noexcept { return runEnd; }

    /** What bytes are that hold nothing but a trailer, for the log ("text", "an ID3v1 tag",
        "text and an ID3v1 tag"); empty for any others. */
    static juce::String describe (const juce::uint8* bytes, size_t size);

private:
    size_t size, beforeTag, runStart = 0, runEnd = 0;
};
