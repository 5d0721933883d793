#pragma once
#include "instruments/player/BoundedFileRead.h"

#include <atomic>

// What the load of an SFZ instrument shares with the thread that started it, for a load on a
// thread of its own: when its files last answered, and whether it is still wanted. The loading
// thread writes files; the starting thread sets abandoned; either reads both.
struct SfzLoadProgress
{
    FileReadProgress files;
    /** Set once the load is no longer wanted: it ends at its next step and keeps nothing. */
    std::atomic<bool> abandoned { false };
};
