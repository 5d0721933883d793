/*
 * Checks the desktop capture against a sound server that is paused and against callbacks that
 * throw. Both tests run a table of cases over the fixture's one capture, so a case has to leave
 * the server running and the capture stopped for the next one. The LogWatch is made inside the
 * loop, which keeps the line counts to a single case. Near its end a case calls startReading
 * again, to show that the same capture object still reads after the trouble.
 */
#include "tests/capture/sources/PrivateServerCapture.h"

#include <stdexcept>

// A sound server that stalls, and callbacks that throw: the capture's thread never holds up the
// message thread, and never takes the program down.
TEST_F (PrivateServerCapture, StopReturnsAtOnceWhileTheServerStallsAndAStartAfterItReadsAgain)
{
    const struct
    {
        const char* name;
        bool stallWhileReading; // else the server stalls before the capture connects
    } cases[] { { "stalled while reading", true }, { "stalled before the start", false } };

    for (const auto& c : cases)
    {
        const LogWatch log;
        if (c.stallWhileReading)
        {
            ASSERT_NO_FATAL_FAILURE (startReading()) << c.name;
            server.pause();
        }
        else
        {
            server.pause();
            // The start returns true although the paused server cannot answer: it does not wait
            // for the connection.
            ASSERT_TRUE (probe.start (*capture)) << c.name;
        }

        // Long enough for the capture to be waiting on the server.
        std::this_thread::sleep_for (std::chrono::milliseconds (300));
        const auto framesBefore = probe.frames();
        EXPECT_TRUE (capture->isRunning()) << c.name;

        EXPECT_LT (stopWhileStalled(), stopBoundMs) << c.name;
        EXPECT_FALSE (capture->isRunning()) << c.name;
        EXPECT_TRUE (probe.errors.isEmpty()) << c.name << ": " << probe.errors.joinIntoString ("\n");
        // One line in the second case as well, where the server was paused before the start.
        EXPECT_EQ (log.newLinesStartingWith ("Desktop capture: stopped").size(), 1) << c.name;

        // stopWhileStalled leaves the server paused when the stop returned in time; without this
        // the next startReading would get no block.
        server.resume();
        ASSERT_NO_FATAL_FAILURE (startReading()) << c.name;
        EXPECT_GT (probe.frames(), framesBefore) << c.name;
        EXPECT_TRUE (capture->isRunning()) << c.name;
        capture->stop();
    }
}

TEST_F (PrivateServerCapture, ACallbackThatThrowsEndsTheCaptureNotTheProgram)
{
    const auto failure = "the capture thread ended by an exception (no room for audio).";
    const struct
    {
        const char* name;
        bool errorCallbackThrows;
    } cases[] { { "the audio callback throws", false }, { "the error callback throws as well", true } };

    for (const auto& c : cases)
    {
        const LogWatch log;
        std::atomic<int> audioCalls { 0 }, errorCalls { 0 };
        const auto throwingAudio = [&audioCalls] (const float* const*, int, int, double)
        {
            ++audioCalls;
            throw std::runtime_error ("no room for audio");
        };
        // The probe's error callback is copied in, the rest is held by reference, so the capture's
        // thread must have ended before this iteration does.
        const auto onError = [&, errors = probe.error()] (const juce::String& message)
        {
            // Counted before the throw, so that both cases expect one call.
            ++errorCalls;
            if (c.errorCallbackThrows)
                throw std::logic_error ("not now");
            errors (message);
        };

        ASSERT_TRUE (capture->start (throwingAudio, probe.format(), onError)) << c.name;
        EXPECT_TRUE (waitUntil ([this] { return ! capture->isRunning(); }, 2000)) << c.name;
        EXPECT_EQ (audioCalls.load(), 1) << c.name;
        EXPECT_EQ (errorCalls.load(), 1) << c.name;
        EXPECT_EQ (probe.errors, c.errorCallbackThrows ? juce::StringArray() : juce::StringArray (failure)) << c.name;
        EXPECT_EQ (log.newLinesStartingWith ("Desktop capture"),
                   juce::StringArray ("Desktop capture: started (48000 Hz, 2 ch)", "Desktop capture: " + juce::String (failure)))
            << c.name;

        // The thread that ended is joined by the next start, which reads again.
        ASSERT_NO_FATAL_FAILURE (startReading()) << c.name;
        capture->stop();
        // The first case leaves its message here, and the second expects an empty list.
        probe.errors.clear();
    }
}
