#pragma once
#include <juce_audio_basics/juce_audio_basics.h>

// One decoded sample file, held whole in memory: one or two channels with a silent guard frame
// before the first frame and three after the last, so that interpolation never reads outside.
// Made by a load on the loading thread; read by the voices on the audio thread.
struct SfzSample
{
    static constexpr int guardBefore = 1, guardAfter = 3;

    juce::AudioBuffer<float> data;
    int numFrames = 0;
    double sampleRate = 44100.0;

    /** Frame i of channel c (0 or 1; a mono sample answers for both); i from -1 to numFrames + 2. */
    const float* channel (int c) const noexcept
    {
        return data.getReadPointer (juce::jmin (c, data.getNumChannels() - 1)) + guardBefore;
    }
};
