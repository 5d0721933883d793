#include "tests/capture/sources/PrivateServerCapture.h"

// Under ThreadSanitizer: the message thread starts and stops the capture while its thread reads
// and calls back, and the server dies under it, once to come back and once for good.

TEST_F (PrivateServerCapture, StartsStopsAndADyingServerShareNothingUnsafely)
{
    for (int round = 0; round < 3; ++round)
    {
        ASSERT_NO_FATAL_FAILURE (startReading()) << "round " << round;
        EXPECT_TRUE (capture->isRunning()) << "round " << round;
        capture->stop();
    }

    const LogWatch log;
    ASSERT_NO_FATAL_FAILURE (startReading());
    server.kill();
    ASSERT_TRUE (waitForLine (log, "Desktop capture: endpoint lost"));
    ASSERT_EQ (server.start(), juce::String());
    ASSERT_TRUE (waitForLine (log, "Desktop capture: reopened", 4000));
    const auto framesBefore = probe.frames();
    EXPECT_TRUE (waitUntil ([&] { return probe.frames() > framesBefore; }, 2000));

    server.kill();
    EXPECT_TRUE (waitUntil ([this] { return ! capture->isRunning(); }, 8000));
    EXPECT_EQ (probe.errorCount(), 1);
    capture->stop();
}
