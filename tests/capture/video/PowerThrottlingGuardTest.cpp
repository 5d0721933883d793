/*
 * Checks that a shared use count becomes system calls just when it leaves zero or returns to it. A
 * test puts a recorder in place of the system call, drives acquire and release, then compares the
 * drained record. The count is static, so a test has to end with as many releases as acquires, or
 * the next one starts from a wrong count.
 */
#include "capture/video/PowerThrottlingGuard.h"

#include <gtest/gtest.h>

#include <mutex>
#include <thread>
#include <vector>

// The process-wide use count: the first use opts out, the last gives back, strays do nothing.
namespace
{
// Records the system calls the guard makes while it lives.
struct SystemCalls
{
    SystemCalls()
    {
        PowerThrottlingGuard::setSystemCall ([this] (bool optOut)
                                             {
                                                 // In the two-thread test the calls can arrive from
                                                 // either user thread.
                                                 const std::scoped_lock sl (lock);
                                                 calls.push_back (optOut);
                                             });
    }

    // The installed lambda holds this, so it has to go before the members it writes to.
    ~SystemCalls() { PowerThrottlingGuard::setSystemCall (nullptr); }

    std::vector<bool> taken()
    {
        const std::scoped_lock sl (lock);
        // Draining lets the next check see just the calls made since this one.
        return std::exchange (calls, {});
    }

    std::mutex lock;
    std::vector<bool> calls;
};
} // namespace

TEST (PowerThrottlingGuard, OptsOutForTheFirstUseAndGivesBackAfterTheLast)
{
    SystemCalls system;
    PowerThrottlingGuard::acquire();
    PowerThrottlingGuard::acquire();
    EXPECT_EQ (system.taken(), std::vector<bool> { true });
    PowerThrottlingGuard::release();
    EXPECT_TRUE (system.taken().empty()) << "one use is still held";
    PowerThrottlingGuard::release();
    EXPECT_EQ (system.taken(), std::vector<bool> { false });
}

TEST (PowerThrottlingGuard, AStrayReleaseMakesNoCallAndLeavesTheCountAtZero)
{
    SystemCalls system;
    PowerThrottlingGuard::release();
    EXPECT_TRUE (system.taken().empty());

    // Had the stray release taken the count to -1, this acquire would reach 0 and make no opt-out.
    PowerThrottlingGuard::acquire();
    PowerThrottlingGuard::release();
    EXPECT_EQ (system.taken(), (std::vector<bool> { true, false }));
}

TEST (PowerThrottlingGuard, UsesFromTwoThreadsAlternateOptOutAndGiveBack)
{
    SystemCalls system;
    std::vector<std::thread> users;
    for (int t = 0; t < 2; ++t)
        users.emplace_back ([]
                            {
                                for (int i = 0; i < 2000; ++i)
                                {
                                    PowerThrottlingGuard::acquire();
                                    PowerThrottlingGuard::release();
                                }
                            });
    for (auto& user : users)
        user.join();

    const auto calls = system.taken();
    ASSERT_FALSE (calls.empty());
    // Overlapping uses share one pair of calls, so the number of calls varies between runs but
    // their order does not.
    for (size_t i = 0; i < calls.size(); ++i)
        ASSERT_EQ (calls[i], i % 2 == 0) << "call " << i << " of " << calls.size();
    EXPECT_FALSE (calls.back()) << "the last release gave the decision back";
}
