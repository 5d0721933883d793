#pragma once
#include "instruments/player/LoadedMidiFile.h"

#include <juce_core/juce_core.h>

#include <memory>

/** The most events (of all tracks, meta events included) a file may hold. */
constexpr int maxMidiFileEvents = 2000000;

/** A parsed file, or the error text that says why there is none. */
struct MidiFileLoadResult
{
    std::unique_ptr<LoadedMidiFile> file;
    juce::String error;
};

/** Message thread: reads a standard MIDI file for the player and logs what it found. */
MidiFileLoadResult loadMidiFileForPlayer (const juce::File& file);
