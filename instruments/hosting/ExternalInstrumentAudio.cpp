#include "instruments/hosting/ExternalInstrument.h"

// The hosted instrument on the audio thread, and its preparation by the processor.

void ExternalInstrument::prepareToPlay (double rate, int block)
{
    sampleRate = rate;
    blockSize = block;

    const juce::ScopedLock sl (instanceLock);
    const auto channels = juce::jmax (8, pluginChannels);
    const auto frames = juce::jmax (1, block);
    if (scratch.getNumChannels() != channels || scratch.getNumSamples() != frames)
        scratch.setSize (channels, frames);

    if (instance != nullptr)
        instance->prepareToPlay (rate, block);
}

void ExternalInstrument::releaseResources()
{
    const juce::ScopedLock sl (instanceLock);
    if (instance != nullptr)
        instance->releaseResources();
}

bool ExternalInstrument::processBlock (juce::AudioBuffer<float>& buffer, juce::MidiBuffer& midi)
{
    const juce::ScopedTryLock sl (instanceLock);
    const auto frames = buffer.getNumSamples();
    // A block longer than the instance was prepared for would overrun its buffers.
    if (! sl.isLocked() || instance == nullptr || frames > scratch.getNumSamples())
        return false;

    const auto c = pluginChannels;
    const auto n = buffer.getNumChannels();
    if (c <= 0 || c == n)
    {
        instance->processBlock (buffer, midi);
        return true;
    }

    // A view of the scratch space: sized on the message thread, never here.
    juce::AudioBuffer<float> work (scratch.getArrayOfWritePointers(), c, frames);
    work.clear();
    const auto shared = juce::jmin (c, n);
    for (int channel = 0; channel < shared; ++channel)
        work.copyFrom (channel, 0, buffer, channel, 0, frames);

    instance->processBlock (work, midi);

    buffer.clear();
    for (int channel = 0; channel < shared; ++channel)
        buffer.copyFrom (channel, 0, work, channel, 0, frames);
    if (c == 1 && n >= 2)
        buffer.copyFrom (1, 0, buffer, 0, 0, frames);
    return true;
}
