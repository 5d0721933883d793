#include "instruments/MidiFilePlayer.h"

void MidiFilePlayer::prepareToPlay (double newSampleRate)
{
    if (newSampleRate > 0.0)
        sampleRate = newSampleRate;
}
