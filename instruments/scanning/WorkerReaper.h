#pragma once
#include "instruments/scanning/ScannerSuperprocess.h"

/** Hands a scan worker that is no longer wanted to "Sonolume Scan Worker Reaper", the thread
    that tears workers down (kill message, pipe closed), newest first, so that a lane never waits
    for a teardown. The first worker starts the thread, which lives until the process ends.
    Returns at once; a null worker is nothing and starts nothing. Any thread. */
void retireWorker (std::unique_ptr<ScannerSuperprocess> worker);
