#include "bench/BenchSupport.h"
#include "capture/video/recorder/FfmpegVideoRecorder.h"
#include "engine/support/Log.h"
#include "tests/XlibErrors.h"
#include "tests/capture/video/MediaFileReading.h"

#include <benchmark/benchmark.h>

#include <cmath>
#include <csignal>
#include <sys/resource.h>

// Ten-second takes of a 1920 x 1080 window at 60 fps through Debian's ffmpeg, into MP4 and each
// alpha codec, with one stereo track. Needs an X display at least that large:
//   xvfb-run -a -s "-screen 0 1920x1080x24" build/bench/VideoTakeBench
// Counters: "arrived_per_s" and "written_per_s", the pictures painted or dropped and those ffmpeg
// took, per second from the first picture written; "paint_ms" the message thread's time for one
// picture; "ffmpeg_cpu_pct" ffmpeg's CPU time in % of one core over the take, its finish included;
// "stop_s" the time stop held the message thread; "saved_s" the time from stop until the take's end
// was called back, ffmpeg's catching up included; "file_written" 1 when the recorder reported the
// file written; "file_s" its duration as ffprobe reads it (0: ffprobe finds no video in it).
namespace juce
{
// JUCE's own step of its message loop, which it declares only where it defines it.
bool dispatchNextMessageOnSystemQueue (bool returnIfNoPendingMessages);
} // namespace juce

namespace
{
constexpr int width = 1920, height = 1080, fps = 60, seconds = 10;
constexpr double rate = 48000.0;

double childCpuSeconds()
{
    rusage usage {};
    ::getrusage (RUSAGE_CHILDREN, &usage);
    const auto toSeconds = [] (const timeval& t) { return (double) t.tv_sec + (double) t.tv_usec / 1e6; };
    return toSeconds (usage.ru_utime) + toSeconds (usage.ru_stime);
}

void runMessageLoop (double milliseconds)
{
    const auto end = juce::Time::getMillisecondCounterHiRes() + milliseconds;
    while (juce::Time::getMillisecondCounterHiRes() < end)
        if (! juce::dispatchNextMessageOnSystemQueue (true))
            juce::Thread::sleep (1);
}

// A canvas-like window: a gradient backdrop, 64 bars that move like a spectrum, a moving disc, a
// line of text, and a transparent corner.
class BenchWindow : public juce::Component, private juce::Timer
{
public:
    BenchWindow()
    {
        setOpaque (false);
        setSize (width, height);
        addToDesktop (0);
        setVisible (true);
        startTimerHz (60);
    }

    ~BenchWindow() override { removeFromDesktop(); }

    void paint (juce::Graphics& g) override
    {
        const auto t = juce::Time::getMillisecondCounterHiRes() / 1000.0;
        g.setGradientFill ({ juce::Colour (0xff101828), 0.0f, 0.0f, juce::Colour (0xff283850), 0.0f, (float) height, false });
        g.fillRect (0, 0, width, height - 200);
        g.fillRect (0, height - 200, width - 200, 200);

        for (int bar = 0; bar < 64; ++bar)
        {
            const auto level = 0.5 + 0.5 * std::sin (t * 3.0 + bar * 0.3);
            const auto barHeight = (float) (level * 600.0);
            g.setColour (juce::Colour::fromHSV ((float) bar / 64.0f, 0.7f, 0.9f, 1.0f));
            g.fillRoundedRectangle (40.0f + (float) bar * 28.0f, 800.0f - barHeight, 22.0f, barHeight, 4.0f);
        }
        g.setColour (juce::Colours::white.withAlpha (0.6f));
        g.fillEllipse ((float) (960.0 + 700.0 * std::sin (t)), 120.0f, 90.0f, 90.0f);
        g.setFont (48.0f);
        g.drawText ("C major 7 at " + juce::String (t, 2), 40, 860, 1200, 60, juce::Justification::left);
    }

private:
    void timerCallback() override { repaint(); }
};

// Audio as the processor delivers it: what became due since the take began.
struct SineFeed
{
    int pull (float* interleaved, int maxFrames)
    {
        const auto due = (juce::int64) ((juce::Time::getMillisecondCounterHiRes() - started) * 0.001 * rate);
        const auto frames = (int) juce::jlimit ((juce::int64) 0, (juce::int64) maxFrames, due - delivered);
        for (int i = 0; i < frames; ++i)
            interleaved[2 * i] = interleaved[2 * i + 1] = 0.3f * (float) std::sin ((double) (delivered + i) * 0.0577);
        delivered += frames;
        return frames;
    }

    const double started = juce::Time::getMillisecondCounterHiRes();
    juce::int64 delivered = 0;
};

void take (benchmark::State& state, bool alpha, int codec)
{
    const benchsupport::TemporaryHome home;
    std::signal (SIGPIPE, SIG_IGN);
    ignoreXlibErrors();
    const juce::ScopedJuceInitialiser_GUI juce;
    ensureLogging();
    BenchWindow window;
    runMessageLoop (200);

    for (auto _ : state)
    {
        FfmpegVideoRecorder recorder (probeFfmpeg ("/usr/bin/ffmpeg"));
        VideoTakeSettings settings;
        settings.fps = fps;
        settings.file = home.folder.getChildFile (alpha ? "take.mov" : "take.mp4");
        settings.alpha = alpha;
        settings.alphaCodec = codec;
        SineFeed audio;
        juce::String error;
        bool fileWritten = false, finished = false;

        const auto cpuBefore = childCpuSeconds();
        const auto startedAt = juce::Time::getMillisecondCounterHiRes();
        if (! recorder.start (window.getPeer()->getNativeHandle(), settings, [&audio] (float* out, int frames) { return audio.pull (out, frames); },
                              [&error] (const juce::String& text) { error = text; },
                              [&fileWritten, &finished] (const juce::File&, bool ok, bool)
                              {
                                  fileWritten = ok;
                                  finished = true;
                              }))
        {
            runMessageLoop (10);
            state.SkipWithError (("the take did not start: " + error).toRawUTF8());
            return;
        }

        const auto& counters = recorder.getCounters();
        while (counters.written.load() == 0 && juce::Time::getMillisecondCounterHiRes() - startedAt < 10000.0)
            runMessageLoop (1);
        const auto arrived0 = counters.arrived.load(), written0 = counters.written.load();
        runMessageLoop (seconds * 1000.0);
        const auto arrived = counters.arrived.load() - arrived0, written = counters.written.load() - written0;
        const auto stoppingAt = juce::Time::getMillisecondCounterHiRes();
        recorder.stop();
        const auto stoppedAt = juce::Time::getMillisecondCounterHiRes();
        while (! finished && juce::Time::getMillisecondCounterHiRes() - stoppedAt < 120000.0)
            runMessageLoop (10);
        const auto savedAt = juce::Time::getMillisecondCounterHiRes();
        const auto total = (savedAt - startedAt) / 1000.0;
        const auto probe = probeFile (settings.file);

        state.counters["arrived_per_s"] = (double) arrived / seconds;
        state.counters["written_per_s"] = (double) written / seconds;
        state.counters["paint_ms"] = counters.paintMillisecondsPerPicture();
        state.counters["ffmpeg_cpu_pct"] = 100.0 * (childCpuSeconds() - cpuBefore) / total;
        state.counters["keepalive"] = (double) counters.keepAlive.load();
        state.counters["stop_s"] = (stoppedAt - stoppingAt) / 1000.0;
        state.counters["saved_s"] = (savedAt - stoppingAt) / 1000.0;
        state.counters["file_written"] = fileWritten ? 1.0 : 0.0;
        state.counters["file_s"] = streamsOf (probe, "video").isEmpty() ? 0.0 : probe["format"]["duration"].toString().getDoubleValue();
    }
}
} // namespace

BENCHMARK_CAPTURE (take, mp4, false, 2)->Iterations (1)->Unit (benchmark::kSecond)->UseRealTime();
BENCHMARK_CAPTURE (take, qtrle, true, 2)->Iterations (1)->Unit (benchmark::kSecond)->UseRealTime();
BENCHMARK_CAPTURE (take, prores_ks, true, 3)->Iterations (1)->Unit (benchmark::kSecond)->UseRealTime();
