#include "bench/editor/EditorBench.h"

#include <benchmark/benchmark.h>

// The plug-in editor on a first start: a layout pass in focus mode and in the normal mode (each
// resize of the window runs one), and a switch into focus mode and back (two layout passes with
// the chrome shown or hidden).
namespace
{
void BM_EditorLayoutInFocusMode (benchmark::State& state)
{
    EditorBench f;
    f.editor->window.setFocusMode (true);
    for (auto _ : state)
        f.editor->resized();
}

void BM_EditorLayoutWithChrome (benchmark::State& state)
{
    EditorBench f;
    for (auto _ : state)
        f.editor->resized();
}

void BM_EnterAndLeaveFocusMode (benchmark::State& state)
{
    EditorBench f;
    for (auto _ : state)
    {
        f.editor->window.setFocusMode (true);
        f.editor->window.setFocusMode (false);
    }
}
} // namespace

BENCHMARK (BM_EditorLayoutInFocusMode)->Unit (benchmark::kMicrosecond);
BENCHMARK (BM_EditorLayoutWithChrome)->Unit (benchmark::kMicrosecond);
BENCHMARK (BM_EnterAndLeaveFocusMode)->Unit (benchmark::kMicrosecond);
