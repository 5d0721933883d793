#pragma once

#include <condition_variable>
#include <functional>
#include <mutex>
#include <vector>

// A background thread that runs the clean-up jobs handed to it, newest first, so that the
// threads handing them over never wait for a slow teardown. A plain detached thread, made once
// and never destroyed, so that process exit neither waits for it nor reports it as a leak; the
// module holding its code is pinned in memory. Any thread may hand jobs over.
class ReaperThread
{
public:
    /** Pins the module and starts a thread of that name, behind the program's other threads. */
    static ReaperThread& start (const char* threadName);

    /** Queues the job and returns at once. The job object is destroyed on the thread too, so
        whatever it owns goes there. */
    void add (std::function<void()> job);

private:
    //==============================================================================
    ReaperThread() = default;
    void run (const char* threadName);

    //==============================================================================
    std::mutex lock;
    std::condition_variable wakeUp;
    std::vector<std::function<void()>> jobs;
};
