#pragma once
#include "processor/Processor.h"
#include "tests/TestSupport.h"
#include "tests/Xmllint.h"

// Helpers of the state and preferences tests.
namespace statetest
{
inline juce::MemoryBlock stateOf (AudioPluginAudioProcessor& processor)
{
    juce::MemoryBlock block;
    processor.getStateInformation (block);
    return block;
}

inline std::unique_ptr<juce::XmlElement> stateXmlOf (AudioPluginAudioProcessor& processor)
{
    const auto block = stateOf (processor);
    return juce::AudioProcessor::getXmlFromBinary (block.getData(), (int) block.getSize());
}

/** The text of a state as the host keeps it: magic number, length, UTF-8 text and a zero. */
inline juce::MemoryBlock binaryOf (const juce::String& xmlText)
{
    juce::MemoryBlock block;
    juce::MemoryOutputStream out (block, false);
    out.writeInt (0x21324356);
    out.writeInt ((int) xmlText.getNumBytesAsUTF8() + 1);
    out.write (xmlText.toRawUTF8(), xmlText.getNumBytesAsUTF8());
    out.writeByte (0);
    out.flush();
    return block;
}

inline void readState (AudioPluginAudioProcessor& processor, const juce::String& xmlText)
{
    const auto block = binaryOf (xmlText);
    processor.setStateInformation (block.getData(), (int) block.getSize());
}

inline juce::File prefsFile()
{
    return AudioPluginAudioProcessor::getGlobalPrefsFile();
}
} // namespace statetest
