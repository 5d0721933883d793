#pragma once
#include "instruments/player/BoundedFileRead.h"
#include "instruments/player/LoadedMidiFile.h"

#include <juce_core/juce_core.h>

#include <memory>

/** The most events (of all tracks, meta events included) a file may hold. */
constexpr int maxMidiFileEvents = 2000000;

/** The largest file read, as JUCE's MidiFile reads no more; a larger one is refused. */
constexpr juce::int64 maxMidiFileBytes = 200 * 1024 * 1024;

/** What a lenient read repaired in a file's layout. */
struct MidiFileRepairs
{
    /** In words, as the log names them; empty when nothing was repaired. */
    juce::String description;
    /** The repair left events out (MidiChunkRepair::mayHaveLostEvents). */
    bool eventsLost = false;
};

/** A parsed file with what its read repaired, or the error text that says why there is none. */
struct MidiFileLoadResult
{
    std::unique_ptr<LoadedMidiFile> file;
    juce::String error;
    MidiFileRepairs repairs;
};

/** Reads a standard MIDI file for the player (a regular file only, bounded as readRegularFile
    bounds it) and logs what it found. Any thread; the progress, when given, tells a watcher how
    long the read has waited on the file. */
MidiFileLoadResult loadMidiFileForPlayer (const juce::File& file, FileReadProgress* progress = nullptr);
