#include "editor/Editor.h"
#include "engine/processor/Processor.h"

// Defined here rather than beside the processor, so that the engine never includes the editor.
juce::AudioProcessorEditor* AudioPluginAudioProcessor::createEditor()
{
    return new AudioPluginAudioProcessorEditor (*this);
}
