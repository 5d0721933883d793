#pragma once
#include <juce_core/juce_core.h>

/** Reads a track's events from its bytes one at a time, as JUCE's MidiFile reads them: meta and
    sysex events are as long as their lengths say; a data byte in the place of a status repeats
    the last channel status, also after a meta or sysex event. The thread that reads a file for
    the player.
*/
class MidiTrackEvents
{
public:
    /** Reads from the first byte of a track's events. */
    explicit MidiTrackEvents (const juce::uint8* trackBytes) noexcept : data (trackBytes) {}

    /** Reads the next event when it ends within the track's first `size` bytes; false, the
        reading staying where it was, when the bytes end inside it or it starts with a data byte
        before any status. */
    bool readNext (size_t size) noexcept;

    /** Where the last whole event read ends, from the start of the track. */
    size_t end() const noexcept { return position; }

    /** The last event read is the track's end-of-track event. */
    bool atEndOfTrack() const noexcept { return endOfTrack; }

    /** The last event's status, also where it ran on the one before it. */
    juce::uint8 status() const noexcept { return lastStatus; }

    /** The ticks before the last event. */
    size_t delta() const noexcept { return lastDelta; }

private:
    const juce::uint8* data;
    size_t position = 0;
    size_t lastDelta = 0;
    juce::uint8 runningStatus = 0, lastStatus = 0;
    bool endOfTrack = false;
};
