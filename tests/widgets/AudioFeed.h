#pragma once
#include "tests/widgets/WidgetHarness.h"

#include <algorithm>
#include <cmath>
#include <functional>
#include <numbers>

/*  Audio for the audio widgets' tests and benchmarks: signals as functions of (frame, channel) and
    a feed that pushes a continuing signal into a harness's scope history tick by tick, as the audio
    thread would between two heartbeats. Header only, free of GoogleTest. Message thread.
*/
namespace widgettest
{
using Signal = std::function<float (int frame, int channel)>;

/** A sine of that peak amplitude, the same in both channels unless the right one is inverted. */
inline Signal sine (double frequency, float amplitude, double sampleRate = 48000.0, bool invertRight = false)
{
    return [=] (int frame, int channel)
    {
        const auto value = amplitude * (float) std::sin (2.0 * std::numbers::pi * frequency * frame / sampleRate);
        return channel == 1 && invertRight ? -value : value;
    };
}

/** Repeatable white noise in -1..1, different in each channel and for each seed. */
inline float noiseAt (int frame, int channel, juce::uint32 seed = 1)
{
    auto x = (juce::uint32) frame * 2654435761u ^ ((juce::uint32) channel + 1u) * 2246822519u ^ seed * 3266489917u;
    x ^= x >> 15;
    x *= 2246822519u;
    x ^= x >> 13;
    x *= 3266489917u;
    x ^= x >> 16;
    return (float) x / 2147483648.0f - 1.0f;
}

/** Nothing in either channel. */
inline float silence (int, int) { return 0.0f; }

/** Two signals added. */
inline Signal mix (Signal a, Signal b)
{
    return [a = std::move (a), b = std::move (b)] (int frame, int channel) { return a (frame, channel) + b (frame, channel); };
}

/** A sine of half full scale that glides from 20 Hz to 20 kHz, evenly in octaves, over that many
    frames, and holds 20 kHz after them. */
inline Signal logSweep (int frames, double sampleRate = 48000.0)
{
    // the phase is the integral of 20 * 1000^(t / T) over time
    const auto seconds = frames / sampleRate;
    const auto rate = std::log (1000.0) / seconds;
    return [=] (int frame, int)
    {
        const auto t = std::min (frame / sampleRate, seconds);
        const auto phase = 2.0 * std::numbers::pi * 20.0 * (std::exp (rate * t) - 1.0) / rate
                           + 2.0 * std::numbers::pi * 20000.0 * std::max (0.0, frame / sampleRate - seconds);
        return (float) (0.5 * std::sin (phase));
    };
}

/** C4 E4 G4 B4. */
constexpr double cMajorSeventhHertz[] = { 261.63, 329.63, 392.0, 493.88 };

/** C major seventh (C4 E4 G4 B4) as four sines, the voices placed and phased a little differently
    in each channel, over a little noise: what the pictures of the audio widgets show. With a swell
    rate the chord fades in and out that often a second, between a tenth and all of its level. */
inline Signal chordWithNoise (double sampleRate = 48000.0, double swellHz = 0.0)
{
    return [sampleRate, swellHz] (int frame, int channel)
    {
        constexpr float leftGains[] = { 0.2f, 0.12f, 0.16f, 0.08f };
        constexpr float rightGains[] = { 0.14f, 0.16f, 0.12f, 0.12f };
        const auto t = frame / sampleRate;
        float sum = 0.0f;
        for (size_t voice = 0; voice < std::size (cMajorSeventhHertz); ++voice)
        {
            const auto phase = channel == 0 ? 0.0 : 0.3 + 0.25 * (double) voice;
            const auto gain = channel == 0 ? leftGains[voice] : rightGains[voice];
            sum += gain * (float) std::sin (2.0 * std::numbers::pi * cMajorSeventhHertz[voice] * t + phase);
        }
        const auto swell = swellHz > 0.0 ? 0.55f - 0.45f * (float) std::cos (2.0 * std::numbers::pi * swellHz * t) : 1.0f;
        return swell * sum + 0.03f * noiseAt (frame, channel, 7);
    };
}

/** Pushes a continuing signal into the harness's scope history and ticks its widget. */
struct AudioFeed
{
    AudioFeed (WidgetHarness& harnessToFeed, Signal signalToPlay, double rate = 48000.0)
        : harness (harnessToFeed), signal (std::move (signalToPlay)), sampleRate (rate)
    {
    }

    /** The next frames of the signal, without a tick. */
    void push (int frames)
    {
        const auto start = position;
        harness.audio ([this, start] (int frame, int channel) { return signal (start + frame, channel); }, frames, sampleRate);
        position += frames;
    }

    /** count times: framesPerTick new frames (a sixtieth of a second by default), then a tick. */
    void ticks (int count, int framesPerTick = 0)
    {
        const auto frames = framesPerTick > 0 ? framesPerTick : (int) std::lround (sampleRate / 60.0);
        for (int i = 0; i < count; ++i)
        {
            push (frames);
            harness.tick();
        }
    }

    WidgetHarness& harness;
    Signal signal;
    double sampleRate;
    int position = 0;
};
} // namespace widgettest
