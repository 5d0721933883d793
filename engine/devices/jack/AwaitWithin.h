#pragma once
#include <chrono>
#include <thread>

/** Waits up to the time given for the condition, looking every few hundred microseconds; whether
    it came to hold. For the JACK link's short waits on the client library's threads. */
template <typename Condition>
bool awaitWithin (std::chrono::steady_clock::duration limit, Condition condition)
{
    const auto giveUp = std::chrono::steady_clock::now() + limit;
    while (! condition())
    {
        if (std::chrono::steady_clock::now() > giveUp)
            return false;
        std::this_thread::sleep_for (std::chrono::microseconds (200));
    }
    return true;
}
