#include "instruments/midiout/HardwareMidiOut.h"

#include <benchmark/benchmark.h>

// What the hardware output costs the audio thread per block: enqueueing a block of 64 notes, and
// a full block of 512 (the queue's limit), into an open port with the drainer resting, so that
// the queue holds exactly one block. The queue is emptied between blocks, outside the timing.
namespace
{
/** A port that sends nowhere. */
class SinkPort final : public MidiOutputPort
{
public:
    void startBackgroundThread() override {}
    void stopBackgroundThread() override {}
    void sendMessageNow (const juce::MidiMessage&) override {}
    void sendBlockOfMessages (const juce::MidiBuffer&, double, double) override {}
};

class SinkDevices final : public MidiDevices
{
public:
    juce::Array<juce::MidiDeviceInfo> getInputs() override { return {}; }
    juce::Array<juce::MidiDeviceInfo> getOutputs() override { return { juce::MidiDeviceInfo ("Sink", "sink") }; }
    std::unique_ptr<MidiInputPort> openInput (const juce::String&, juce::MidiInputCallback*) override { return nullptr; }
    std::unique_ptr<MidiOutputPort> openOutput (const juce::String&) override { return std::make_unique<SinkPort>(); }
    bool isInputEnabled (juce::AudioDeviceManager&, const juce::String&) override { return false; }
    void setInputEnabled (juce::AudioDeviceManager&, const juce::String&, bool) override {}
    juce::String getDefaultOutput (juce::AudioDeviceManager&) override { return {}; }
    void setDefaultOutput (juce::AudioDeviceManager&, const juce::String&) override {}
};

void enqueueBlocks (benchmark::State& state, int messagesPerBlock)
{
    const juce::ScopedJuceInitialiser_GUI juce; // the output's poll is a timer
    MidiDevices::install (std::make_unique<SinkDevices>());
    HardwareMidiOut out;
    out.openDevice ("sink");
    out.prepare (48000.0);
    out.stop();

    juce::MidiBuffer block;
    for (int i = 0; i < messagesPerBlock; ++i)
        block.addEvent (juce::MidiMessage::noteOn (1 + i % 16, i % 128, (juce::uint8) 100), i);

    for (auto _ : state)
    {
        for (const auto event : block)
            out.enqueue (event.data, event.numBytes);
        state.PauseTiming();
        out.stop();
        state.ResumeTiming();
    }
    state.SetItemsProcessed (state.iterations() * messagesPerBlock);
}

void BM_EnqueueBlockOf64 (benchmark::State& state) { enqueueBlocks (state, 64); }
void BM_EnqueueFullBlockOf512 (benchmark::State& state) { enqueueBlocks (state, HardwareMidiOut::maxQueuedMessages); }
} // namespace

BENCHMARK (BM_EnqueueBlockOf64)->Unit (benchmark::kMicrosecond);
BENCHMARK (BM_EnqueueFullBlockOf512)->Unit (benchmark::kMicrosecond);
