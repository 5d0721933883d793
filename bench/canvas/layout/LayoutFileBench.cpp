#include "bench/canvas/CanvasBenchSupport.h"
#include "canvas/layout/LayoutText.h"

// Loading and saving a layout of 20 widgets: the working layout is written after every edit and
// read at every start, and each undo step reads one.
namespace
{
void BM_LoadTwentyWidgetLayout (benchmark::State& state)
{
    CanvasBench bench;
    const auto text = layoutText (*bench.canvas.toXml (true));
    for (auto _ : state)
    {
        const auto root = parseLayoutText (text);
        bench.canvas.loadFromXml (*root, false);
    }
    state.SetBytesProcessed (static_cast<int64_t> (state.iterations()) * static_cast<int64_t> (text.getNumBytesAsUTF8()));
}

void BM_SaveTwentyWidgetLayout (benchmark::State& state)
{
    CanvasBench bench;
    for (auto _ : state)
        bench.canvas.saveWorkingLayout();
}
} // namespace

BENCHMARK (BM_LoadTwentyWidgetLayout)->Unit (benchmark::kMicrosecond);
BENCHMARK (BM_SaveTwentyWidgetLayout)->Unit (benchmark::kMicrosecond);
