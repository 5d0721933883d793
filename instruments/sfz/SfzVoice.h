#pragma once
#include "engine/dsp/LinearEnvelope.h"
#include "instruments/sfz/SfzRegion.h"

// One sounding region of the SFZ player: reads its sample at the note's pitch through the
// amplitude envelope into a stereo pair, until the sample ends or the release is over. It renders
// a stretch at a time, the envelope into an array first. Audio thread, owned by the player.
class SfzVoice
{
public:
    //==============================================================================
    void start (const SfzRegion& region, int note, int velocity, double outputRate, float bendCents,
                juce::uint64 startOrder) noexcept;

    /** The key went up: releases, or waits for the pedal when it is down. One-shot regions
        play on. */
    void keyUp (bool pedalDown) noexcept;
    /** The pedal went up: releases the notes it was holding. */
    void pedalUp() noexcept;
    void setBend (float cents) noexcept;
    void stop() noexcept;

    /** Adds the next frames into the pair. */
    void render (float* left, float* right, int numFrames) noexcept;

    /** Frames rendered at a time, into arrays on the stack. */
    static constexpr int stretch = 256;

    bool isActive() const noexcept { return region != nullptr; }
    int getNote() const noexcept { return note; }
    juce::uint64 getStartOrder() const noexcept { return startOrder; }

private:
    //==============================================================================
    /** Adds the next frames, at most a stretch and none past the sample's end. */
    void renderStretch (float* left, float* right, int numFrames) noexcept;

    //==============================================================================
    const SfzRegion* region = nullptr;
    LinearEnvelope envelope;
    int note = -1;
    juce::uint64 startOrder = 0;
    bool keyDown = false, heldByPedal = false;

    double position = 0.0;
    /** Sample frames per output frame without bend, and with it. */
    double baseStep = 1.0, step = 1.0;
    float leftGain = 0.0f, rightGain = 0.0f;
};
