#pragma once
#include <condition_variable>
#include <functional>
#include <memory>
#include <mutex>
#include <thread>

// Has a JACK device's callback restarted with the server's new block size on the message thread,
// while JACK's notice of the change waits for it a bounded time: the server runs no cycle of the
// new size until the notice returns, so a callback restarted in time gets no block of a size it
// was not prepared for. Begun and ended where the device opens and closes; the wait on JACK's
// notification thread.
class JackBlockSizeFollow
{
public:
    ~JackBlockSizeFollow() { end(); }

    /** How long a notice waits for the message thread: the server holds every client meanwhile. */
    static constexpr int waitLimitMs = 500;

    /** Follows the size from now on with the restart given, which runs on the message thread. */
    void begin (std::function<void()> restart);
    /** Follows it no more: a notice that waits returns, and a restart that runs has ended here
        (unless this is its own thread). */
    void end();

    /** JACK's notification thread, between begin and end: has the message thread run the restart,
        and waits for it at most waitLimitMs. */
    void restartAndWait();

private:
    struct Shared
    {
        std::mutex lock;
        std::condition_variable changed;
        std::function<void()> restart;
        unsigned long long asked = 0, done = 0;
        bool restarting = false;
        std::thread::id restartingThread;
    };
    /** Replaced only at begin, while no notice can run. */
    std::shared_ptr<Shared> shared = std::make_shared<Shared>();
};
