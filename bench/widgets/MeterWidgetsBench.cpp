#include "bench/BenchSupport.h"
#include "bench/widgets/WidgetBenchSupport.h"
#include "tests/widgets/AudioFeed.h"
#include "widgets/loudness/LoudnessWidget.h"
#include "widgets/stereometer/StereometerWidget.h"
#include "widgets/vuMeter/VuMeterWidget.h"
#include "widgets/waveform/WaveformWidget.h"

#include <benchmark/benchmark.h>

// The meter widgets' costs per frame at their default size and full screen: a paint after a tick
// of new audio (what every heartbeat brings: new bars, points and columns, so new glow shapes),
// with glow and without, the tick alone, and the first paint of a fresh widget. VU meter in stereo, stereometer Scaled with Multiband
// dots, waveform with two Multi-band lanes, loudness LUFS-S; all fed the chord with noise.
namespace
{
struct MeterSetUp
{
    const char* kind;
    int defaultWidth, defaultHeight;
    std::function<void (VizWidget&)> apply;
};

const MeterSetUp vuStereo { "vuMeter", 183, 323, [] (VizWidget&) {} };
const MeterSetUp stereometerScaledMultiband { "stereometer", 367, 323, [] (VizWidget& widget)
{
    auto& meter = dynamic_cast<StereometerWidget&> (widget);
    meter.setMode (StereometerWidget::scaledMode);
    meter.setDotMode (StereometerWidget::multibandDots);
} };
const MeterSetUp waveformTwoMultibandLanes { "waveform", 733, 162, [] (VizWidget& widget)
{
    auto& waveform = dynamic_cast<WaveformWidget&> (widget);
    waveform.setColourMode (WaveformWidget::multibandColumns);
    waveform.setSecondSource (WaveformWidget::rightSource);
} };
const MeterSetUp loudnessShortTerm { "loudness", 275, 242, [] (VizWidget& widget) { dynamic_cast<LoudnessWidget&> (widget).setMode (1); } };

struct MeterBench
{
    MeterBench (const MeterSetUp& setUp, bool fullScreen, bool glow)
        : harness (setUp.kind, { .glow = glow }), feed (harness, widgettest::chordWithNoise (48000.0, 2.0))
    {
        harness.setSize (fullScreen ? 1920 : setUp.defaultWidth, fullScreen ? 1080 : setUp.defaultHeight);
        setUp.apply (harness.widget());
        // a full history: every column of the widest waveform written
        feed.ticks (fullScreen ? 1920 : 800);
        image = juce::Image (juce::Image::ARGB, harness.widget().getWidth(), harness.widget().getHeight(), true, juce::SoftwareImageType());
    }

    const benchsupport::TemporaryHome home;
    const juce::ScopedJuceInitialiser_GUI juce;
    widgettest::WidgetHarness harness;
    widgettest::AudioFeed feed;
    juce::Image image;
};

void paintAfterTick (benchmark::State& state, const MeterSetUp& setUp, bool fullScreen, bool glow)
{
    MeterBench bench (setUp, fullScreen, glow);
    juce::Graphics g (bench.image);
    for (auto _ : state)
    {
        state.PauseTiming();
        bench.feed.ticks (1);
        state.ResumeTiming();
        bench.harness.paintInto (g);
    }
}

// The first paint of a fresh widget after its ticks: what it makes lazily at the size in use (its
// images, caches and tables) on top of a later paint. A fresh widget each time, so a few dozen.
constexpr int firstPaints = 30;

void firstPaint (benchmark::State& state, const MeterSetUp& setUp, bool fullScreen)
{
    const auto width = fullScreen ? 1920 : setUp.defaultWidth, height = fullScreen ? 1080 : setUp.defaultHeight;
    widgetbench::timeFirstPaints (state, width, height, [&setUp, width, height]
    {
        auto harness = std::make_unique<widgettest::WidgetHarness> (setUp.kind, widgettest::Look { .glow = true });
        harness->setSize (width, height);
        setUp.apply (harness->widget());
        widgettest::AudioFeed (*harness, widgettest::chordWithNoise (48000.0, 2.0)).ticks (60);
        return harness;
    });
}

// The tick alone, over the newest frames already in the scope history.
void tickAlone (benchmark::State& state, const MeterSetUp& setUp, bool fullScreen)
{
    MeterBench bench (setUp, fullScreen, true);
    for (auto _ : state)
        bench.harness.widget().tick();
}

void registerMeter (const char* name, const MeterSetUp& setUp)
{
    for (const bool fullScreen : { false, true })
    {
        const auto size = fullScreen ? juce::String ("1920x1080") : juce::String (setUp.defaultWidth) + "x" + juce::String (setUp.defaultHeight);
        for (const bool glow : { true, false })
            benchmark::RegisterBenchmark ((juce::String (name) + "Paint" + (glow ? "Glow/" : "/") + size).toRawUTF8(),
                                          [&setUp, fullScreen, glow] (benchmark::State& state) { paintAfterTick (state, setUp, fullScreen, glow); })
                ->Unit (benchmark::kMillisecond);
        benchmark::RegisterBenchmark ((juce::String (name) + "Tick/" + size).toRawUTF8(),
                                      [&setUp, fullScreen] (benchmark::State& state) { tickAlone (state, setUp, fullScreen); })
            ->Unit (benchmark::kMicrosecond);
        benchmark::RegisterBenchmark ((juce::String (name) + "FirstPaintGlow/" + size).toRawUTF8(),
                                      [&setUp, fullScreen] (benchmark::State& state) { firstPaint (state, setUp, fullScreen); })
            ->Iterations (firstPaints)
            ->Unit (benchmark::kMillisecond);
    }
}

const bool registered = []
{
    registerMeter ("VuMeterStereo", vuStereo);
    registerMeter ("StereometerScaledMultiband", stereometerScaledMultiband);
    registerMeter ("WaveformTwoMultibandLanes", waveformTwoMultibandLanes);
    registerMeter ("LoudnessShortTerm", loudnessShortTerm);
    return true;
}();
} // namespace
