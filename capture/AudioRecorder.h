#pragma once
#include "engine/HistoryRing.h"

// Writes WAV takes (one stem writer per routed stereo track) and grabs clips from the clip
// history. The audio thread hands each block to the stem writers while a take runs; the
// message thread starts and stops takes.
class AudioRecorder
{
public:
    explicit AudioRecorder (HistoryRing& clipHistory);

    /** Audio thread: gives stereo pair k of the channels to stem writer k. */
    void writeBlock (const float* const* channels, int numChannels, int numSamples);

    /** Ends the running take, if any. */
    void stopTake();

    /** A take runs; the audio thread and the editor's heartbeat read it. */
    std::atomic<bool> takeRunning { false };

private:
    HistoryRing& clipRing;

    JUCE_DECLARE_NON_COPYABLE (AudioRecorder)
};
