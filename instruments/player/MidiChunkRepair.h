#pragma once
#include <juce_core/juce_core.h>

/** The chunks of a standard MIDI file laid out the way JUCE's MidiFile insists on: a six-byte
    header whose track count matches the file, then the MTrk chunks, whole, and nothing else.
    A file laid out more loosely, as other players read it, is rewritten as such a clean copy in
    memory; the file on disk is never touched. The thread that reads a file for the player.
*/
class MidiChunkRepair
{
public:
    /** The most tracks JUCE counts: it reads the header's track count as a signed 16-bit number. */
    static constexpr size_t mostTracks = 32767;

    /** Takes the bytes of a file; where their layout needs repair, they become a clean copy. A
        file without a whole header is left as it is, for JUCE to refuse. */
    explicit MidiChunkRepair (juce::MemoryBlock fileBytes);

    /** The bytes for JUCE's MidiFile to read: the file's own, or the clean copy. */
    const juce::MemoryBlock& getBytes() const noexcept { return bytes; }

    /** What was repaired, in words for the log, with the bytes left out and the events they
        hold; empty when nothing was. */
    juce::String describeRepairs() const { return repairs.joinIntoString (", "); }

    /** Whether the repair left events out: a last track cut short, tracks that the header
        promises and the file does not hold, bytes left out that hold whole events, or a track
        that stopped where a chunk may start, before bytes that would read as its events. */
    bool mayHaveLostEvents() const noexcept { return partsLost; }

    /** The file holds more tracks than mostTracks; their scan stopped at the first one past it,
        and the bytes are left as they are. */
    bool hasTooManyTracks() const noexcept { return tooManyTracks; }

private:
    juce::MemoryBlock bytes;
    juce::StringArray repairs;
    bool partsLost = false, tooManyTracks = false;

    JUCE_DECLARE_NON_COPYABLE (MidiChunkRepair)
};
