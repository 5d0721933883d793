#pragma once
#include "processor/Processor.h"

// Processors made as JUCE's wrappers make them.
namespace testsupport
{
/** The wrappers the tests make processors as: the standalone program's and the plug-in's. */
constexpr auto standalone = juce::AudioProcessor::wrapperType_Standalone;
constexpr auto plugin = juce::AudioProcessor::wrapperType_VST3;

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
