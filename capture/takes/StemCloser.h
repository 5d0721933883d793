#pragma once
#include <juce_core/juce_core.h>

#include <condition_variable>
#include <deque>
#include <functional>
#include <mutex>
#include <set>
#include <thread>
#include <utility>
#include <vector>

// The "Sonolume Stem Closer" threads: close the stems of stopped takes and grabbed clips, each
// take or clip on a thread of its own. Closing a stem asks the disk to keep it, which a slow or
// failing disk may take seconds over, so neither the audio nor the message thread does it; and a
// sync that never returns (a folder on a mount that stopped answering) holds back only its own
// recording, and those that wait for its thread. A thread starts for a job and ends when none
// waits; any thread hands jobs over.
class StemCloser
{
public:
    /** Threads closing at once, at most: more would only pile up behind a disk that does not
        answer. */
    static constexpr int maxThreads = 4;

    /** Starts a thread that runs the body; throws std::system_error when none can be made. */
    using ThreadStarter = std::function<std::thread (std::function<void()> body)>;
    static std::thread startThread (std::function<void()> body) { return std::thread (std::move (body)); }

    /** Tests give a starter of their own: one that fails as a process out of threads does. */
    explicit StemCloser (ThreadStarter threadStarter = startThread);
    /** Runs every job handed over, then ends the threads: the jobs still waiting for a thread run
        on this one, as a thread closing another may never be free. */
    ~StemCloser();

    /** Hands the job to a thread and returns at once. While maxThreads are closing, the job waits
        for the first of them to be free. When no thread can be made, the job waits for a closing
        thread as well, or, with none closing, runs on the calling thread before this returns.
        Each is logged. Returns why the job waits, in words for the user, or empty when it does
        not wait. Each later job tries a thread again, which takes the oldest waiting job first. */
    juce::String add (std::function<void()> job);

    /** Blocks until every job handed over so far has run; false when the time (in ms, -1 for no
        limit) ran out first. Not on a closer thread. */
    bool waitUntilDone (int timeoutMs);

private:
    void run();
    /** Takes the oldest waiting job, under the lock, and runs it (close). */
    void closeNextWaiting (std::unique_lock<std::mutex>& hold);
    /** The waiting jobs beyond the threads free to take them, under the lock. */
    size_t countUnowned() const;
    /** Runs the job, not under the lock, then counts it as run. */
    void close (long long number, std::function<void()> job);
    /** Joins the threads that have ended, under the lock. */
    void joinEnded();

    const ThreadStarter starter;
    std::mutex lock;
    std::condition_variable changed;
    /** Jobs not yet taken by a thread, with their numbers, oldest first. */
    std::deque<std::pair<long long, std::function<void()>>> waiting;
    /** The numbers of the jobs handed over that have not yet run, counted from 1. */
    std::set<long long> unfinished;
    long long added = 0;
    std::vector<std::thread> threads;
    std::vector<std::thread::id> ended;
    /** The threads inside a job. */
    int closingThreads = 0;

    JUCE_DECLARE_NON_COPYABLE (StemCloser)
};
