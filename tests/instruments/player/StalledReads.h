#pragma once
#include "instruments/player/MidiFileReading.h"

#include <atomic>
#include <memory>

// Stand-ins for the reading threads' loader: a file on a mount that stops answering, as seen
// from the thread that reads it.
namespace stalledreads
{
/** A reader that waits, without a sign from its file, until it is let go, then loads the file. */
class StalledReader
{
public:
    MidiFileReading::Reader reader() const
    {
        return [state = state] (const juce::File& file, FileReadProgress& progress)
        {
            state->entered = true;
            state->release.wait();
            state->returned = true;
            return loadMidiFileForPlayer (file, &progress);
        };
    }

    void letGo() { state->release.signal(); }
    bool hasEntered() const { return state->entered; }
    bool hasReturned() const { return state->returned; }

private:
    struct State
    {
        juce::WaitableEvent release { true };
        std::atomic<bool> entered { false }, returned { false };
    };
    // The reading thread may outlive the test's reader.
    std::shared_ptr<State> state = std::make_shared<State>();
};
} // namespace stalledreads
