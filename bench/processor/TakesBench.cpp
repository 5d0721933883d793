#include "bench/BenchSupport.h"
#include "processor/Processor.h"

#include <benchmark/benchmark.h>

#include <chrono>
#include <thread>

// What takes cost. processBlock at 48 kHz / 512 frames with four routed tracks, without a take (0)
// and during a four-stem WAV take (1): "realtimeFraction" is the block's time over its real time
// of 10.67 ms, the aim below 0.01 during a take. A 60 s clip of four stems from a full history,
// on the message thread. stopAndSave of a MIDI take of 100000 events, which the message thread
// waits for.
namespace
{
using Clock = std::chrono::steady_clock;

std::unique_ptr<AudioPluginAudioProcessor> makeProcessor()
{
    juce::PluginHostType::jucePlugInClientCurrentWrapperType = juce::AudioProcessor::wrapperType_VST3;
    juce::AudioProcessor::setTypeOfNextNewPlugin (juce::AudioProcessor::wrapperType_VST3);
    auto processor = std::make_unique<AudioPluginAudioProcessor>();
    processor->routing.audioBridge.setTrackMask (0, 0b1111);
    processor->applyRecordTracks();
    processor->routing.analysisSource = 1;
    return processor;
}

void processBlockDuringAFourStemTake (benchmark::State& state)
{
    constexpr double rate = 48000.0;
    constexpr int blockSize = 512;
    const benchsupport::TemporaryHome home;
    const juce::ScopedJuceInitialiser_GUI juce;
    auto processor = makeProcessor();
    processor->prepareToPlay (rate, blockSize);

    const auto recording = state.range (0) != 0;
    if (recording && ! processor->takes.startAudioTake())
        state.SkipWithError ("the take did not start");

    juce::AudioBuffer<float> audio (2, blockSize);
    juce::MidiBuffer midi;
    double seconds = 0.0;
    int block = 0;
    for (auto _ : state)
    {
        for (int i = 0; i < blockSize; ++i)
            audio.setSample (0, i, 0.25f * std::sin (0.03f * (float) (block * blockSize + i)));
        audio.copyFrom (1, 0, audio, 0, 0, blockSize);
        midi.clear();

        const auto start = Clock::now();
        processor->processBlock (audio, midi);
        const auto elapsed = std::chrono::duration<double> (Clock::now() - start).count();
        state.SetIterationTime (elapsed);
        seconds += elapsed;
        ++block;

        // at the pace of a device, so that the writer thread keeps up as it would
        if (block % 16 == 0)
            std::this_thread::sleep_for (std::chrono::milliseconds (2));
    }

    state.counters["realtimeFraction"] = seconds / (double) state.iterations() / (blockSize / rate);
    if (recording)
    {
        processor->takes.stopAudioTake();
        processor->takes.recorder->waitUntilClosed (-1);
        const auto stems = processor->takes.recorder->getLastSavedFiles();
        const auto frames = stems.isEmpty() ? 0 : (stems[0].getSize() - 44) / 8;
        state.counters["stems"] = stems.size();
        state.counters["framesKept"] = (double) frames / ((double) state.iterations() * blockSize);
    }
}

void sixtySecondFourStemClip (benchmark::State& state)
{
    const benchsupport::TemporaryHome home;
    const juce::ScopedJuceInitialiser_GUI juce;
    auto processor = makeProcessor();
    processor->prepareToPlay (48000.0, 4800);
    processor->takes.recorder->recClipSeconds = 60.0;

    juce::AudioBuffer<float> audio (2, 4800);
    juce::MidiBuffer midi;
    for (int block = 0; block < 620; ++block)
    {
        for (int i = 0; i < 4800; ++i)
            audio.setSample (0, i, 0.25f * std::sin (0.03f * (float) i));
        audio.copyFrom (1, 0, audio, 0, 0, 4800);
        processor->processBlock (audio, midi);
    }

    juce::int64 bytes = 0;
    for (auto _ : state)
    {
        const auto files = processor->takes.grabAudioClip();
        state.PauseTiming();
        // the closer's syncs, off the message thread, are not what is measured
        processor->takes.recorder->waitUntilClosed (-1);
        if (files.size() != 4)
            state.SkipWithError ("not four stems");
        for (const auto& file : files)
        {
            bytes += file.getSize();
            file.deleteFile();
        }
        state.ResumeTiming();
    }
    state.counters["MBPerClip"] = (double) bytes / 1.0e6 / (double) state.iterations();
}

void stopAndSaveOf100kEvents (benchmark::State& state)
{
    const benchsupport::TemporaryHome home;
    const juce::ScopedJuceInitialiser_GUI juce;
    MidiPerformanceRecorder recorder;

    for (auto _ : state)
    {
        recorder.start (120.0, 48000.0, 4, 4);
        for (int i = 0; i < 100000; ++i)
        {
            const juce::uint8 message[] { (juce::uint8) (i % 2 == 0 ? 0x90 : 0x80), (juce::uint8) (36 + i % 60), 100 };
            recorder.push (i * 480, message, 3);
            // the timer drains every 4 ms; leave it room
            while (recorder.fifo.getNumReady() > 12000)
                std::this_thread::sleep_for (std::chrono::milliseconds (1));
        }
        while (recorder.fifo.getNumReady() > 0)
            std::this_thread::sleep_for (std::chrono::milliseconds (1));

        const auto start = Clock::now();
        const auto result = recorder.stopAndSave();
        state.SetIterationTime (std::chrono::duration<double> (Clock::now() - start).count());

        if (! result.saved.existsAsFile())
            state.SkipWithError ("no file");
        state.counters["fileKB"] = (double) result.saved.getSize() / 1000.0;
        result.saved.deleteFile();
    }
}
} // namespace

BENCHMARK (processBlockDuringAFourStemTake)->Arg (0)->Arg (1)->UseManualTime()->Unit (benchmark::kMicrosecond);
BENCHMARK (sixtySecondFourStemClip)->Unit (benchmark::kMillisecond)->Iterations (5);
BENCHMARK (stopAndSaveOf100kEvents)->UseManualTime()->Unit (benchmark::kMillisecond)->Iterations (5);
