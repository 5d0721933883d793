#include "editor/window/ContentAspectConstrainer.h"

#include <benchmark/benchmark.h>

// One check of a locked standalone window's bounds, as each mouse move of a corner drag asks it.
namespace
{
void BM_AspectLockedCornerDrag (benchmark::State& state)
{
    ContentAspectConstrainer constrainer;
    constrainer.titleBarHeight = 30;
    constrainer.sideBorder = 8;
    constrainer.setSizeLimits (460, 300, 100000, 100000);
    constrainer.setMinimumOnscreenAmounts (28, 60, 60, 60);
    constrainer.setFixedAspectRatio (16.0 / 9.0);
    const juce::Rectangle<int> before (100, 100, 1288, 750), display (0, 0, 1920, 1080);

    int step = 0;
    for (auto _ : state)
    {
        auto bounds = before.withSize (1288 + step % 200, 750 + step % 150);
        constrainer.checkBounds (bounds, before, display, false, false, true, true);
        benchmark::DoNotOptimize (bounds);
        ++step;
    }
}
} // namespace

BENCHMARK (BM_AspectLockedCornerDrag)->Unit (benchmark::kNanosecond);
