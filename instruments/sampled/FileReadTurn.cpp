#include "instruments/sampled/FileReadTurn.h"

#include <chrono>
#include <condition_variable>
#include <map>
#include <mutex>

namespace
{
/** How often a load waiting for its turn looks whether it is still wanted, and when the read it
    waits behind last heard from its files. */
constexpr std::chrono::milliseconds abandonedCheck { 50 };

// Made once and never destroyed: a load left to its thread may wait here as the process ends.
struct ReadTurns
{
    std::mutex lock;
    std::condition_variable freed;
    /** Each path read, with what its read last heard from its files; a holder's progress lives
        while it holds the path. */
    std::map<juce::String, const FileReadProgress*> held;
};

ReadTurns& readTurns()
{
    static auto* const made = new ReadTurns();
    return *made;
}
} // namespace

FileReadTurn::FileReadTurn (const juce::String& pathToRead, SfzLoadProgress& progress) : path (pathToRead)
{
    auto& all = readTurns();
    std::unique_lock hold (all.lock);
    for (auto holder = all.held.find (path); holder != all.held.end(); holder = all.held.find (path))
    {
        if (progress.abandoned.load())
            return;
        progress.files.lastAnswerMs = holder->second->lastAnswerMs.load();
        all.freed.wait_for (hold, abandonedCheck);
    }
    // The read before has ended: its file answered.
    progress.files.fileAnswered();
    all.held.emplace (path, &progress.files);
    held = true;
}

FileReadTurn::~FileReadTurn()
{
    if (! held)
        return;
    auto& all = readTurns();
    {
        const std::lock_guard hold (all.lock);
        all.held.erase (path);
    }
    all.freed.notify_all();
}
