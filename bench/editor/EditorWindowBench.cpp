#include "bench/BenchSupport.h"
#include "editor/Editor.h"
#include "engine/processor/Processor.h"

#include <benchmark/benchmark.h>

// The plug-in editor at 1100 x 740 with the built-in layout: a layout pass in focus mode and in
// the normal mode (each resize of the window runs one), and a switch into focus mode and back
// (two layout passes with the chrome shown or hidden).
namespace
{
struct Fixture
{
    Fixture()
    {
        juce::PluginHostType::jucePlugInClientCurrentWrapperType = juce::AudioProcessor::wrapperType_VST3;
        juce::AudioProcessor::setTypeOfNextNewPlugin (juce::AudioProcessor::wrapperType_VST3);
        processor = std::make_unique<AudioPluginAudioProcessor>();
        editor = std::make_unique<AudioPluginAudioProcessorEditor> (*processor);
        editor->stopTimer();
    }

    const benchsupport::TemporaryHome home;
    const juce::ScopedJuceInitialiser_GUI juce;
    std::unique_ptr<AudioPluginAudioProcessor> processor;
    std::unique_ptr<AudioPluginAudioProcessorEditor> editor;
};

void BM_EditorLayoutInFocusMode (benchmark::State& state)
{
    Fixture f;
    f.editor->setFocusMode (true);
    for (auto _ : state)
        f.editor->resized();
}

void BM_EditorLayoutWithChrome (benchmark::State& state)
{
    Fixture f;
    for (auto _ : state)
        f.editor->resized();
}

void BM_EnterAndLeaveFocusMode (benchmark::State& state)
{
    Fixture f;
    for (auto _ : state)
    {
        f.editor->setFocusMode (true);
        f.editor->setFocusMode (false);
    }
}
} // namespace

BENCHMARK (BM_EditorLayoutInFocusMode)->Unit (benchmark::kMicrosecond);
BENCHMARK (BM_EditorLayoutWithChrome)->Unit (benchmark::kMicrosecond);
BENCHMARK (BM_EnterAndLeaveFocusMode)->Unit (benchmark::kMicrosecond);
