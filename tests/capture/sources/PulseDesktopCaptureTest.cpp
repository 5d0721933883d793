/*
 * Runs the capture against a private sound server and checks what arrives: a sine's pitch and
 * level, silence, the callbacks, the error texts and the log. The capture's thread fills the probe
 * while the test polls it with waitUntil; the sample vectors are read directly once the capture
 * has stopped or is gone. The signal helpers above the tests turn a channel's samples into zero
 * crossings and from these into a frequency and a level. Tests without the fixture install the
 * back end themselves and clear the factory at their end, as the fixture's TearDown does.
 */
#include "tests/capture/sources/PrivateServerCapture.h"

#include <algorithm>
#include <cmath>

namespace
{
constexpr int captureRate = 48000;

/** The rising zero crossings of a signal, interpolated between samples. */
std::vector<double> risingCrossings (const float* samples, int count)
{
    std::vector<double> crossings;
    // A crossing goes from below zero to zero or above, so the divisor is never zero and a sample
    // of exactly zero counts once. With -0.25 at index 4 and 0.75 at index 5 the crossing is 4 +
    // 0.25 = 4.25.
    for (int i = 1; i < count; ++i)
        if (samples[i - 1] < 0.0f && samples[i] >= 0.0f)
            crossings.push_back ((i - 1) + samples[i - 1] / (double) (samples[i - 1] - samples[i]));
    return crossings;
}

// Takes a copy, because sorting reorders it. An even count gives the upper of the two middle
// values (1, 2, 3, 4 gives 3), an empty list 0.
double median (std::vector<double> values)
{
    std::sort (values.begin(), values.end());
    return values.empty() ? 0.0 : values[values.size() / 2];
}

// Medians over single cycles, so that a gap a loaded machine leaves in the player's stream moves
// neither figure.

/** A sine's frequency, from its median period. */
double frequencyOf (const float* samples, int count)
{
    const auto crossings = risingCrossings (samples, count);
    std::vector<double> periods;
    for (size_t i = 1; i < crossings.size(); ++i)
        periods.push_back (crossings[i] - crossings[i - 1]);
    // A 1000 Hz sine crosses every 48 samples, and 48000 / 48 = 1000. Fewer than two crossings
    // leave no period, and the result is 0 instead of a division by zero.
    return periods.empty() ? 0.0 : captureRate / median (periods);
}

/** A sine's peak level in dBFS, from the median of its cycles' peaks. */
double peakDecibelsOf (const float* samples, int count)
{
    const auto crossings = risingCrossings (samples, count);
    std::vector<double> peaks;
    for (size_t i = 1; i < crossings.size(); ++i)
    {
        // From the first sample after one crossing up to the next crossing: 4.25 and 52.25 give
        // indices 5 to 52, 48 samples. Two rising crossings have a negative sample between them,
        // so the range is never empty and stays inside the window.
        const auto* cycle = samples + (int) crossings[i - 1] + 1;
        const auto length = (int) crossings[i] - (int) crossings[i - 1];
        peaks.push_back (*std::max_element (cycle, cycle + length));
    }
    // At 48 samples a cycle the highest sample lies at most 3.75 degrees from the true peak, about
    // 0.02 dB low, well inside the test's 0.5 dB. Without a whole cycle the median is 0 and the
    // result minus infinity, which fails the check.
    return 20.0 * std::log10 (median (peaks));
}

/** The first frame where the sine is heard, or -1. */
int onsetOf (const std::vector<float>& samples)
{
    for (size_t i = 0; i < samples.size(); ++i)
        if (std::abs (samples[i]) > 0.05f)
            return (int) i;
    return -1;
}
} // namespace

//==============================================================================
TEST_F (PrivateServerCapture, ASinePlayedOnTheDesktopArrivesAtItsFrequencyAndLevel)
{
    const LogWatch log;
    ASSERT_NO_FATAL_FAILURE (startReading());
    ASSERT_EQ (server.play (server.writeSine (1000.0, -6.0, 1.5), 200), juce::String());

    // 0.1 s to settle, then 0.5 s to measure.
    constexpr int settle = captureRate / 10, measured = captureRate / 2;
    ASSERT_TRUE (waitUntil ([this]
                            {
                                return probe.read ([] (const DesktopCaptureProbe& p)
                                                   {
                                                       const auto onset = onsetOf (p.left);
                                                       // The recording must reach past the end of the
                                                       // measured window: 4800 + 24000 = 28800 frames after
                                                       // the onset.
                                                       return onset >= 0 && (int) p.left.size() > onset + settle + measured;
                                                   });
                            }, 4000)) << "frames captured: " << probe.frames();

    EXPECT_LT (millisecondsTaken ([this] { capture->stop(); }), stopBoundMs);
    EXPECT_FALSE (capture->isRunning());

    const auto onset = onsetOf (probe.left);
    const struct { const char* name; const std::vector<float>& samples; } channels[] = { { "left", probe.left }, { "right", probe.right } };
    for (const auto& c : channels)
    {
        // The left channel's onset places the window in both channels, so they are measured over
        // the same frames.
        const auto* window = c.samples.data() + onset + settle;
        EXPECT_NEAR (frequencyOf (window, measured), 1000.0, 1.0) << c.name;
        EXPECT_NEAR (peakDecibelsOf (window, measured), -6.0, 0.5) << c.name;
    }

    EXPECT_EQ (probe.lastChannels, 2);
    EXPECT_EQ (probe.lastRate, 48000.0);
    EXPECT_EQ (probe.formats, (std::vector<std::pair<double, int>> { { 48000.0, 2 } }));
    EXPECT_TRUE (probe.errors.isEmpty()) << probe.errors.joinIntoString ("\n");
    EXPECT_EQ (log.newLinesStartingWith ("Desktop capture"),
               juce::StringArray ("Desktop capture: started (48000 Hz, 2 ch)", "Desktop capture: stopped"));
}

TEST_F (PrivateServerCapture, ASecondStartWhileRunningKeepsTheFirstCallbacks)
{
    ASSERT_NO_FATAL_FAILURE (startReading());

    DesktopCaptureProbe second;
    // A start on a running capture reports success but takes over neither the callbacks nor the
    // format; the checks after the stop show it.
    EXPECT_TRUE (second.start (*capture));
    const auto framesBefore = probe.frames();
    // Another 4800 frames, 0.1 s, give a wrongly replaced callback time to show itself.
    ASSERT_TRUE (waitUntil ([&] { return probe.frames() >= framesBefore + captureRate / 10; }, 2000));
    capture->stop();

    EXPECT_EQ (second.blocks, 0);
    EXPECT_TRUE (second.formats.empty());
    EXPECT_EQ (probe.formats.size(), 1u);
}

// The server is stopped as each stop comes, and goes on only once the stop returned: a stop that
// waited for it, however briefly it answers when running, would not return.
TEST_F (PrivateServerCapture, StopReturnsAtOnceAndAStartAfterItReadsAgain)
{
    const LogWatch log;
    for (int round = 0; round < 3; ++round)
    {
        // Taken before the start, so that the wait below is met only by a block of this round.
        const auto framesBefore = probe.frames();
        ASSERT_TRUE (probe.start (*capture)) << "round " << round;
        ASSERT_TRUE (waitUntil ([&] { return probe.frames() > framesBefore; }, 2000)) << "round " << round;
        EXPECT_TRUE (capture->isRunning()) << "round " << round;

        server.pause();
        EXPECT_LT (stopWhileStalled(), stopBoundMs) << "round " << round;
        server.resume();
        EXPECT_FALSE (capture->isRunning()) << "round " << round;
    }
    EXPECT_EQ (log.newLinesStartingWith ("Desktop capture: started").size(), 3);
    EXPECT_EQ (log.newLinesStartingWith ("Desktop capture: stopped").size(), 3);
}

//==============================================================================
TEST (DesktopCaptureOpening, AServerOrMonitorThatIsNotThereIsOneErrorText)
{
    struct Case { const char* name; bool serverRuns; const char* error; };
    const Case cases[] = {
        { "no server", false, "could not open the desktop monitor (Connection refused)." },
        { "a server without an output", true, "could not open the desktop monitor (No such entity)." },
    };

    ensureLogging();
    ASSERT_TRUE (installPulseDesktopCapture());
    for (const auto& c : cases)
    {
        DesktopCaptureProbe probe;
        PrivatePulseServer server;
        if (c.serverRuns)
        {
            ASSERT_EQ (server.start (PrivatePulseServer::Output::none), juce::String()) << c.name;
        }

        const LogWatch log;
        // Declared after the probe and the server, so it is destroyed first, while the probe its
        // callbacks use still exists.
        auto capture = createDesktopAudioCapture();
        EXPECT_TRUE (probe.start (*capture)) << c.name;
        EXPECT_TRUE (waitUntil ([&] { return ! capture->isRunning(); }, 2000)) << c.name;
        // The capture has already ended by its error; this stop must add no "stopped" line, since
        // the log is compared as a whole below.
        capture->stop();

        EXPECT_EQ (probe.errors, juce::StringArray (c.error)) << c.name;
        EXPECT_EQ (log.newLinesStartingWith ("Desktop capture"), juce::StringArray ("Desktop capture: " + juce::String (c.error))) << c.name;
        EXPECT_EQ (probe.blocks, 0) << c.name;
        EXPECT_TRUE (probe.formats.empty()) << c.name;
    }
    BackEndFactory<DesktopAudioCapture>::set (nullptr);
}

TEST (DesktopCaptureOpening, ACaptureThatFailedReadsOnceTheServerIsThere)
{
    ensureLogging();
    ASSERT_TRUE (installPulseDesktopCapture());
    DesktopCaptureProbe probe;
    PrivatePulseServer server;
    auto capture = createDesktopAudioCapture();

    probe.start (*capture);
    ASSERT_TRUE (waitUntil ([&] { return ! capture->isRunning(); }, 2000));
    ASSERT_EQ (server.start(), juce::String());

    EXPECT_TRUE (probe.start (*capture));
    EXPECT_TRUE (waitUntil ([&] { return probe.frames() > 0; }, 2000));
    EXPECT_TRUE (capture->isRunning());
    // The one error is that of the first start; the second one added none.
    EXPECT_EQ (probe.errorCount(), 1);
    capture.reset();
    BackEndFactory<DesktopAudioCapture>::set (nullptr);
}

TEST (DesktopCaptureOpening, NothingPlayingArrivesAsSilence)
{
    ensureLogging();
    ASSERT_TRUE (installPulseDesktopCapture());
    DesktopCaptureProbe probe;
    PrivatePulseServer server;
    ASSERT_EQ (server.start (PrivatePulseServer::Output::silentSink), juce::String());
    auto capture = createDesktopAudioCapture();

    // An idle null sink renders its first block up to 2 s after the stream joins.
    probe.start (*capture);
    // 9600 frames, 0.2 s. Without this wait the check for silence would pass on empty vectors too.
    ASSERT_TRUE (waitUntil ([&] { return probe.frames() >= captureRate / 5; }, 3000));
    capture.reset();

    const auto silent = [] (const std::vector<float>& samples)
    { return std::all_of (samples.begin(), samples.end(), [] (float s) { return s == 0.0f; }); };
    EXPECT_TRUE (silent (probe.left));
    EXPECT_TRUE (silent (probe.right));
    EXPECT_EQ (probe.left.size(), probe.right.size());
    BackEndFactory<DesktopAudioCapture>::set (nullptr);
}
