#pragma once
#include "instruments/player/TimingEvents.h"

#include <vector>

/** The most bar start times a file keeps. */
constexpr int maxBarTimes = 4096;

/** The start of every bar up to the last tick, in seconds, following the tempo and time-signature
    events (each list in tick order); empty when the ticks per quarter note or the last tick are
    not positive. A bar starting on a signature change is listed for both signatures. */
std::vector<float> buildBarTimes (const std::vector<TempoEvent>& tempoEvents,
                                  const std::vector<TimeSignatureEvent>& signatures,
                                  double ticksPerQuarter,
                                  double lastTick);
