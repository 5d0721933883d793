#pragma once
#include <juce_core/juce_core.h>

#include <atomic>

// One read at a time of each instrument file in the process. A load whose file another load (of
// another plug-in instance) still reads waits for its turn here, where the process's end can stop
// it, instead of behind that read in the kernel: a second read of a page that a file which does
// not answer holds locked waits where no signal reaches it, and holds the ended process with it.
// The loads' own threads.
class FileReadTurn
{
public:
    /** Waits until no other turn of the path is held, then holds it; gives up, holding nothing,
        once the load is abandoned. */
    FileReadTurn (const juce::String& path, const std::atomic<bool>& abandoned);
    ~FileReadTurn();

    bool isHeld() const noexcept { return held; }

private:
    const juce::String path;
    bool held = false;

    JUCE_DECLARE_NON_COPYABLE (FileReadTurn)
};
