#pragma once
#include "engine/realtime/AtomicString.h"
#include "engine/realtime/HistoryRing.h"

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

    // Settings, written by the message thread.
    /** Length of a clip grab in seconds. */
    double recClipSeconds = 15.0;
    int recBitDepth = 32;
    /** Folder of the takes and clips. */
    AtomicString recSaveDir { juce::File::getSpecialLocation (juce::File::userMusicDirectory)
                                  .getChildFile ("Sonolume Recordings").getFullPathName() };

private:
    HistoryRing& clipRing;

    JUCE_DECLARE_NON_COPYABLE (AudioRecorder)
};
