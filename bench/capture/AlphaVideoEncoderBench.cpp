#include "bench/BenchSupport.h"
#include "capture/video/ffmpeg/AlphaVideoEncoder.h"

#include <benchmark/benchmark.h>

#include <chrono>
#include <csignal>
#include <sys/resource.h>
#include <thread>

// 1920 x 1080 pictures at 60 fps, with one stereo track, through Debian's ffmpeg into each codec a
// take can use. "paced": pictures 1/60 s apart for three seconds, as a take writes them; "unpaced":
// as fast as ffmpeg takes them. Counters: "taken_per_s", the pictures the encoder accepted per
// second of writing; "encoded_per_s", the same up to the end of finish; "child_cpu_pct", ffmpeg's
// CPU time in % of one core over the take.
namespace
{
constexpr int width = 1920, height = 1080, fps = 60;
constexpr double rate = 48000.0;

double childCpuSeconds()
{
    rusage usage {};
    ::getrusage (RUSAGE_CHILDREN, &usage);
    const auto seconds = [] (const timeval& t) { return (double) t.tv_sec + (double) t.tv_usec / 1e6; };
    return seconds (usage.ru_utime) + seconds (usage.ru_stime);
}

// A canvas-like premultiplied picture: a clear background, an opaque bar, a half-transparent
// panel and a square that moves every picture.
void draw (std::vector<juce::uint8>& picture, int frame)
{
    std::fill (picture.begin(), picture.end(), 0);
    const auto fill = [&] (int x0, int y0, int w, int h, juce::uint8 value, juce::uint8 alpha)
    {
        for (int y = y0; y < y0 + h; ++y)
            for (int x = x0; x < x0 + w; ++x)
            {
                auto* p = picture.data() + ((size_t) y * width + (size_t) x) * 4;
                p[0] = value;
                p[1] = (juce::uint8) (value / 2);
                p[2] = (juce::uint8) (x * alpha / width);
                p[3] = alpha;
            }
    };
    fill (0, 980, width, 100, 200, 255);
    fill (200, 200, 800, 500, 60, 128);
    fill ((frame * 16) % (width - 300), 400, 300, 300, 240, 255);
}

void encode (benchmark::State& state, int codec, bool paced)
{
    const benchsupport::TemporaryHome home;
    std::signal (SIGPIPE, SIG_IGN);
    const auto pictures = paced ? 3 * fps : fps;
    std::vector<juce::uint8> picture ((size_t) width * height * 4);
    std::vector<float> audio ((size_t) rate / fps * 2, 0.1f);

    for (auto _ : state)
    {
        AlphaEncoderConfig config;
        config.captureWidth = width;
        config.captureHeight = height;
        config.fps = fps;
        config.codecId = codec;
        config.mp4 = codec == 0;
        config.sampleRate = rate;
        config.outputFile = home.folder.getChildFile (config.mp4 ? "take.mp4" : "take.mov").getFullPathName();

        AlphaVideoEncoder encoder (probeFfmpeg ("/usr/bin/ffmpeg"));
        juce::String error;
        if (! encoder.start (config, error))
        {
            state.SkipWithError (error.toRawUTF8());
            return;
        }

        const auto cpuBefore = childCpuSeconds();
        const auto start = std::chrono::steady_clock::now();

        // As in a take, the audio comes on a thread of its own, whatever the pictures do: ffmpeg
        // reads its inputs in turn while it opens them, and waits for a whole packet of each.
        std::thread audioWriter ([&]
                                 {
                                     auto due = start;
                                     for (int block = 0; block < pictures; ++block)
                                     {
                                         if (! encoder.writeAudio (0, audio.data(), (int) rate / fps))
                                             return;
                                         due += std::chrono::microseconds (1000000 / fps);
                                         if (paced)
                                             std::this_thread::sleep_until (due);
                                     }
                                 });

        auto due = start;
        int taken = 0;
        for (int i = 0; i < pictures; ++i)
        {
            draw (picture, i);
            taken += encoder.writeVideo (picture.data(), width * 4) ? 1 : 0;
            due += std::chrono::microseconds (1000000 / fps);
            if (paced)
                std::this_thread::sleep_until (due);
        }
        const std::chrono::duration<double> writing = std::chrono::steady_clock::now() - start;
        audioWriter.join();
        const auto ok = encoder.finish();
        const std::chrono::duration<double> total = std::chrono::steady_clock::now() - start;
        if (! ok)
            state.SkipWithError ("ffmpeg failed");

        state.counters["taken_per_s"] = taken / writing.count();
        state.counters["encoded_per_s"] = taken / total.count();
        state.counters["child_cpu_pct"] = 100.0 * (childCpuSeconds() - cpuBefore) / total.count();
    }
}
} // namespace

BENCHMARK_CAPTURE (encode, qtrle_paced, 2, true)->Iterations (1)->Unit (benchmark::kMillisecond)->UseRealTime();
BENCHMARK_CAPTURE (encode, prores_ks_paced, 3, true)->Iterations (1)->Unit (benchmark::kMillisecond)->UseRealTime();
BENCHMARK_CAPTURE (encode, libx264_paced, 0, true)->Iterations (1)->Unit (benchmark::kMillisecond)->UseRealTime();
BENCHMARK_CAPTURE (encode, qtrle_unpaced, 2, false)->Iterations (1)->Unit (benchmark::kMillisecond)->UseRealTime();
BENCHMARK_CAPTURE (encode, prores_ks_unpaced, 3, false)->Iterations (1)->Unit (benchmark::kMillisecond)->UseRealTime();
BENCHMARK_CAPTURE (encode, libx264_unpaced, 0, false)->Iterations (1)->Unit (benchmark::kMillisecond)->UseRealTime();
