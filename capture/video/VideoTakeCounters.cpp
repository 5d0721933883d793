/*
 * Keeps the figures of one take and turns them into log lines. Rates are measured from the first
 * picture, not from the start of the take, so the time ffmpeg needs to open its pipes does not
 * lower them.
 */
#include "capture/video/VideoTakeCounters.h"

#include <chrono>

juce::int64 videoTakeClock()
{
    // A steady clock, so that a change of the system time during a take does not distort its
    // length.
    return std::chrono::duration_cast<std::chrono::microseconds> (std::chrono::steady_clock::now().time_since_epoch()).count();
}

void VideoTakeCounters::reset()
{
    for (auto* counter : { &arrived, &written, &failures, &keepAlive, &paintMicroseconds, &painted })
        counter->store (0);
    firstPicture = -1;
}

juce::String VideoTakeCounters::describeTake (const juce::String& prefix, juce::int64 now) const
{
    const auto start = firstPicture.load();
    // Without a first picture the length and both rates are 0. From 1000000 to 3500000 is 2.5 s,
    // so 150 written pictures give 60.0 fps.
    const auto seconds = start >= 1 ? (double) (now - start) / 1.0e6 : 0.0;
    const auto rate = [seconds] (juce::int64 frames) { return seconds > 0.0 ? (double) frames / seconds : 0.0; };
    return prefix + "take finished; " + juce::String (arrived.load()) + " frames arrived from the window, "
         + juce::String (written.load()) + " written to ffmpeg over " + juce::String (seconds, 2) + "s ("
         + juce::String (rate (written.load()), 1) + " fps written, " + juce::String (rate (arrived.load()), 1)
         + " fps arrived), " + juce::String (failures.load()) + " write failures";
}

juce::String VideoTakeCounters::describeKeepAlive (const juce::String& prefix) const
{
    return prefix + juce::String (keepAlive.load()) + " keepalive frames sent while the canvas was idle";
}

double VideoTakeCounters::paintMillisecondsPerPicture() const
{
    const auto count = painted.load();
    return count > 0 ? (double) paintMicroseconds.load() / 1000.0 / (double) count : 0.0;
}
