#pragma once

// A descriptor that poll sees as readable once signalled (an eventfd), so that a thread waiting
// in poll on a device also wakes when it is asked to stop. Any thread may signal it; the owner
// clears it before the next wait begins.
class StopSignal
{
public:
    StopSignal();
    ~StopSignal();

    /** The descriptor to poll for reading; -1 when the system could not make one. */
    int descriptor() const noexcept { return fd; }

    /** The system's error number when it could not be made, else 0. */
    int failure() const noexcept { return error; }

    void signal();
    void clear();

private:
    int fd = -1;
    int error = 0;

    StopSignal (const StopSignal&) = delete;
    StopSignal& operator= (const StopSignal&) = delete;
};
