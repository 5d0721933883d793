#pragma once
#include "engine/processor/Processor.h"
#include "tests/TestSupport.h"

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

/** Runs xmllint with the arguments; its standard output, or an empty string when it failed. */
inline juce::String runXmllint (const juce::StringArray& arguments)
{
    juce::StringArray command { "xmllint" };
    command.addArray (arguments);
    juce::ChildProcess process;
    if (! process.start (command, juce::ChildProcess::wantStdOut))
        return {};
    const auto output = process.readAllProcessOutput();
    return process.waitForProcessToFinish (10000) && process.getExitCode() == 0 ? output : juce::String();
}

/** The attribute names of the file's root element in document order, as xmllint reads them. */
inline juce::StringArray rootAttributeNamesByXmllint (const juce::File& file, const juce::String& root)
{
    juce::StringArray names;
    for (const auto& line : juce::StringArray::fromLines (runXmllint ({ "--xpath", "/" + root + "/@*", file.getFullPathName() })))
        if (line.trim().isNotEmpty())
            names.add (line.trim().upToFirstOccurrenceOf ("=", false, false));
    return names;
}
} // namespace statetest
