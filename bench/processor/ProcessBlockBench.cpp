#include "bench/BenchSupport.h"
#include "processor/Processor.h"

#include <benchmark/benchmark.h>

#include <chrono>

// One processBlock at 48 kHz / 512 frames with ten held notes sounding on the built-in synth (struck
// again before they die away), two bridge sources and four record tracks. "realtimeFraction" is
// the block's processing time over its real time of 10.67 ms; the aim is below 0.006.
namespace
{
void processBlockAt48kHz (benchmark::State& state)
{
    constexpr double rate = 48000.0;
    constexpr int blockSize = 512;

    const benchsupport::TemporaryHome home;
    const juce::ScopedJuceInitialiser_GUI juce;
    juce::PluginHostType::jucePlugInClientCurrentWrapperType = juce::AudioProcessor::wrapperType_VST3;
    juce::AudioProcessor::setTypeOfNextNewPlugin (juce::AudioProcessor::wrapperType_VST3);
    AudioPluginAudioProcessor processor;

    processor.routedTracks = { 0, 1, 2, 3 };
    processor.routedTrackCount = 4;
    processor.prepareToPlay (rate, blockSize);
    auto& bridge = processor.audioBridge;
    bridge.setTrackMask (0, 0b0001);
    bridge.setTrackMask (1, 0b0110);
    bridge.setTrackMask (2, 0b1000);
    bridge.setEnabled (1, true);
    bridge.setEnabled (2, true);
    processor.desktopCaptureActive = true;
    processor.sustainEnabled = true;

    std::vector<float> source (blockSize);
    for (size_t i = 0; i < source.size(); ++i)
        source[i] = 0.25f * std::sin (0.02f * (float) i);
    const float* channels[] { source.data(), source.data() };

    juce::AudioBuffer<float> audio (2, blockSize);
    juce::MidiBuffer midi, strike;
    midi.ensureSize (4096);
    for (int note = 0; note < 10; ++note)
    {
        strike.addEvent (juce::MidiMessage::noteOff (1, 60 + 2 * note), 0);
        strike.addEvent (juce::MidiMessage::noteOn (1, 60 + 2 * note, 0.8f), 1);
    }

    // Blocks between two strikes, fewer than the notes take to die away.
    constexpr int restrikeBlocks = 120;
    double seconds = 0.0;
    int block = 0;
    for (auto _ : state)
    {
        bridge.push (1, channels, 2, blockSize, 44100.0);
        bridge.push (2, channels, 1, blockSize, 48000.0);
        audio.clear();
        midi.clear();
        if (block++ % restrikeBlocks == 0)
            midi.addEvents (strike, 0, -1, 0);

        const auto start = std::chrono::steady_clock::now();
        processor.processBlock (audio, midi);
        const auto elapsed = std::chrono::duration<double> (std::chrono::steady_clock::now() - start).count();

        state.SetIterationTime (elapsed);
        seconds += elapsed;
        benchmark::DoNotOptimize (audio.getReadPointer (0));
    }

    state.counters["realtimeFraction"] = seconds / (double) state.iterations() / (blockSize / rate);
    if (processor.getHeldNotes().size() != 10)
        state.SkipWithError ("the ten notes are not held");
}
} // namespace

BENCHMARK (processBlockAt48kHz)->UseManualTime()->Unit (benchmark::kMicrosecond);
