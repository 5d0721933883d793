#pragma once
#include <juce_core/juce_core.h>

// A voice's envelope of straight lines: attack from silence to full, hold, decay to the sustain
// level, and release from wherever it is. It writes a block of levels at a time, so that a voice
// multiplies them in a loop without branches. Audio thread, one per voice and use.
class LinearEnvelope
{
public:
    //==============================================================================
    /** Times in seconds, the sustain as a level from 0 to 1. */
    struct Parameters
    {
        float attack = 0.0f, hold = 0.0f, decay = 0.0f, sustain = 1.0f, release = 0.0f;
    };

    /** Starts from silence; a stage shorter than one sample is left out. */
    void start (const Parameters& parameters, double sampleRate) noexcept;

    /** Goes into the release from the current level; from silence it ends at once. */
    void release() noexcept;

    void reset() noexcept;

    /** Writes the levels of the next numSamples samples (0 once it has ended). */
    void render (float* levels, int numSamples) noexcept;

    //==============================================================================
    bool isActive() const noexcept { return stage != Stage::idle; }
    bool isReleasing() const noexcept { return stage == Stage::release; }
    /** Over, or holding at level 0 until the release: every level it writes is 0. */
    bool isSilent() const noexcept { return stage == Stage::idle || (stage == Stage::sustain && level <= 0.0f); }
    const Parameters& getParameters() const noexcept { return parameters; }

private:
    //==============================================================================
    enum class Stage { idle, attack, hold, decay, sustain, release };

    /** Enters the stage, skipping the stages that last no sample. */
    void enter (Stage next) noexcept;
    /** A straight line from the level to the target over the samples, or the other stage when
        there are none. */
    void ramp (int samples, float target, Stage instead) noexcept;
    /** Starts a line from the level to the target over the samples. */
    void line (int samples, float target) noexcept;

    Parameters parameters;
    Stage stage = Stage::idle;
    /** The current level, and the line the stage draws: its start, slope, length and how far
        along it is. */
    float level = 0.0f, stageStart = 0.0f, step = 0.0f;
    int stageLength = 0, stagePosition = 0;
    int attackSamples = 0, holdSamples = 0, decaySamples = 0, releaseSamples = 0;
};
