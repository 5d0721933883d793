#pragma once
#include "instruments/player/MidiTrackEvents.h"

/** A chunk's header: its four-letter id and its length. */
constexpr size_t midiChunkHeaderSize = 8;

/** The format names its chunks with four ASCII characters: bytes that start otherwise (zeros
    padding a file, say) are no chunk. */
bool startsLikeAChunk (const juce::uint8* chunk) noexcept;

/** A chunk's header at the position whose body is nothing but the padding that ends the bytes
    (from paddingToTheEnd) says nothing: four characters and a length of zeros before the zeros
    that pad a file are likelier a word and its terminator, or notes, than an empty chunk. */
bool isChunkOfPaddingAlone (size_t at, size_t paddingToTheEnd) noexcept;

/** Where a track ends that was read on past its stated length. */
struct MidiTrackReadOn
{
    /** The end of the track's last event, from its start. */
    size_t end = 0;
    bool endOfTrack = false;
    /** The bytes ended inside an event: more than padding follows its last whole event. */
    bool cutInAnEvent = false;
    /** The reading stopped where a chunk may start, before bytes that would read on as this many
        of the track's events; none when it did not. */
    size_t eventsMaybeLeftOut = 0;
};

/** Reads a track on from its reading so far to its end-of-track event, within its first `size`
    bytes (to where the MIDI data ends, or the next track chunk starts). Without an end-of-track
    event, the track ends before a chunk that follows its last event (a four-letter id and a
    length that fits, big-endian as the format writes it or little-endian as RIFF does) and
    before an ID3v1 tag that ends the bytes, and events of padding alone (zeros, line ends)
    after its last event are no events of its. Bytes are the track's events wherever they can
    be, printable or not, but for text after them that their structure tells from them
    (findTrailingText): the track ends before it, as before a tag. Where a header that fits may
    be a chunk's or the track's events, the reading stops there and counts what it left out; an
    end-of-track event after it shows the bytes to be the track's. */
MidiTrackReadOn readTrackOn (MidiTrackEvents events, const juce::uint8* track, size_t size);
