#include "bench/BenchSupport.h"
#include "engine/support/BackEndFactory.h"
#include "capture/sources/DesktopAudioCapture.h"
#include "capture/sources/PulseDesktopCapture.h"
#include "engine/support/Log.h"
#include "tests/engine/devices/pulse/PrivatePulseServer.h"

#include <benchmark/benchmark.h>

#include <atomic>
#include <ctime>

// What reading the desktop costs: a private server's monitor with a sine playing, read as a
// steady 48 kHz stereo stream in 5 ms blocks. Each iteration is one second of wall time. Counters:
// the capture thread's CPU and the whole process's (the thread with the client library's own), in
// percent of one core, and the frames delivered per second.
namespace
{
/** The CPU time, in seconds, of this process's thread of that name; 0 when there is none. */
double threadSeconds (const juce::String& name)
{
    for (const auto& task : juce::File ("/proc/self/task").findChildFiles (juce::File::findDirectories, false))
        if (task.getChildFile ("comm").loadFileAsString().trim() == name)
            return task.getChildFile ("schedstat").loadFileAsString().upToFirstOccurrenceOf (" ", false, false).getLargeIntValue() * 1.0e-9;
    return 0.0;
}

double processSeconds()
{
    timespec now {};
    clock_gettime (CLOCK_PROCESS_CPUTIME_ID, &now);
    return (double) now.tv_sec + now.tv_nsec * 1.0e-9;
}

void BM_ReadTheDesktopMonitor (benchmark::State& state)
{
    const benchsupport::TemporaryHome home;
    ensureLogging();
    PrivatePulseServer server;
    if (const auto error = server.start(); error.isNotEmpty())
    {
        state.SkipWithError (error.toRawUTF8());
        return;
    }
    server.play (server.writeSine (1000.0, -6.0, 10.0), 200);

    installPulseDesktopCapture();
    auto capture = createDesktopAudioCapture();
    std::atomic<long> frames { 0 };
    capture->start ([&frames] (const float* const*, int, int numFrames, double) { frames += numFrames; }, {}, {});
    juce::Thread::sleep (500);

    double threadCpu = 0.0, processCpu = 0.0, wall = 0.0;
    long framesRead = 0;
    for (auto _ : state)
    {
        const auto thread0 = threadSeconds ("Desktop Capture"), process0 = processSeconds();
        const auto frames0 = frames.load();
        const auto start = std::chrono::steady_clock::now();
        juce::Thread::sleep (1000);
        const auto seconds = std::chrono::duration<double> (std::chrono::steady_clock::now() - start).count();

        threadCpu += threadSeconds ("Desktop Capture") - thread0;
        processCpu += processSeconds() - process0;
        framesRead += frames.load() - frames0;
        wall += seconds;
        state.SetIterationTime (seconds);
    }

    capture.reset();
    BackEndFactory<DesktopAudioCapture>::set (nullptr);
    state.counters["capture_thread_cpu_pct"] = 100.0 * threadCpu / wall;
    state.counters["process_cpu_pct"] = 100.0 * processCpu / wall;
    state.counters["frames_per_s"] = framesRead / wall;
}
} // namespace

BENCHMARK (BM_ReadTheDesktopMonitor)->Iterations (5)->UseManualTime()->Unit (benchmark::kMillisecond);
