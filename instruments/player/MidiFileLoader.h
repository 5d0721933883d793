#pragma once
#include "instruments/player/LoadedMidiFile.h"

#include <juce_core/juce_core.h>

#include <memory>

/** The most events (of all tracks, meta events included) a file may hold. */
constexpr int maxMidiFileEvents = 2000000;

/** The largest file read, as JUCE's MidiFile reads no more; a larger one is refused unread. */
constexpr juce::int64 maxMidiFileBytes = 200 * 1024 * 1024;

/** A parsed file, or the error text that says why there is none. */
struct MidiFileLoadResult
{
    std::unique_ptr<LoadedMidiFile> file;
    juce::String error;
};

/** Message thread: reads a standard MIDI file for the player and logs what it found. */
MidiFileLoadResult loadMidiFileForPlayer (const juce::File& file);
