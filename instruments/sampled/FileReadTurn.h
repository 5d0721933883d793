#pragma once
#include "instruments/sfz/SfzLoadProgress.h"

#include <juce_core/juce_core.h>

// One read at a time of each instrument file in the process. A load whose file another load (of
// another plug-in instance) still reads waits for its turn here, where the process's end can stop
// it, instead of behind that read in the kernel: a second read of a page that a file which does
// not answer holds locked waits where no signal reaches it, and holds the ended process with it.
// A load waiting its turn hears its files answer as often as the read it waits behind does, so it
// looks stalled only behind a read that is.
// The loads' own threads.
class FileReadTurn
{
public:
    /** Waits until no other turn of the path is held, then holds it; gives up, holding nothing,
        once the load is abandoned. Meanwhile the load's files answer when the holder's do. */
    FileReadTurn (const juce::String& path, SfzLoadProgress& progress);
    ~FileReadTurn();

    bool isHeld() const noexcept { return held; }

private:
    const juce::String path;
    bool held = false;

    JUCE_DECLARE_NON_COPYABLE (FileReadTurn)
};
