#pragma once
#include "processor/FilePlayback.h"

#include <memory>

namespace testsupport
{
/** How long a test waits for a local file's read: a loaded machine may take its time. */
constexpr int midiFileReadWaitMs = 60000;

/** Loads the file into the player and waits for its read to answer: its error, empty when the
    file went to the player. */
inline juce::String loadMidiFileAndWait (FilePlayback& playback, const juce::File& file)
{
    // The answer may come after the wait, when nothing waits for it any longer.
    auto error = std::make_shared<juce::String> ("no answer within the wait");
    playback.loadMidiFile (file, [error] (const MidiFileLoadResult& result) { *error = result.error; });
    playback.finishLoading (midiFileReadWaitMs);
    return *error;
}
} // namespace testsupport
