#pragma once
#include "instruments/player/MidiFileReading.h"

#include <atomic>
#include <memory>
#include <utility>

// Stand-ins for the readers of files on threads of their own: a file on a mount that stops
// answering, as seen from the thread that reads it.
namespace stalledreads
{
/** Readers that wait, without a sign from their file, until they are let go, then read. */
class StalledReader
{
public:
    /** The MIDI file player's loader, stalled. */
    MidiFileReading::Reader reader() const
    {
        return stall (MidiFileReading::Reader ([] (const juce::File& file, FileReadProgress& progress)
                                               { return loadMidiFileForPlayer (file, &progress); }));
    }

    /** Any reader, stalled: once let go, it reads as the real one does. */
    template <typename Reader>
    Reader stall (Reader real) const
    {
        return [state = state, real] (auto&&... arguments)
        {
            state->entered = true;
            ++state->entries;
            state->release.wait();
            state->returned = true;
            return real (std::forward<decltype (arguments)> (arguments)...);
        };
    }

    void letGo() { state->release.signal(); }
    bool hasEntered() const { return state->entered; }
    /** How many reads have come to the stall, let go or not. */
    int countEntries() const { return state->entries; }
    bool hasReturned() const { return state->returned; }

private:
    struct State
    {
        juce::WaitableEvent release { true };
        std::atomic<bool> entered { false }, returned { false };
        std::atomic<int> entries { 0 };
    };
    // The reading thread may outlive the test's reader.
    std::shared_ptr<State> state = std::make_shared<State>();
};
} // namespace stalledreads
