#include "bench/BenchSupport.h"
#include "instruments/hosting/ExternalInstrument.h"
#include "instruments/scanning/InstrumentBundle.h"

#include <benchmark/benchmark.h>

// What a fast scan does on the message thread before any helper starts: search the VST3 folder
// and read each bundle's module information to skip effects. It runs when the user asks for a
// scan and once at start-up; the aim is below 10 ms for 200 bundles, so that the menu answers at
// once. Half the bundles here are effects, half instruments, each with a 2 KB module information.
namespace
{
const benchsupport::TemporaryHome home;

juce::String moduleInfo (bool instrument)
{
    return R"({ "Name": "Bench", "Classes": [ { "Category": "Audio Module Class", "Sub Categories": [ ")"
         + juce::String (instrument ? "Instrument" : "Fx") + R"(" ] } ], "Padding": ")" + juce::String::repeatedString ("x", 2000) + "\" }";
}

juce::File makeBundles (int count)
{
    const auto folder = home.folder.getChildFile ("vst3-" + juce::String (count));
    for (int i = 0; i < count; ++i)
    {
        const auto info = folder.getChildFile ("Bench" + juce::String (i) + ".vst3/Contents/Resources/moduleinfo.json");
        info.getParentDirectory().createDirectory();
        info.replaceWithText (moduleInfo (i % 2 == 0));
    }
    return folder;
}

void collectFastScanFiles (benchmark::State& state)
{
    const juce::ScopedJuceInitialiser_GUI juce;
    const auto folder = makeBundles ((int) state.range (0));
    auto& environment = ScanEnvironment::current();
    environment.searchPath = [folder] (juce::AudioPluginFormat&) { return juce::FileSearchPath (folder.getFullPathName()); };
    environment.helperFile = juce::File();

    ExternalInstrument instrument;
    instrument.initialise();
    for (auto _ : state)
        benchmark::DoNotOptimize (instrument.collectScanFiles (ScanMode::fast).size());
    state.counters["skipped"] = instrument.skippedCount;
}

void readTheLargestModuleInfo (benchmark::State& state)
{
    // Just below the 4 MiB that a scan still reads, naming no instrument: read and searched whole.
    const auto bundle = home.folder.getChildFile ("Large.vst3");
    const auto info = bundle.getChildFile ("Contents/Resources/moduleinfo.json");
    info.getParentDirectory().createDirectory();
    info.replaceWithText (R"({ "Sub Categories": [ "Fx" ], "Padding": ")" + juce::String::repeatedString ("x", 4 * 1024 * 1024 - 64) + "\" }");

    for (auto _ : state)
        benchmark::DoNotOptimize (isInstrumentBundle (bundle.getFullPathName()));
}
} // namespace

BENCHMARK (collectFastScanFiles)->Arg (20)->Arg (200)->Unit (benchmark::kMillisecond);
BENCHMARK (readTheLargestModuleInfo)->Unit (benchmark::kMillisecond);
