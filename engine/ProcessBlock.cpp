/*
 * Clears whatever the host left in the buffer, then renders the synth over the whole block.
 */
#include "engine/Processor.h"

void AudioPluginAudioProcessor::processBlock (juce::AudioBuffer<float>& buffer, juce::MidiBuffer& midi)
{
    juce::ScopedNoDenormals noDenormals;
    ++audioCallbackCount;

    buffer.clear();
    synth.renderNextBlock (buffer, midi, 0, buffer.getNumSamples());
}
