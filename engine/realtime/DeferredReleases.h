#pragma once
#include <juce_audio_basics/juce_audio_basics.h>

#include <array>
#include <bitset>

// The releases an instrument missed: when a block's MIDI does not reach an instrument (its lock
// was busy, the block was too long for it, another one played it), the note-offs, pedal releases
// and all-notes/all-sound-off messages of that block wait here and reach the instrument at sample
// 0 of the next block it plays, so none of its voices hangs. Audio thread only, after prepare.
class DeferredReleases
{
public:
    /** Message thread: reserves room for every release plus a block of maxBlockBytes. */
    void prepare (int maxBlockBytes);

    /** Remembers the releases of a block the instrument did not get. */
    void keepReleasesOf (const juce::MidiBuffer& missed) noexcept;

    /** Forgets what waits (the instrument has no voices, or just got them). */
    void clear() noexcept;

    bool isEmpty() const noexcept;

    /** The MIDI to give the instrument for this block: block itself when nothing waits, else a
        buffer holding the waiting releases at sample 0 followed by block's events. */
    juce::MidiBuffer& midiFor (juce::MidiBuffer& block);

private:
    static constexpr int controllers[] { 64, 120, 123 };

    std::array<std::bitset<128>, 16> noteOffs;
    std::array<std::bitset<16>, std::size (controllers)> controllerReleases;
    juce::MidiBuffer merged;
};
