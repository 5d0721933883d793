#pragma once
#include <juce_core/juce_core.h>

struct SfzSample;

// One region of an SFZ instrument: which notes, velocities, random numbers and round-robin turns
// start its sample, and how the sample plays. Built by the parser on the loading thread; read by
// the player on the audio thread once the load is done.
struct SfzRegion
{
    /** The sample as the file names it, after the default path. */
    juce::String samplePath;
    const SfzSample* sample = nullptr;

    int loKey = 0, hiKey = 127, keyCenter = 60;
    int loVel = 1, hiVel = 127;
    float loRand = 0.0f, hiRand = 1.0f;
    int seqLength = 1, seqPosition = 1;

    float tuneCents = 0.0f;
    int transpose = 0;
    float volumeDb = 0.0f;
    float pan = 0.0f;
    float ampVeltrack = 100.0f;

    // amplitude envelope, seconds, sustain in percent
    float attack = 0.0f, hold = 0.0f, decay = 0.0f, sustain = 100.0f, release = 0.0f;

    bool oneShot = false;
    /** Only "attack" regions reach the player: they start at note-on. */
    juce::String trigger { "attack" };

    bool matches (int note, int velocity, float random, juce::uint32 turn) const noexcept
    {
        return note >= loKey && note <= hiKey && velocity >= loVel && velocity <= hiVel
            && random >= loRand && random < hiRand
            && (seqLength <= 1 || (int) (turn % (juce::uint32) seqLength) + 1 == seqPosition);
    }
};
