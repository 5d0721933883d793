#pragma once
#include "engine/HistoryRing.h"

// Writes WAV takes (one stem writer per routed stereo track) and grabs clips from the clip
// history. The audio thread hands each block to the stem writers while a take writes; the
// message thread starts and stops takes.
class AudioRecorder
{
public:
    explicit AudioRecorder (HistoryRing& clipHistory);

    /** True while a take writes its stems. */
    bool isWriting() const noexcept { return writing.load(); }

    /** Audio thread: gives stereo pair k of the channels to stem writer k. */
    void writeBlock (const float* const* channels, int numChannels, int numSamples);

private:
    HistoryRing& clipRing;
    std::atomic<bool> writing { false };

    JUCE_DECLARE_NON_COPYABLE (AudioRecorder)
};
