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

        const auto deadline = askedAt + std::chrono::milliseconds (limitMs);
        if (answered.wait_until (hold, deadline, [this] { return ! asking; }))
            return true;
        if (std::exchange (silent, true))
            return false;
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
        if (! silent || std::find (logged.begin(), logged.end(), skippedCall) != logged.end())
            return false;
        skippedCalls.push_back (skippedCall);
    }
    logLine ("Audio: " + serverName + " is not answering -- skipped " + skippedCall);
    return false;
}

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
    ask();

    double silentSeconds = 0.0;
    bool wasSilent = false;
    {
        const std::lock_guard hold (lock);
        asking = false;
        wasSilent = std::exchange (silent, false);
        skippedCalls.clear();
        silentSeconds = std::chrono::duration<double> (Clock::now() - askedAt).count();
    }
    answered.notify_all();

    if (! wasSilent)
        return;

    ++silencesEnded;
    logLine ("Audio: " + serverName + " answers again (after " + juce::String (silentSeconds, 1) + " s)");
}
