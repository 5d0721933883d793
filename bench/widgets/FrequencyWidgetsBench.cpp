#include "bench/BenchSupport.h"
#include "bench/widgets/WidgetBenchSupport.h"
#include "tests/widgets/AudioFeed.h"
#include "tests/widgets/WidgetHarness.h"
#include "widgets/oscilloscope/OscilloscopeWidget.h"
#include "widgets/spectrogram/SpectrogramWidget.h"
#include "widgets/spectrum/SpectrumWidget.h"

#include <benchmark/benchmark.h>

// The audio widgets' costs per frame, paint and tick (and the first paint of a fresh widget), at
// their default size and full screen, with
// C major 7 and a little noise in the scope history: the spectrum at 8192 points with bars, curve
// and fill, Contrast highlighting and glow; the spectrogram at 8192 points, Classic and Sharp
// (twelve transforms a tick); the oscilloscope's 20 ms window with glow and in band colours.
namespace
{
struct FrequencyWidgetsBench
{
    FrequencyWidgetsBench (const char* kind, int width, int height, const std::function<void (VizWidget&)>& shape)
        : harness (kind, { .glow = true }), feed (harness, widgettest::chordWithNoise())
    {
        shape (harness.widget());
        harness.setSize (width, height);
        feed.push (ScopeBuffer::size);
        harness.tick (3);
        image = juce::Image (juce::Image::ARGB, width, height, true, juce::SoftwareImageType());
    }

    const benchsupport::TemporaryHome home;
    const juce::ScopedJuceInitialiser_GUI juce;
    widgettest::WidgetHarness harness;
    widgettest::AudioFeed feed;
    juce::Image image;
};

void spectrum (VizWidget& widget)
{
    auto& w = dynamic_cast<SpectrumWidget&> (widget);
    w.setAutoFft (false);
    w.setFftOrder (13);
    w.setShape (3);
    w.setHighlight (2);
}

void spectrogramClassic (VizWidget& widget)
{
    auto& w = dynamic_cast<SpectrogramWidget&> (widget);
    w.setAutoFft (false);
    w.setFftOrder (13);
}

void spectrogramSharp (VizWidget& widget)
{
    spectrogramClassic (widget);
    dynamic_cast<SpectrogramWidget&> (widget).setReassign (true);
}

void oscilloscope (VizWidget&) {}

void oscilloscopeBands (VizWidget& widget)
{
    dynamic_cast<OscilloscopeWidget&> (widget).setColourMode (OscilloscopeWidget::bandColours);
}

// The paint after each tick, on new audio: what the heartbeat asks of an audio widget 60 times a
// second (the tick itself is not timed here).
void paint (benchmark::State& state, const char* kind, int width, int height, void (*shape) (VizWidget&))
{
    FrequencyWidgetsBench bench (kind, width, height, shape);
    juce::Graphics g (bench.image);
    for (auto _ : state)
    {
        state.PauseTiming();
        bench.feed.ticks (1);   // a heartbeat of new audio, then the tick
        state.ResumeTiming();
        bench.harness.paintInto (g);
    }
}

// The first paint of a fresh widget after a second of ticks: what it makes lazily at the size in
// use on top of a later paint. A fresh widget each time, so a few dozen of them.
constexpr int firstPaints = 30;

void firstPaint (benchmark::State& state, const char* kind, int width, int height, void (*shape) (VizWidget&))
{
    widgetbench::timeFirstPaints (state, width, height, [=]
    {
        auto harness = std::make_unique<widgettest::WidgetHarness> (kind, widgettest::Look { .glow = true });
        shape (harness->widget());
        harness->setSize (width, height);
        widgettest::AudioFeed (*harness, widgettest::chordWithNoise()).ticks (60);
        return harness;
    });
}

// The tick alone: reading the scope history and analysing it.
void tick (benchmark::State& state, const char* kind, int width, int height, void (*shape) (VizWidget&))
{
    FrequencyWidgetsBench bench (kind, width, height, shape);
    for (auto _ : state)
        bench.harness.widget().tick();
}
} // namespace

BENCHMARK_CAPTURE (paint, SpectrumDefault, "spectrum", 550, 242, spectrum)->Unit (benchmark::kMicrosecond);
BENCHMARK_CAPTURE (paint, SpectrumFullHd, "spectrum", 1920, 1080, spectrum)->Unit (benchmark::kMicrosecond);
BENCHMARK_CAPTURE (firstPaint, SpectrumDefault, "spectrum", 550, 242, spectrum)->Iterations (firstPaints)->Unit (benchmark::kMicrosecond);
BENCHMARK_CAPTURE (firstPaint, SpectrumFullHd, "spectrum", 1920, 1080, spectrum)->Iterations (firstPaints)->Unit (benchmark::kMicrosecond);
BENCHMARK_CAPTURE (tick, SpectrumDefault, "spectrum", 550, 242, spectrum)->Unit (benchmark::kMicrosecond);
BENCHMARK_CAPTURE (tick, SpectrumFullHd, "spectrum", 1920, 1080, spectrum)->Unit (benchmark::kMicrosecond);

BENCHMARK_CAPTURE (paint, SpectrogramClassicDefault, "spectrogram", 733, 323, spectrogramClassic)->Unit (benchmark::kMicrosecond);
BENCHMARK_CAPTURE (paint, SpectrogramClassicFullHd, "spectrogram", 1920, 1080, spectrogramClassic)->Unit (benchmark::kMicrosecond);
BENCHMARK_CAPTURE (firstPaint, SpectrogramSharpDefault, "spectrogram", 733, 323, spectrogramSharp)->Iterations (firstPaints)->Unit (benchmark::kMicrosecond);
BENCHMARK_CAPTURE (firstPaint, SpectrogramSharpFullHd, "spectrogram", 1920, 1080, spectrogramSharp)->Iterations (firstPaints)->Unit (benchmark::kMicrosecond);
BENCHMARK_CAPTURE (tick, SpectrogramClassicDefault, "spectrogram", 733, 323, spectrogramClassic)->Unit (benchmark::kMicrosecond);
BENCHMARK_CAPTURE (tick, SpectrogramClassicFullHd, "spectrogram", 1920, 1080, spectrogramClassic)->Unit (benchmark::kMicrosecond);
BENCHMARK_CAPTURE (tick, SpectrogramSharpDefault, "spectrogram", 733, 323, spectrogramSharp)->Unit (benchmark::kMicrosecond);
BENCHMARK_CAPTURE (tick, SpectrogramSharpFullHd, "spectrogram", 1920, 1080, spectrogramSharp)->Unit (benchmark::kMicrosecond);

BENCHMARK_CAPTURE (paint, OscilloscopeGlowDefault, "oscilloscope", 550, 242, oscilloscope)->Unit (benchmark::kMicrosecond);
BENCHMARK_CAPTURE (paint, OscilloscopeGlowFullHd, "oscilloscope", 1920, 1080, oscilloscope)->Unit (benchmark::kMicrosecond);
BENCHMARK_CAPTURE (paint, OscilloscopeBandsDefault, "oscilloscope", 550, 242, oscilloscopeBands)->Unit (benchmark::kMicrosecond);
BENCHMARK_CAPTURE (paint, OscilloscopeBandsFullHd, "oscilloscope", 1920, 1080, oscilloscopeBands)->Unit (benchmark::kMicrosecond);
BENCHMARK_CAPTURE (firstPaint, OscilloscopeGlowDefault, "oscilloscope", 550, 242, oscilloscope)->Iterations (firstPaints)->Unit (benchmark::kMicrosecond);
BENCHMARK_CAPTURE (firstPaint, OscilloscopeGlowFullHd, "oscilloscope", 1920, 1080, oscilloscope)->Iterations (firstPaints)->Unit (benchmark::kMicrosecond);
BENCHMARK_CAPTURE (tick, OscilloscopeGlow, "oscilloscope", 550, 242, oscilloscope)->Unit (benchmark::kMicrosecond);
BENCHMARK_CAPTURE (tick, OscilloscopeBands, "oscilloscope", 550, 242, oscilloscopeBands)->Unit (benchmark::kMicrosecond);
