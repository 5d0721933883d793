/*
 * Declines every block: the buffer stays as it was and preparing does nothing.
 */
#include "instruments/SampledInstrument.h"

bool SampledInstrument::render (juce::AudioBuffer<float>&, const juce::MidiBuffer&, float)
{
    return false; // nothing loaded
}

void SampledInstrument::prepare()
{
}
