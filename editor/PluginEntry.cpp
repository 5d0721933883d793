#include "editor/Editor.h"
#include "processor/Processor.h"

// The plug-in's entry point, which JUCE's wrappers call for each new instance: here, above both,
// the processor is given the maker of its editor.
juce::AudioProcessor* JUCE_CALLTYPE createPluginFilter()
{
    return new AudioPluginAudioProcessor ([] (AudioPluginAudioProcessor& processor) -> juce::AudioProcessorEditor*
                                          { return new AudioPluginAudioProcessorEditor (processor); });
}
