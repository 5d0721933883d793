#pragma once
#include <juce_core/juce_core.h>

// The amplitude envelope of one SFZ voice: straight-line attack, hold, decay to the sustain
// level, and release from wherever it is. Audio thread, one per voice.
class SfzEnvelope
{
public:
    //==============================================================================
    /** Times in seconds, sustain as a level 0 to 1. */
    void start (double sampleRate, float attack, float hold, float decay, float sustain, float release) noexcept;

    /** Goes into the release from the current level. */
    void release() noexcept;

    /** The level of the next sample. */
    float next() noexcept;

    bool isActive() const noexcept { return stage != Stage::idle; }
    bool isReleasing() const noexcept { return stage == Stage::release; }
    void reset() noexcept { stage = Stage::idle; level = 0.0f; }

private:
    //==============================================================================
    enum class Stage { idle, attack, hold, decay, sustain, release };

    /** Enters the stage, skipping the stages that last no sample. */
    void enter (Stage next) noexcept;
    /** A straight line from the level to the target over the samples, or the other stage when
        there are none. */
    void ramp (int samples, float target, Stage instead) noexcept;

    Stage stage = Stage::idle;
    float level = 0.0f, sustainLevel = 1.0f, step = 0.0f;
    int samplesLeft = 0;
    int attackSamples = 0, holdSamples = 0, decaySamples = 0, releaseSamples = 0;
};
