#pragma once
#include "instruments/player/LoadedMidiFile.h"
#include "instruments/player/MidiFilePlayer.h"

#include <vector>

// Parsed MIDI files made by the tests, handed to the player without a file on disk.
namespace testsupport
{
/** A parsed file of these events (seconds, message) on track 0, in this order, and this length. */
inline std::unique_ptr<LoadedMidiFile> makeLoadedFile (const std::vector<std::pair<double, juce::MidiMessage>>& events, double lengthSeconds)
{
    auto file = std::make_unique<LoadedMidiFile>();
    for (const auto& [time, message] : events)
    {
        PlayerEvent event;
        event.time = (float) time;
        event.length = (juce::uint8) juce::jmin (3, message.getRawDataSize());
        std::copy_n (message.getRawData(), event.length, event.bytes);
        file->events.push_back (event);
    }
    file->length = lengthSeconds;
    file->trackCount = 1;
    return file;
}

/** Loads a file of `count` notes into the player as if processing were suspended: note 40 + i
    at 0.05 i s, each 30 ms long, in a file of the given length. */
inline void loadNoteRun (MidiFilePlayer& player, int count, double lengthSeconds)
{
    std::vector<std::pair<double, juce::MidiMessage>> events;
    for (int i = 0; i < count; ++i)
    {
        events.emplace_back (0.05 * i, juce::MidiMessage::noteOn (1, 40 + i, 0.6f));
        events.emplace_back (0.05 * i + 0.03, juce::MidiMessage::noteOff (1, 40 + i));
    }
    player.swapFile (makeLoadedFile (events, lengthSeconds));
}
} // namespace testsupport
