#include "bench/BenchSupport.h"
#include "bench/canvas/layout/LibraryOfNames.h"

#include <benchmark/benchmark.h>

// Listing the library, as the layouts menu does each time it opens: 100 or 500 layouts saved under
// composed names, against as many that an earlier build saved with their letters and marks apart,
// whose files the composed names do not spell.
namespace
{
void BM_ListLayouts (benchmark::State& state, bool lettersAndMarksApart)
{
    const benchsupport::TemporaryHome home;
    const auto count = (int) state.range (0);
    writeLibraryOfNames (count, lettersAndMarksApart);
    for (auto _ : state)
        if (listPresetNames().size() != count)
            state.SkipWithError ("not every layout listed");
}
} // namespace

BENCHMARK_CAPTURE (BM_ListLayouts, composed, false)->Arg (100)->Arg (500)->Unit (benchmark::kMillisecond);
BENCHMARK_CAPTURE (BM_ListLayouts, lettersAndMarksApart, true)->Arg (100)->Arg (500)->Unit (benchmark::kMillisecond);
