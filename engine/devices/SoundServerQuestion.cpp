/*
 * Puts a question that may block without limit to a server on a detached thread, so that callers
 * wait for its answer a bounded time. One such thread runs at a time, and callers that come
 * meanwhile share its question. A caller whose wait runs out marks the server silent; the asking
 * thread ends that silence on a prompt answer or on one that finds no server running. One lock
 * guards this shared state and is released while the question runs and while lines are logged.
 */
#include "engine/devices/SoundServerQuestion.h"
#include "engine/support/Log.h"
#include "engine/support/ModulePinning.h"

#include <algorithm>
#include <pthread.h>
#include <system_error>
#include <thread>
#include <utility>

SoundServerQuestion::SoundServerQuestion (juce::String name, const char* asker, Ask question)
    : serverName (std::move (name)), threadName (asker), ask (std::move (question))
{
    // An asking thread may outlive the plug-in's last instance.
    if (ask)
        pinModuleInMemory();
}

void SoundServerQuestion::begin()
{
    const std::lock_guard hold (lock);
    startUnlessAsking();
}

bool SoundServerQuestion::answers (int limitMs)
{
    if (! ask)
        return true;

    {
        std::unique_lock hold (lock);
        if (! startUnlessAsking())
            return true; // no thread could be made: as without the question

        const auto limit = std::chrono::milliseconds (limitMs);
        // The limit counts from the question's start, not from this call: at 500 ms, a caller that
        // joins 400 ms in waits about 100 ms more, and one that joins after 2 s does not wait.
        if (answered.wait_until (hold, askedAt + limit, [this] { return ! asking; }))
            return true;
        if (std::exchange (silent, true))
            return false;
        silentSince = askedAt;
        silentLimit = limit;
    }

    logLine ("Audio: " + serverName + " did not answer within " + juce::String (limitMs / 1000.0, 1)
             + " s -- calls into it are skipped until it does");
    return false;
}

bool SoundServerQuestion::mayCall (const juce::String& skippedCall, int limitMs)
{
    if (answers (limitMs))
        return true;

    {
        const std::lock_guard hold (lock);
        const auto& logged = skippedCalls;
        // The lock was free after answers() returned, so the silence may have ended: nothing is
        // logged then, though this call is still refused.
        if (! silent || std::find (logged.begin(), logged.end(), skippedCall) != logged.end())
            return false;
        skippedCalls.push_back (skippedCall);
    }
    logLine ("Audio: " + serverName + " is not answering -- skipped " + skippedCall);
    return false;
}

bool SoundServerQuestion::isSilent()
{
    const std::lock_guard hold (lock);
    return silent;
}

// Needs the lock held by the caller: the new thread cannot record its answer until asking and
// askedAt are set. That thread uses this object, which must outlive it.
bool SoundServerQuestion::startUnlessAsking()
{
    if (asking || ! ask)
        return asking;

    try
    {
        std::thread ([this] { askOnThisThread(); }).detach();
    }
    catch (const std::system_error&)
    {
        return false;
    }
    asking = true;
    askedAt = Clock::now();
    return true;
}

void SoundServerQuestion::askOnThisThread()
{
    pthread_setname_np (pthread_self(), threadName);
    // A silent server that runs but answers late is asked once more at once: one that was held for
    // a while (stopped, or busy) answers that within the limit, which ends its silence.
    if (takeAnswer (ask()))
    {
        {
            const std::lock_guard hold (lock);
            // Times the second question on its own; counted from the first, its answer would be
            // late too.
            askedAt = Clock::now();
        }
        takeAnswer (ask());
    }
    {
        const std::lock_guard hold (lock);
        // Changed under the lock, or a waiter could miss the wake-up between testing it and going
        // to sleep.
        asking = false;
    }
    answered.notify_all();
}

// Returns true when the server runs but its silence stands. With a 500 ms limit, an answer after 2
// s keeps the silence, and one 20 ms into the second question ends it.
bool SoundServerQuestion::takeAnswer (bool running)
{
    Change change;
    change.running = running;
    {
        const std::lock_guard hold (lock);
        const auto now = Clock::now();
        // A server that runs but answers later than the limit is still too slow to call into.
        change.endsSilence = silent && (! change.running || now - askedAt <= silentLimit);
        change.silentSeconds = std::chrono::duration<double> (now - silentSince).count();
        change.wasNotRunning = down.exchange (! change.running);
        change.hadRun = std::exchange (ranBefore, ranBefore || change.running);
        away = ! change.running && ranBefore;
        // Only the first of several such answers in a row sets the time, so the logged absence
        // covers them all.
        if (! change.running && ! change.wasNotRunning)
            notRunningSince = now;
        change.notRunningSeconds = std::chrono::duration<double> (now - notRunningSince).count();
    }

    // Counted and logged before the answer is handed out: whoever waited for it finds both.
    if (change.running && (change.endsSilence || change.wasNotRunning))
        ++returns;
    logChange (change);

    // Reads silent afresh, as a caller may have run out of time since the block above.
    const std::lock_guard hold (lock);
    if (change.endsSilence)
    {
        silent = false;
        skippedCalls.clear();
    }
    return change.running && silent;
}

void SoundServerQuestion::logChange (const Change& change) const
{
    const auto seconds = [] (double value) { return juce::String (value, 1) + " s"; };
    if (change.endsSilence && change.running)
        logLine ("Audio: " + serverName + " answers again (after " + seconds (change.silentSeconds) + ")");
    else if (change.endsSilence)
        logLine ("Audio: " + serverName + " has gone, after " + seconds (change.silentSeconds) + " without an answer");
    else if (! change.running && change.hadRun && ! change.wasNotRunning)
        logLine ("Audio: " + serverName + " has gone -- its devices open again once it is back");

    if (change.running && change.wasNotRunning)
        logLine ("Audio: " + serverName + (change.hadRun ? " is back (after " + seconds (change.notRunningSeconds) + " away)" : juce::String (" runs now")));
}
