#include "instruments/hosting/PluginStateText.h"

#include <benchmark/benchmark.h>

// Checking and decoding a hosted plug-in's saved state, as a restore does on the message thread
// before it creates the plug-in. Sample libraries save a few megabytes; the aim is below 25 ms for
// 4 MB, most of it JUCE's own decoding (about 18 ms on the machine this was written on).
namespace
{
void decodeSavedState (benchmark::State& state)
{
    juce::MemoryBlock original ((size_t) state.range (0));
    for (size_t i = 0; i < original.getSize(); ++i)
        original[i] = (char) (i * 131 + 7);
    const auto text = original.toBase64Encoding();

    for (auto _ : state)
    {
        juce::MemoryBlock decoded;
        benchmark::DoNotOptimize (decodePluginState (text, decoded));
        benchmark::DoNotOptimize (decoded.getData());
    }
    state.SetBytesProcessed (state.iterations() * state.range (0));
}
} // namespace

BENCHMARK (decodeSavedState)->Arg (300)->Arg (64 << 10)->Arg (4 << 20)->Unit (benchmark::kMicrosecond);
