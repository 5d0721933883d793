/*
 * Times two things: handing a widget's settings to the inspector, and painting the filled panel.
 * RichWidget builds a new stack of rows on each createSettingsEditor call, and InspectorFixture
 * sets up six fake MIDI inputs, a widget bound to one of them and a sized inspector. Both
 * benchmarks pass setWidget a fresh stack along with the widget's address.
 */
#include "canvas/VizWidget.h"
#include "canvas/inspector/SettingsStack.h"
#include "canvas/inspector/WidgetInspector.h"
#include "tests/engine/devices/midi/FakeMidiDevices.h"

#include <benchmark/benchmark.h>

// What a click on a widget costs before the inspector can show it (the widget builds its stack,
// the inspector takes it and lists the MIDI inputs), and what a repaint of the panel costs.
namespace
{
// A widget with options about the size of the larger kinds: three sections, eleven rows.
struct RichWidget : public VizWidget
{
    bool usesMidiDevice() const override { return true; }
    bool hasNoteNameOption() const override { return true; }

    // The callbacks capture onChanged by copy, so they stay usable after this call returns.
    std::unique_ptr<SettingsEditorBase> createSettingsEditor (std::function<void()> onChanged) override
    {
        auto stack = makeSettingsStack();
        stack->addSection ("Analysis");
        stack->addChoice ("FFT size", { "Auto", "1024", "2048", "4096", "8192" }, 0, [onChanged] (int) { onChanged(); });
        stack->addChoice ("Scale", { "Log", "Linear" }, 0, [onChanged] (int) { onChanged(); });
        stack->addSlider ("Smoothing", 0.0, 1.0, 0.01, 0.5, {}, onChanged, [] (double v) { return juce::String (v, 2); });
        // Steps of 0.5 need one decimal: the initial 3.0 reads "3.0 dB".
        stack->addSlider ("Slope", 0.0, 6.0, 0.5, 3.0, {}, onChanged, [] (double v) { return juce::String (v, 1) + " dB"; });
        stack->addSection ("Look");
        stack->addChoice ("Gradient", { "Accent", "Magma", "Viridis", "Ice", "Mono", "Neon" }, 0, [onChanged] (int) { onChanged(); });
        stack->addBackdropRows (backdrop, *this, onChanged, true);
        stack->addSection ("Readouts");
        // The returned row number is kept so that the ghost toggle can be linked to this row.
        const int note = stack->addToggle ("Show note", true, [onChanged] (bool) { onChanged(); });
        stack->linkRow (stack->addToggle ("Ghost (peak hold)", true, [onChanged] (bool) { onChanged(); }), note);
        stack->addChoice ("Highlight", { "Off", "Peaks", "Bands" }, 1, [onChanged] (int) { onChanged(); });
        stack->addSlider ("Amount", 0.0, 1.0, 0.05, 0.7, {}, onChanged);
        return stack;
    }

    BackdropFlags backdrop;
};

struct InspectorFixture
{
    InspectorFixture()
    {
        // Creates device-0 to device-5, which includes the device-3 chosen below.
        for (int i = 0; i < 6; ++i)
            fakes.addInput ("Device " + juce::String (i), "device-" + juce::String (i));
        fakes.install();
        widget.setMidiDevice ("device-3", "Device 3");
        inspector.setSize (360, 900);
    }

    // Members are destroyed in reverse order: the inspector goes before the widget it points to,
    // and JUCE shuts down last.
    const juce::ScopedJuceInitialiser_GUI juce;
    FakeMidiDevices fakes;
    RichWidget widget;
    WidgetInspector inspector;
};

void BM_ShowWidgetInInspector (benchmark::State& state)
{
    InspectorFixture f;
    // The stack is built inside the loop, so its cost is timed too.
    for (auto _ : state)
        f.inspector.setWidget ("Spectrum", {}, f.widget.createSettingsEditor ([] {}), &f.widget);
}

void BM_PaintInspector (benchmark::State& state)
{
    InspectorFixture f;
    f.widget.setGlow (1, 0.6f);   // opens the inherited block
    f.inspector.setWidget ("Spectrum", {}, f.widget.createSettingsEditor ([] {}), &f.widget);
    // Sized after setWidget, so the ideal height is asked for with the rows in place; the image
    // takes its height from the result.
    f.inspector.setSize (360, f.inspector.getIdealHeight (2000));

    juce::Image image (juce::Image::ARGB, 360, f.inspector.getHeight(), true, juce::SoftwareImageType());
    juce::Graphics g (image);
    for (auto _ : state)
        f.inspector.paintEntireComponent (g, false);
}
} // namespace

BENCHMARK (BM_ShowWidgetInInspector)->Unit (benchmark::kMicrosecond);
BENCHMARK (BM_PaintInspector)->Unit (benchmark::kMicrosecond);
