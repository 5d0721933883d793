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
    bytes. A track read on past its stated length may run into them; they are its events unless
    they cannot be (readTrackOn). The thread that reads a file for the player.
*/
class MidiFileTrailer
{
public:
    MidiFileTrailer (const juce::uint8* bytes, size_t size) noexcept;

    /** Where an ID3v1 tag that ends the bytes starts; the size when none does. */
    size_t tagStart() const noexcept { return beforeTag; }

    bool isTagged() const noexcept { return beforeTag < size; }

    /** Where the text characters that end the bytes before the padding and the tag end. */
    size_t textEnd() const noexcept { return runEnd; }

    /** Text starts at the position and runs to the end of the bytes (before the padding and the
        tag after it): its first word is written with the characters of words, and two words of
        letters stand side by side ("Sequenced by"). Running-status notes may be printable bytes
        but seldom read so: the commonest keys and velocities ('<', '=', '>', '@') are no
        characters of words; where they do, their reading as events decides (readTrackOn). Ask
        at rising positions. */
    bool textStartsAt (size_t position) noexcept;

    /** What bytes are that hold nothing but a trailer, for the log ("text", "an ID3v1 tag",
        "text and an ID3v1 tag"); empty for any others. */
    static juce::String describe (const juce::uint8* bytes, size_t size);

private:
    const juce::uint8* data;
    size_t size, beforeTag;
    /** The text characters that end the bytes before the padding and the tag, and where the last
        two words of letters side by side start (the size when nowhere). */
    size_t runStart = 0, runEnd = 0, lastWordPair = 0;
    /** Where the first word from the last position asked ends: the first byte after it that is
        no character of words. */
    size_t wordEnd = 0;
};
