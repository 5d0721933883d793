#include "tests/fuzz/FuzzProcessor.h"

#include <cmath>
#include <cstdint>

// Hands arbitrary bytes to the processor as a saved state, the way a host gives back a project,
// then writes the state again and plays a block with whatever was read: nothing may crash, and
// the output must stay finite.

namespace
{
AudioPluginAudioProcessor* processor = nullptr;
juce::AudioBuffer<float> block (2, 256);
juce::MidiBuffer midi;
} // namespace

extern "C" int LLVMFuzzerInitialize (int*, char***)
{
    processor = &fuzzprocessor::start();
    processor->prepareToPlay (48000.0, block.getNumSamples());
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput (const std::uint8_t* data, std::size_t size)
{
    processor->setStateInformation (data, (int) size);

    juce::MemoryBlock written;
    processor->getStateInformation (written);

    block.clear();
    midi.clear();
    midi.addEvent (juce::MidiMessage::noteOn (1, 64, (juce::uint8) 127), 0);
    processor->processBlock (block, midi);
    for (int channel = 0; channel < block.getNumChannels(); ++channel)
        for (int i = 0; i < block.getNumSamples(); ++i)
            if (! std::isfinite (block.getSample (channel, i)))
                __builtin_trap();
    return 0;
}
