#include "engine/devices/JackServerCheck.h"
#include "engine/support/Log.h"
#include "engine/support/ModulePinning.h"

#include <jack/jack.h>

#include <algorithm>
#include <chrono>
#include <condition_variable>
#include <dlfcn.h>
#include <mutex>
#include <pthread.h>
#include <system_error>
#include <thread>
#include <utility>
#include <vector>

namespace
{
using Clock = std::chrono::steady_clock;
using ClientOpen = jack_client_t* (*) (const char*, jack_options_t, jack_status_t*, ...);
using ClientClose = int (*) (jack_client_t*);

constexpr const char* jackTypeName = "JACK";
constexpr const char* clientName = JucePlugin_Name " check";

struct Questions
{
    ClientOpen clientOpen = nullptr;
    ClientClose clientClose = nullptr;

    std::mutex lock;
    std::condition_variable answered;
    bool asking = false;
    Clock::time_point askedAt;
    /** A question went unanswered; the next answer ends it. */
    bool silent = false;
    // Not a StringArray: the leak detector would count this one, never destroyed, at exit.
    std::vector<juce::String> skippedCalls;
};

// Made once and never destroyed: a question may still wait on the server as the process ends.
Questions& questions()
{
    static Questions* const made = []
    {
        auto* q = new Questions();
        // JUCE's JACK device type loads the library the same way, at run time.
        auto* library = dlopen ("libjack.so.0", RTLD_LAZY);
        if (library == nullptr)
            library = dlopen ("libjack.so", RTLD_LAZY);
        if (library != nullptr)
        {
            q->clientOpen = reinterpret_cast<ClientOpen> (dlsym (library, "jack_client_open"));
            q->clientClose = reinterpret_cast<ClientClose> (dlsym (library, "jack_client_close"));
            // An asking thread may outlive the plug-in's last instance.
            pinModuleInMemory();
        }
        return q;
    }();
    return *made;
}

void ask (Questions& q)
{
    pthread_setname_np (pthread_self(), "JACK Check");

    // A client without ports: no device list shows it.
    jack_status_t status {};
    if (auto* client = q.clientOpen (clientName, JackNoStartServer, &status))
        q.clientClose (client);

    double silentSeconds = 0.0;
    bool wasSilent = false;
    {
        const std::lock_guard hold (q.lock);
        q.asking = false;
        wasSilent = std::exchange (q.silent, false);
        q.skippedCalls.clear();
        silentSeconds = std::chrono::duration<double> (Clock::now() - q.askedAt).count();
    }
    q.answered.notify_all();

    if (wasSilent)
        logLine ("Audio: the JACK server answers again (after " + juce::String (silentSeconds, 1) + " s)");
}

/** Starts a question on a thread of its own; false when no thread could be made. */
bool startAsking (Questions& q)
{
    try
    {
        std::thread ([&q] { ask (q); }).detach();
    }
    catch (const std::system_error&)
    {
        return false;
    }
    q.asking = true;
    q.askedAt = Clock::now();
    return true;
}
} // namespace

namespace JackServerCheck
{
bool serverAnswers (int limitMs)
{
    auto& q = questions();
    if (q.clientOpen == nullptr || q.clientClose == nullptr)
        return true;

    {
        std::unique_lock hold (q.lock);
        if (! q.asking && ! startAsking (q))
            return true; // as without the check

        const auto deadline = q.askedAt + std::chrono::milliseconds (limitMs);
        if (q.answered.wait_until (hold, deadline, [&q] { return ! q.asking; }))
            return true;
        if (std::exchange (q.silent, true))
            return false;
    }

    logLine ("Audio: the JACK server did not answer within " + juce::String (limitMs / 1000.0, 1)
             + " s -- calls into it are skipped until it does");
    return false;
}

bool mayCallServer (const juce::String& skippedCall)
{
    if (serverAnswers())
        return true;

    auto& q = questions();
    {
        const std::lock_guard hold (q.lock);
        const auto& logged = q.skippedCalls;
        if (! q.silent || std::find (logged.begin(), logged.end(), skippedCall) != logged.end())
            return false;
        q.skippedCalls.push_back (skippedCall);
    }
    logLine ("Audio: the JACK server is not answering -- skipped " + skippedCall);
    return false;
}

void scanForDevices (juce::AudioIODeviceType& type, const juce::String& skippedScan)
{
    if (! isJack (type.getTypeName()) || mayCallServer (skippedScan))
        type.scanForDevices();
}

bool isJack (const juce::String& deviceTypeName)
{
    return deviceTypeName == jackTypeName;
}

bool mayCallDevices (const juce::AudioDeviceManager& manager, const juce::String& skippedCall)
{
    const auto* device = manager.getCurrentAudioDevice();
    const auto usesJack = isJack (manager.getCurrentAudioDeviceType()) || (device != nullptr && isJack (device->getTypeName()));
    return ! usesJack || mayCallServer (skippedCall);
}
} // namespace JackServerCheck
