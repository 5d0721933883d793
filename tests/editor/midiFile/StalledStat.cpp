/*
 * Stalls stat calls on one chosen path by defining stat and stat64 in the program itself. Both go
 * through meet first, which returns, counts or waits, and then pass the call on, so a held caller
 * still gets the library's real result, only later. The path, the flag and the counters sit in one
 * shared Stall under its lock.
 */
#include "tests/editor/midiFile/StalledStat.h"

#include <juce_events/juce_events.h>

#include <atomic>
#include <condition_variable>
#include <dlfcn.h>
#include <mutex>
#include <string>
#include <sys/stat.h>

namespace
{
struct Stall
{
    std::mutex lock;
    std::condition_variable released;
    std::string path;
    bool stalled = false;
    int waiting = 0, onMessageThread = 0;
};

// Every stat of the program passes here: the lock is taken only while a path is stalled.
std::atomic<bool> anyStalled { false };

Stall& theStall()
{
    static Stall stall;
    return stall;
}

void meet (const char* path)
{
    if (! anyStalled.load() || path == nullptr)
        return;

    auto& stall = theStall();
    std::unique_lock guard (stall.lock);
    // The match is by exact text: another spelling of the same file's path is not held up.
    if (! stall.stalled || stall.path != path)
        return;
    if (juce::MessageManager::existsAndIsCurrentThread())
    {
        ++stall.onMessageThread;
        return;
    }
    ++stall.waiting;
    // The wait gives up the lock while it sleeps, so letGo and the counters can still take it.
    stall.released.wait (guard, [&stall] { return ! stall.stalled; });
    --stall.waiting;
}

template <typename Function>
Function libraryFunction (const char* name)
{
    // RTLD_NEXT looks past this program's own definition, which would otherwise call itself
    // without end.
    return reinterpret_cast<Function> (::dlsym (RTLD_NEXT, name));
}

int count (int Stall::*counter)
{
    auto& stall = theStall();
    const std::scoped_lock guard (stall.lock);
    return stall.*counter;
}
} // namespace

extern "C" int stat (const char* path, struct stat* info) noexcept
{
    meet (path);
    static const auto next = libraryFunction<int (*) (const char*, struct stat*)> ("stat");
    return next (path, info);
}

extern "C" int stat64 (const char* path, struct stat64* info) noexcept
{
    meet (path);
    static const auto next = libraryFunction<int (*) (const char*, struct stat64*)> ("stat64");
    return next (path, info);
}

namespace stalledstat
{
StalledStat::StalledStat (const juce::File& file)
{
    auto& stall = theStall();
    const std::scoped_lock guard (stall.lock);
    stall.path = file.getFullPathName().toStdString();
    stall.stalled = true;
    // waiting is not reset here, as each waiter takes itself off it on waking.
    stall.onMessageThread = 0;
    anyStalled = true;
}

StalledStat::~StalledStat()
{
    letGo();
    anyStalled = false;
}

void StalledStat::letGo()
{
    auto& stall = theStall();
    {
        const std::scoped_lock guard (stall.lock);
        stall.stalled = false;
    }
    stall.released.notify_all();
}

int StalledStat::countWaiting() const
{
    return count (&Stall::waiting);
}

int StalledStat::countOnMessageThread() const
{
    return count (&Stall::onMessageThread);
}
} // namespace stalledstat
