#pragma once
#include <atomic>

// A flag that also wakes a poll: set by the message thread to stop the pipe writes that the
// capture and audio threads have in progress or start later.
class CancelSignal
{
public:
    CancelSignal() = default;
    ~CancelSignal();

    /** A fresh, unset signal; false with errno set when the system has no descriptor left. */
    bool open();

    /** Sets the flag and makes the descriptor readable. Any thread. */
    void signal();

    bool isSignalled() const { return signalled.load(); }

    /** Readable once signalled; -1 when not open. */
    int getFd() const { return fd; }

    /** Message thread, once no write runs. */
    void close();

private:
    std::atomic<bool> signalled { false };
    int fd = -1;

    CancelSignal (const CancelSignal&) = delete;
    CancelSignal& operator= (const CancelSignal&) = delete;
};
