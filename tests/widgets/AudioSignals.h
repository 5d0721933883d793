#pragma once
#include <juce_core/juce_core.h>

#include <cmath>
#include <functional>
#include <numbers>

// Test signals for the audio widgets, as functions of (frame, channel) that WidgetHarness::audio
// pushes into the scope history. Deterministic, so pictures and levels repeat from run to run.
namespace widgettest
{
using Signal = std::function<float (int frame, int channel)>;

/** A sine of that amplitude (1 is full scale) on both channels. */
inline Signal sine (double hertz, double amplitude, double sampleRate)
{
    return [=] (int frame, int) { return (float) (amplitude * std::sin (2.0 * std::numbers::pi * hertz * frame / sampleRate)); };
}

/** Two sines added. */
inline Signal mix (Signal a, Signal b)
{
    return [=] (int frame, int channel) { return a (frame, channel) + b (frame, channel); };
}

/** A silent signal. */
inline float silence (int, int) { return 0.0f; }

/** Noise evenly spread over -0.5..0.5, the same for a frame whatever order frames come in. */
inline float noise (int frame, int channel)
{
    auto seed = (juce::uint32) frame * 2654435761u + (juce::uint32) channel * 40503u;
    seed ^= seed >> 15;
    seed *= 2246822519u;
    seed ^= seed >> 13;
    return (float) (seed & 0xFFFF) / 65535.0f - 0.5f;
}

/** C E G B around middle C. */
constexpr double cMajorSeventhHertz[] = { 261.63, 329.63, 392.0, 493.88 };

/** The first `notes` of C major 7 as sines of 0.22 each, with a little noise (about -50 dB). */
inline Signal cMajorSeventh (double sampleRate, int notes = 4)
{
    return [=] (int frame, int channel)
    {
        double sum = 0.0;
        for (int i = 0; i < notes; ++i)
            sum += 0.22 * std::sin (2.0 * std::numbers::pi * cMajorSeventhHertz[i] * frame / sampleRate);
        return (float) sum + 0.006f * noise (frame, channel);
    };
}

/** A sine that glides from 20 Hz to 20 kHz, evenly in octaves, over that many frames; it holds
    20 kHz after them. */
inline Signal logSweep (int frames, double sampleRate)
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
} // namespace widgettest
