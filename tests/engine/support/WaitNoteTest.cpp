/*
 * Follows the text of describeWaits while notes begin, change and end: on one thread, on two at
 * once, and through a ShutdownTimer. Notes live as long as their scope, so the blocks in the tests
 * decide what is being waited on at each check.
 */
#include "engine/support/ShutdownTimer.h"
#include "engine/support/WaitNote.h"

#include <future>
#include <gtest/gtest.h>
#include <thread>

// What the quit watchdog names when a quit runs past its bound.

TEST (WaitNote, TheNewestNoteOfAThreadSaysWhatItWaitsOn)
{
    EXPECT_EQ (describeWaits(), "");

    WaitNote owner;
    EXPECT_EQ (describeWaits(), "") << "a note not begun names nothing";

    owner.begin ("the teardown: the editor");
    EXPECT_EQ (describeWaits(), "the teardown: the editor");
    {
        const WaitNote step ("the teardown: stopping the video recorder");
        EXPECT_EQ (describeWaits(), "the teardown: stopping the video recorder");

        // The owner's next step stays behind the newer note until that ends.
        owner.begin ("the teardown: the editor's parts");
        EXPECT_EQ (describeWaits(), "the teardown: stopping the video recorder");
    }
    EXPECT_EQ (describeWaits(), "the teardown: the editor's parts");

    owner.end();
    EXPECT_EQ (describeWaits(), "");
    // An ended note can be begun again.
    owner.begin ("the audio device setup at start");
    EXPECT_EQ (describeWaits(), "the audio device setup at start");
}

TEST (WaitNote, EachThreadNamesItsNewestWaitInTheOrderItBeganWaiting)
{
    const WaitNote messageThread ("the teardown: the processor");

    // These four promises make the two threads take turns: named and innerEnded tell the test that
    // a state is reached, checked and done let the other thread leave it. Without them the texts
    // would depend on timing.
    std::promise<void> named, checked, innerEnded, done;
    std::thread other ([&]
    {
        const WaitNote outer ("the player file");
        {
            const WaitNote inner ("the player file's read");
            named.set_value();
            checked.get_future().wait();
        }
        innerEnded.set_value();
        done.get_future().wait();
    });

    named.get_future().wait();
    // The message thread's note comes first because it began before the other thread was started.
    EXPECT_EQ (describeWaits(), "the teardown: the processor; the player file's read");
    checked.set_value();
    innerEnded.get_future().wait();
    EXPECT_EQ (describeWaits(), "the teardown: the processor; the player file");
    done.set_value();
    // The outer note ends only as the thread's function returns, after done is received, so the
    // last check needs the join.
    other.join();
    EXPECT_EQ (describeWaits(), "the teardown: the processor");
}

TEST (WaitNote, ATimedTeardownStepIsNamedWhileItLasts)
{
    {
        const ShutdownTimer timer ("recorder");
        EXPECT_EQ (describeWaits(), "the teardown: recorder");
    }
    EXPECT_EQ (describeWaits(), "");
}
