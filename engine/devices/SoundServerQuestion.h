#pragma once
#include <juce_core/juce_core.h>

#include <atomic>
#include <chrono>
#include <condition_variable>
#include <functional>
#include <mutex>
#include <vector>

// Whether one sound server answers: code about to make a call that would wait on the server
// without a limit asks here first and skips the call while the server is silent. The question is
// put on a thread of its own, which a silent server may hold for good: it is left behind, never
// holding up quit, and no other one starts until it returns. Logs, naming the server, when the
// server falls silent, each call skipped (once while it stays silent) and when it answers again.
// Made once for the life of the process and never destroyed. Any thread but the audio threads.
class SoundServerQuestion
{
public:
    /** Puts the question to the server and returns once it answered, refused the client or was
        found not running; while the server is silent it does not return. */
    using Ask = std::function<void()>;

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

    /** How many times the server answered after a question had gone unanswered. */
    juce::uint32 getSilencesEnded() const noexcept { return silencesEnded.load(); }

private:
    using Clock = std::chrono::steady_clock;

    /** Whether a question waits on the server; starts one when none does. */
    bool startUnlessAsking();
    void askOnThisThread();

    const juce::String serverName;
    const char* const threadName;
    const Ask ask;

    std::mutex lock;
    std::condition_variable answered;
    bool asking = false;
    Clock::time_point askedAt;
    /** A question went unanswered; the next answer ends it. */
    bool silent = false;
    std::atomic<juce::uint32> silencesEnded { 0 };
    // Not a StringArray: the leak detector would count this one, never destroyed, at exit.
    std::vector<juce::String> skippedCalls;
};
