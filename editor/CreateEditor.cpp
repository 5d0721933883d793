#include "editor/Editor.h"
#include "engine/processor/Processor.h"

// Defined here rather than beside the processor, so that the engine never includes the editor.
juce::AudioProcessorEditor* AudioPluginAudioProcessor::createEditor()
{
    // A host may ask from its own thread (JUCE's Linux VST3 wrapper does until a view is
    // attached, holding this lock itself): the editor is built with the message thread held.
    const juce::MessageManagerLock messageThread;
    return new AudioPluginAudioProcessorEditor (*this);
}
