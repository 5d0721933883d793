#pragma once
#include "processor/Processor.h"

// Processors made as JUCE's wrappers make them.
namespace testsupport
{
/** Makes the next processor believe it was created by the given JUCE wrapper. */
inline void setWrapperForNextProcessor (juce::AudioProcessor::WrapperType wrapper)
{
    juce::PluginHostType::jucePlugInClientCurrentWrapperType = wrapper;
    juce::AudioProcessor::setTypeOfNextNewPlugin (wrapper);
}

/** A processor made as if by the given JUCE wrapper. */
inline std::unique_ptr<AudioPluginAudioProcessor> makeProcessor (juce::AudioProcessor::WrapperType wrapper)
{
    setWrapperForNextProcessor (wrapper);
    auto processor = std::make_unique<AudioPluginAudioProcessor>();
    setWrapperForNextProcessor (juce::AudioProcessor::wrapperType_Undefined);
    return processor;
}
} // namespace testsupport
