#include "capture/takes/AudioRecorder.h"

AudioRecorder::AudioRecorder (HistoryRing& clipHistory)
    : clipRing (clipHistory)
{
}

void AudioRecorder::writeBlock (const float* const*, int, int)
{
    // no stem writers until a take starts
}

void AudioRecorder::stopTake()
{
    takeRunning = false;
}
