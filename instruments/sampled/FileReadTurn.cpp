#include "instruments/sampled/FileReadTurn.h"

#include <chrono>
#include <condition_variable>
#include <mutex>
#include <set>

namespace
{
/** How often a load waiting for its turn looks whether it is still wanted. */
constexpr std::chrono::milliseconds abandonedCheck { 50 };

// Made once and never destroyed: a load left to its thread may wait here as the process ends.
struct ReadTurns
{
    std::mutex lock;
    std::condition_variable freed;
    std::set<juce::String> held;
};

ReadTurns& readTurns()
{
    static auto* const made = new ReadTurns();
    return *made;
}
} // namespace

FileReadTurn::FileReadTurn (const juce::String& pathToRead, const std::atomic<bool>& abandoned) : path (pathToRead)
{
    auto& all = readTurns();
    std::unique_lock hold (all.lock);
    while (all.held.count (path) > 0)
    {
        if (abandoned.load())
            return;
        all.freed.wait_for (hold, abandonedCheck);
    }
    all.held.insert (path);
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
