/*
 * Builds a processor and its editor without a plug-in host, for benchmarks that call layout,
 * painting and heartbeats themselves.
 */
#pragma once
#include "bench/BenchSupport.h"
#include "editor/Editor.h"
#include "processor/Processor.h"

/** The plug-in editor on a first start ("Wide Layout"), its heartbeat stopped. */
struct EditorBench
{
    EditorBench()
    {
        juce::PluginHostType::jucePlugInClientCurrentWrapperType = juce::AudioProcessor::wrapperType_VST3;
        /* The AudioProcessor constructor reads this, so it must precede the processor's creation. */
        juce::AudioProcessor::setTypeOfNextNewPlugin (juce::AudioProcessor::wrapperType_VST3);
        processor = std::make_unique<AudioPluginAudioProcessor>();
        editor = std::make_unique<AudioPluginAudioProcessorEditor> (*processor);
        editor->stopTimer();
    }

    /* Destruction runs in reverse: the editor goes before the processor it refers to, and both
       before JUCE shuts down. */
    const benchsupport::TemporaryHome home;
    const juce::ScopedJuceInitialiser_GUI juce;
    std::unique_ptr<AudioPluginAudioProcessor> processor;
    std::unique_ptr<AudioPluginAudioProcessorEditor> editor;
};
