#pragma once
#include "tests/processor/MakeProcessor.h"

// Plug-in instances made through the plug-in's entry point, as JUCE's wrappers make them for a
// host: processors that make their editor.
namespace testsupport
{
/** An instance made as if by the given JUCE wrapper. */
inline std::unique_ptr<AudioPluginAudioProcessor> makePlugIn (juce::AudioProcessor::WrapperType wrapper)
{
    setWrapperForNextProcessor (wrapper);
    std::unique_ptr<AudioPluginAudioProcessor> processor (static_cast<AudioPluginAudioProcessor*> (createPluginFilter()));
    setWrapperForNextProcessor (juce::AudioProcessor::wrapperType_Undefined);
    return processor;
}
} // namespace testsupport
