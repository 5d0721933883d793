#include "bench/canvas/layout/LibraryOfNames.h"
#include "bench/editor/EditorBench.h"

#include <benchmark/benchmark.h>

// The layouts menu as the layout button opens it: the library listed and each row matched to the
// active and the default layout, with 100 or 500 layouts saved under composed names or by an
// earlier build with their letters and marks apart.
namespace
{
void BM_MakeLayoutsMenu (benchmark::State& state, bool lettersAndMarksApart)
{
    EditorBench f;
    const auto count = (int) state.range (0);
    writeLibraryOfNames (count, lettersAndMarksApart);
    f.editor->layouts.setActiveLayoutName (benchLayoutName (count / 2, lettersAndMarksApart));
    writeDefaultPresetName (benchLayoutName (count - 1, lettersAndMarksApart));
    for (auto _ : state)
    {
        const auto names = listPresetNames();
        benchmark::DoNotOptimize (f.editor->layouts.createLayoutsMenu (names, readDefaultPresetName()).getNumItems());
    }
}
} // namespace

BENCHMARK_CAPTURE (BM_MakeLayoutsMenu, composed, false)->Arg (100)->Arg (500)->Unit (benchmark::kMillisecond);
BENCHMARK_CAPTURE (BM_MakeLayoutsMenu, lettersAndMarksApart, true)->Arg (100)->Arg (500)->Unit (benchmark::kMillisecond);
