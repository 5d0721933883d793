#pragma once
#include "engine/support/BackEndFactory.h"
#include "capture/sources/PulseDesktopCapture.h"
#include "engine/support/Log.h"
#include "tests/LogWatch.h"
#include "tests/capture/sources/DesktopCaptureProbe.h"
#include "tests/engine/devices/pulse/PrivatePulseServer.h"

#include <gtest/gtest.h>

#include <chrono>
#include <future>

// A desktop capture made by the installed back end, reading a private server that runs with its
// null sink, and a probe for its callbacks. The capture goes first, then the server.
class PrivateServerCapture : public ::testing::Test
{
protected:
    // The promise is a stop at once, whatever the server does (half a second at most); the bound
    // leaves room for a loaded machine. A stop that waited for the server would not end at all
    // while it stalls: stopWhileStalled tells it by the order of events.
    static constexpr double stopBoundMs = 3000.0;

    void SetUp() override
    {
        ensureLogging();
        ASSERT_TRUE (installPulseDesktopCapture()) << "libpulse.so.0 did not load: scripts/setup installs it";
        ASSERT_EQ (server.start(), juce::String());
        capture = createDesktopAudioCapture();
        ASSERT_NE (capture, nullptr);
    }

    void TearDown() override
    {
        capture.reset();
        BackEndFactory<DesktopAudioCapture>::set (nullptr);
    }

    /** Starts the capture into the probe and waits for its first block. */
    void startReading()
    {
        const auto framesBefore = probe.frames();
        ASSERT_TRUE (probe.start (*capture));
        ASSERT_TRUE (waitUntil ([&] { return probe.frames() > framesBefore; }, 2000)) << server.daemonOutput();
    }

    /** Stops the capture on another thread while the server is stopped (paused), and lets the
        server go on only once the stop returned: how long the stop took. A stop that still waits
        after ten seconds waits for the server; that fails, and the server goes on, so that the
        stop can end. */
    double stopWhileStalled()
    {
        const auto begin = std::chrono::steady_clock::now();
        auto stopping = std::async (std::launch::async, [this] { capture->stop(); });
        const auto returned = stopping.wait_for (std::chrono::seconds (10)) == std::future_status::ready;
        const auto took = std::chrono::duration<double, std::milli> (std::chrono::steady_clock::now() - begin).count();
        if (! returned)
        {
            ADD_FAILURE() << "the stop still waits for the stopped server after 10 s";
            server.resume();
        }
        stopping.get();
        return took;
    }

    /** Waits until the log has a new line that starts with the text. */
    static bool waitForLine (const LogWatch& log, const juce::String& start, int milliseconds = 2000)
    {
        return waitUntil ([&] { return ! log.newLinesStartingWith (start).isEmpty(); }, milliseconds);
    }

    DesktopCaptureProbe probe;
    PrivatePulseServer server;
    std::unique_ptr<DesktopAudioCapture> capture;
};
