#include "bench/BenchSupport.h"
#include "instruments/sampled/SampledInstrument.h"
#include "instruments/synth/OndelaSynth.h"

#include <juce_audio_formats/juce_audio_formats.h>

#include <benchmark/benchmark.h>

#include <chrono>
#include <cstdlib>

// One 512-frame block at 48 kHz of each internal instrument with ten voices sounding: the built-in
// synth, and the sampled instrument (SFZ player and reverb) on ten 4-second samples that are struck
// again before they end; and of each with no note at all. "realtimePercent" is the block's
// rendering time over its real time of 10.67 ms, in percent.
namespace
{
constexpr double rate = 48000.0;
constexpr int blockSize = 512;
constexpr int voices = 10;
/** Blocks between two strikes of the notes, fewer than a sample lasts. */
constexpr int restrikeBlocks = 300;

/** An instrument of ten mono sine samples at 44.1 kHz, one per key from c4. */
juce::File writeInstrument (const juce::File& folder)
{
    juce::String sfz;
    for (int i = 0; i < voices; ++i)
    {
        const auto name = "note" + juce::String (i) + ".wav";
        const auto frequency = 261.63 * std::exp2 (i / 12.0);
        juce::AudioBuffer<float> sine (1, (int) (4.0 * 44100.0));
        for (int n = 0; n < sine.getNumSamples(); ++n)
            sine.setSample (0, n, 0.3f * (float) std::sin (juce::MathConstants<double>::twoPi * frequency * n / 44100.0));

        const std::unique_ptr<juce::AudioFormatWriter> writer (juce::WavAudioFormat().createWriterFor (
            new juce::FileOutputStream (folder.getChildFile (name)), 44100.0, 1, 24, {}, 0));
        writer->writeFromAudioSampleBuffer (sine, 0, sine.getNumSamples());
        sfz << "<region> key=" << (60 + i) << " sample=" << name << "\n";
    }

    const auto file = folder.getChildFile ("bench.sfz");
    file.replaceWithText (sfz);
    return file;
}

/** Times render (audio, midi) per block; with notes, the first block strikes the ten notes and,
    every restrikeBlocks, they are struck again. */
template <typename Render>
void timeBlocks (benchmark::State& state, bool withNotes, Render&& render)
{
    juce::AudioBuffer<float> audio (2, blockSize);
    juce::MidiBuffer strike, none;
    for (int i = 0; i < voices; ++i)
    {
        strike.addEvent (juce::MidiMessage::noteOff (1, 60 + i), 0);
        strike.addEvent (juce::MidiMessage::noteOn (1, 60 + i, 0.8f), 1);
    }

    double seconds = 0.0;
    int block = 0;
    for (auto _ : state)
    {
        audio.clear();
        const auto& midi = withNotes && block++ % restrikeBlocks == 0 ? strike : none;

        const auto start = std::chrono::steady_clock::now();
        render (audio, midi);
        const auto elapsed = std::chrono::duration<double> (std::chrono::steady_clock::now() - start).count();

        state.SetIterationTime (elapsed);
        seconds += elapsed;
        benchmark::DoNotOptimize (audio.getReadPointer (0));
    }
    state.counters["realtimePercent"] = 100.0 * seconds / (double) state.iterations() / (blockSize / rate);
}

void renderSynth (benchmark::State& state, bool withNotes)
{
    OndelaSynth synth;
    synth.setCurrentPlaybackSampleRate (rate);
    timeBlocks (state, withNotes, [&synth] (juce::AudioBuffer<float>& audio, const juce::MidiBuffer& midi)
    {
        synth.renderNextBlock (audio, midi, 0, blockSize);
    });

    int busy = 0;
    for (int i = 0; i < synth.getNumVoices(); ++i)
        busy += synth.getVoice (i)->isVoiceActive() ? 1 : 0;
    if (busy != (withNotes ? voices : 0))
        state.SkipWithError ("not the voices wanted");
}

void renderSampled (benchmark::State& state, bool withNotes)
{
    const benchsupport::TemporaryFolder temporary;
    const juce::ScopedJuceInitialiser_GUI juce;
    SampledInstrument instrument;
    instrument.setPlayConfig (rate, blockSize);
    instrument.load ("bench", writeInstrument (temporary.folder));
    while (! instrument.isLoadThreadIdle())
        juce::Thread::sleep (1);
    if (! instrument.isLoaded())
    {
        state.SkipWithError ("the instrument did not load");
        return;
    }

    bool rendered = true;
    timeBlocks (state, withNotes, [&] (juce::AudioBuffer<float>& audio, const juce::MidiBuffer& midi)
    {
        rendered = instrument.render (audio, midi, 0.7f) && rendered;
    });
    if (! rendered)
        state.SkipWithError ("a block was left to the synth");
}

void synthTenVoices (benchmark::State& state) { renderSynth (state, true); }
void synthSilent (benchmark::State& state) { renderSynth (state, false); }
void sfzWithReverbTenVoices (benchmark::State& state) { renderSampled (state, true); }
void sfzSilent (benchmark::State& state) { renderSampled (state, false); }
} // namespace

BENCHMARK (synthTenVoices)->UseManualTime()->Unit (benchmark::kMicrosecond);
BENCHMARK (synthSilent)->UseManualTime()->Unit (benchmark::kMicrosecond);
BENCHMARK (sfzWithReverbTenVoices)->UseManualTime()->Unit (benchmark::kMicrosecond);
BENCHMARK (sfzSilent)->UseManualTime()->Unit (benchmark::kMicrosecond);
