#include "canvas/WidgetFrame.h"
#include "tests/engine/devices/midi/FakeMidiDevices.h"

#include <benchmark/benchmark.h>

// What every showing widget costs the heartbeat each frame: its MIDI poll, and the frame's share
// of its paint (glow scope, border, halo, gear, or the popped-out placeholder).
namespace
{
// A widget listening to its own device, with three notes held.
struct PollFixture
{
    PollFixture()
    {
        fakes.addInput ("Pads", "pads-1");
        fakes.install();
        widget.setMidiDevice ("pads-1", "Pads");
        for (const int note : { 60, 64, 67 })
            fakes.send ("pads-1", juce::MidiMessage::noteOn (1, note, (juce::uint8) 90));
        widget.pollMidiInput();
    }

    const juce::ScopedJuceInitialiser_GUI juce;   // before the widget, whose input starts a timer
    FakeMidiDevices fakes;
    VizWidget widget;
};

void BM_PollWithoutChange (benchmark::State& state)
{
    PollFixture f;
    for (auto _ : state)
        f.widget.pollMidiInput();
}

void BM_PollAfterANote (benchmark::State& state)
{
    PollFixture f;
    int frame = 0;
    for (auto _ : state)
    {
        f.fakes.send ("pads-1", juce::MidiMessage::noteOn (1, 72, (juce::uint8) ((frame++ & 1) * 90)));
        f.widget.pollMidiInput();
    }
}

void paintFrame (benchmark::State& state, bool selected, bool poppedOut)
{
    const juce::ScopedJuceInitialiser_GUI juce;
    WidgetFrame frame ("chordName", std::make_unique<VizWidget>());
    frame.setBounds (0, 0, 300, 200);
    frame.selected = selected;
    frame.poppedOut = poppedOut;
    frame.popBackButton.setVisible (poppedOut);
    frame.setEditMode (true);
    frame.resized();

    juce::Image image (juce::Image::ARGB, 300, 200, true, juce::SoftwareImageType());
    juce::Graphics g (image);
    for (auto _ : state)
        frame.paintEntireComponent (g, false);
}

void BM_PaintSelectedFrame (benchmark::State& state) { paintFrame (state, true, false); }
void BM_PaintPlainFrame (benchmark::State& state) { paintFrame (state, false, false); }
void BM_PaintPoppedOutFrame (benchmark::State& state) { paintFrame (state, false, true); }
} // namespace

BENCHMARK (BM_PollWithoutChange)->Unit (benchmark::kNanosecond);
BENCHMARK (BM_PollAfterANote)->Unit (benchmark::kMicrosecond);
BENCHMARK (BM_PaintSelectedFrame)->Unit (benchmark::kMicrosecond);
BENCHMARK (BM_PaintPlainFrame)->Unit (benchmark::kMicrosecond);
BENCHMARK (BM_PaintPoppedOutFrame)->Unit (benchmark::kMicrosecond);
