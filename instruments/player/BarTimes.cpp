/*
 * Turns a file's tempo and time-signature events into the start time of each bar in seconds. Tempo
 * events become segments that each know their start in ticks and seconds, so a tick is converted
 * by finding its segment and adding the remainder at that segment's tempo. The builder then walks
 * the signatures, steps through the bars of each one and looks up their times. Both event lists
 * must be in tick order.
 */
#include "instruments/player/BarTimes.h"

#include <juce_core/juce_core.h>

#include <algorithm>

namespace
{
struct TempoSegment
{
    double startTick, startSeconds, secondsPerTick;
};

struct Signature
{
    double tick;
    int numerator, denominator;
};

std::vector<TempoSegment> makeTempoSegments (const std::vector<TempoEvent>& tempoEvents, double ticksPerQuarter)
{
    // Until a tempo event says otherwise, a quarter note lasts 0.5 s. At 480 ticks per quarter,
    // tick 960 is then at 1.0 s.
    std::vector<TempoSegment> segments { { 0.0, 0.0, 0.5 / ticksPerQuarter } };
    for (const auto& event : tempoEvents)
    {
        const auto secondsPerTick = event.quarterSeconds / ticksPerQuarter;
        // The negated test also rejects NaN, which a plain "<= 0" would let through.
        if (! (secondsPerTick > 0.0))
            continue;

        const auto tick = juce::jmax (0.0, event.tick);
        auto& last = segments.back();
        // An event at tick 0 replaces the default tempo, so no segment of zero length arises.
        if (tick <= segments.front().startTick)
            segments.front().secondsPerTick = secondsPerTick;
        else if (tick > last.startTick)
            segments.push_back ({ tick, last.startSeconds + (tick - last.startTick) * last.secondsPerTick, secondsPerTick });
    }
    return segments;
}

double secondsAt (const std::vector<TempoSegment>& segments, double tick)
{
    const auto after = std::upper_bound (segments.begin(), segments.end(), tick,
                                         [] (double t, const TempoSegment& s) { return t < s.startTick; });
    const auto& segment = *std::prev (after); // the first segment starts at tick 0
    return segment.startSeconds + (tick - segment.startTick) * segment.secondsPerTick;
}

std::vector<Signature> makeSignatures (const std::vector<TimeSignatureEvent>& events)
{
    std::vector<Signature> signatures;
    for (const auto& event : events)
    {
        // The limits keep the shift defined and the bar length above zero, without which the bar
        // loop could not advance.
        const auto power = juce::jlimit (0, 6, event.denominatorPower);
        signatures.push_back ({ juce::jmax (0.0, event.tick), juce::jlimit (1, 32, event.numerator), 1 << power });
    }
    // Bars before the first signature count as 4/4.
    if (signatures.empty() || signatures.front().tick > 0.0)
        signatures.insert (signatures.begin(), { 0.0, 4, 4 });
    return signatures;
}
} // namespace

std::vector<float> buildBarTimes (const std::vector<TempoEvent>& tempoEvents,
                                  const std::vector<TimeSignatureEvent>& signatureEvents,
                                  double ticksPerQuarter,
                                  double lastTick)
{
    std::vector<float> bars;
    if (! (ticksPerQuarter > 0.0) || ! (lastTick > 0.0))
        return bars;

    const auto segments = makeTempoSegments (tempoEvents, ticksPerQuarter);
    const auto signatures = makeSignatures (signatureEvents);
    for (size_t i = 0; i < signatures.size(); ++i)
    {
        const auto& signature = signatures[i];
        const auto end = i + 1 < signatures.size() ? signatures[i + 1].tick : lastTick;
        // For 6/8 at 480 ticks per quarter: 4 / 8 * 6 * 480 = 1440 ticks.
        const auto barTicks = 4.0 / signature.denominator * signature.numerator * ticksPerQuarter;
        if (end < signature.tick)
            continue;

        for (double bar = 0.0;; ++bar)
        {
            // Multiplied from the signature's start rather than summed bar by bar, so rounding
            // errors do not build up.
            const auto tick = signature.tick + bar * barTicks;
            if (tick > end)
                break;
            if ((int) bars.size() >= maxBarTimes)
                return bars;
            bars.push_back ((float) secondsAt (segments, tick));
        }
    }
    return bars;
}
