#pragma once
#include <juce_core/juce_core.h>

#include <atomic>
#include <chrono>
#include <condition_variable>
#include <functional>
#include <mutex>
#include <vector>

// Whether one sound server answers, and whether it runs at all: code about to make a call that
// would wait on the server without a limit asks here first and skips the call while the server is
// silent, which it stays until it answers within the limit again (a server that answers later is
// still too slow to call into). The question is put on a thread of its own, which a silent server
// may hold for good: it is left behind, never holding up quit, and no other one starts until it
// returns. Logs, naming the server, when the server falls silent, each call skipped (once while it
// stays silent), when it answers again, when a server that ran has gone and when one runs after
// none did. Made once for the life of the process and never destroyed. Any thread but the audio
// threads.
class SoundServerQuestion
{
public:
    /** Puts the question to the server and returns once it answered: true when a server took the
        client, false when none runs (or none takes clients). While the server is silent it does
        not return. */
    using Ask = std::function<bool()>;

    /** The server as the log names it ("the JACK server"), the asking threads' name, and the
        question; without one (its client library is missing) the server always answers. */
    SoundServerQuestion (juce::String serverName, const char* threadName, Ask ask);

    //==============================================================================
    /** Starts a question unless one waits on the server; the next answers() waits for it. */
    void begin();

    /** True when the server answered within the limit since the question began, false when it
        did not, and at once while an earlier question still waits on it past the limit. */
    bool answers (int limitMs);

    /** answers, and when it is false, logs that the call described was skipped, once for each
        description while the server stays silent. */
    bool mayCall (const juce::String& skippedCall, int limitMs);

    const juce::String& getServerName() const noexcept { return serverName; }

    /** A question went unanswered within its limit, and none has been answered within it since:
        calls into the server are skipped. */
    bool isSilent();

    /** A server that ran has gone: the last answer found none running. Calls into it fail at
        once, and a device of its own has nothing to open on until it is back. */
    bool isAway() const noexcept { return away.load(); }
    /** The last answer found no server running, whether one ran before or not. */
    bool isDown() const noexcept { return down.load(); }

    /** How many times the server took a client after it was found not running, or answered
        within the limit after a silence: a server that answers later than that is still silent. */
    juce::uint32 getReturns() const noexcept { return returns.load(); }

private:
    using Clock = std::chrono::steady_clock;

    /** Whether a question waits on the server; starts one when none does. */
    bool startUnlessAsking();
    void askOnThisThread();
    /** Takes the answer into what is known of the server, counting and logging what changed; true
        when the server runs but stays silent, as it answered later than the limit. */
    bool takeAnswer (bool running);
    /** What an answer changed of what is known of the server. */
    struct Change
    {
        bool running = false, endsSilence = false, wasNotRunning = false, hadRun = false;
        double silentSeconds = 0.0, notRunningSeconds = 0.0;
    };
    void logChange (const Change& change) const;

    const juce::String serverName;
    const char* const threadName;
    const Ask ask;

    std::mutex lock;
    std::condition_variable answered;
    bool asking = false;
    Clock::time_point askedAt;
    /** A question went unanswered within silentLimit; an answer that comes within it, or one that
        finds no server running, ends the silence. */
    bool silent = false;
    Clock::time_point silentSince;
    Clock::duration silentLimit {};
    /** Since when the answers found no server running. */
    Clock::time_point notRunningSince;
    std::atomic<bool> down { false };
    /** A server took a client since the process started. */
    bool ranBefore = false;
    /** Not running, after it ran. */
    std::atomic<bool> away { false };
    std::atomic<juce::uint32> returns { 0 };
    // Not a StringArray: the leak detector would count this one, never destroyed, at exit.
    std::vector<juce::String> skippedCalls;
};
