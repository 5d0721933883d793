#include "bench/editor/EditorBench.h"
#include "tests/widgets/AudioFeed.h"

#include <benchmark/benchmark.h>

#include <ctime>
#include <dlfcn.h>

// The message thread's share of a core in a full-HD editor, 10 s of heartbeats as the program
// runs them: each tick a sixtieth of a second of audio reaches the scope history, the heartbeat
// runs, and what it asked to repaint is painted as the window would paint it (the dirty areas
// cleared, then the editor painted clipped to them). "Meter Layout" with the chord swelling, the
// same after the sound stopped and every decay ran out, and the first-start layout idle. The
// editor goes on the desktop, so run it under a display (xvfb-run).
namespace
{
constexpr int ticksPerSecond = 60;
constexpr int measuredTicks = 10 * ticksPerSecond;
constexpr int framesPerTick = 800;

/** Collects the areas repainted anywhere in the editor, as the window's peer would. */
class DirtyAreas final : public juce::CachedComponentImage
{
public:
    static DirtyAreas& attach (juce::Component& component)
    {
        auto* areas = new DirtyAreas (component);
        component.setCachedComponentImage (areas);
        return *areas;
    }

    juce::RectangleList<int> take()
    {
        auto taken = areas.getBounds().isEmpty() ? juce::RectangleList<int>() : areas;
        areas.clear();
        return taken;
    }

    void paint (juce::Graphics& g) override { owner.paintEntireComponent (g, false); }
    bool invalidateAll() override
    {
        areas.add (owner.getLocalBounds());
        return true;
    }
    bool invalidate (const juce::Rectangle<int>& area) override
    {
        areas.add (area.getIntersection (owner.getLocalBounds()));
        return true;
    }
    void releaseResources() override {}

private:
    explicit DirtyAreas (juce::Component& component) : owner (component) {}
    juce::Component& owner;
    juce::RectangleList<int> areas;
};

/** A fresh virtual display knows no window-manager atoms, and JUCE would name the missing
    "WM_PROTOCOLS" in its first window's properties, which the server refuses: the atoms are made
    first, on a connection kept open so that the server keeps them. */
const bool windowManagerAtomsMade = []
{
    using OpenDisplay = void* (*) (const char*);
    using InternAtom = unsigned long (*) (void*, const char*, int);
    if (auto* x11 = dlopen ("libX11.so.6", RTLD_NOW))
    {
        const auto open = reinterpret_cast<OpenDisplay> (dlsym (x11, "XOpenDisplay"));
        const auto intern = reinterpret_cast<InternAtom> (dlsym (x11, "XInternAtom"));
        if (auto* display = open != nullptr && intern != nullptr ? open (nullptr) : nullptr)
        {
            for (const auto* name : { "WM_PROTOCOLS", "WM_TAKE_FOCUS", "WM_DELETE_WINDOW", "WM_STATE" })
                intern (display, name, 0);
            return true;
        }
    }
    return false;
}();

double threadSeconds()
{
    timespec now {};
    clock_gettime (CLOCK_THREAD_CPUTIME_ID, &now);
    return (double) now.tv_sec + 1.0e-9 * (double) now.tv_nsec;
}

struct HeartbeatBench : EditorBench
{
    ~HeartbeatBench() { window.clearContentComponent(); }

    explicit HeartbeatBench (const juce::String& layout)
    {
        if (layout.isNotEmpty())
            editor->getCanvas()->loadPreset (layout);
        // in a window on the desktop, so that the widgets show and tick; the window itself never
        // paints, as no message loop runs
        editor->setSize (1920, 1080);
        window.setContentNonOwned (editor.get(), true);
        window.addToDesktop();
        window.setVisible (true);
        dirty = &DirtyAreas::attach (*editor);
        processor->routing.scopeBuffer.setSampleRate (48000.0);
        dirty->take();
        paintDirty (editor->getLocalBounds());
    }

    /** One heartbeat with a sixtieth of a second of the signal; the message thread's seconds. */
    double tick (const widgettest::Signal& signal)
    {
        std::array<float, framesPerTick> left {}, right {};
        for (int i = 0; i < framesPerTick; ++i)
        {
            left[(size_t) i] = signal (position + i, 0);
            right[(size_t) i] = signal (position + i, 1);
        }
        position += framesPerTick;
        processor->routing.scopeBuffer.push (left.data(), right.data(), framesPerTick);

        const auto start = threadSeconds();
        editor->timerCallback();
        auto areas = dirty->take();
        areas.clipTo (editor->getLocalBounds());
        paintDirty (areas);
        return threadSeconds() - start;
    }

    double ticks (int count, const widgettest::Signal& signal)
    {
        double busy = 0.0;
        for (int i = 0; i < count; ++i)
            busy += tick (signal);
        return busy;
    }

    void paintDirty (const juce::RectangleList<int>& areas)
    {
        if (areas.isEmpty())
            return;
        for (const auto& area : areas)
            picture.clear (area);
        juce::Graphics g (picture);
        g.reduceClipRegion (areas);
        editor->paintEntireComponent (g, true);
        paintedPixels += [&] { juce::int64 sum = 0; for (const auto& a : areas) sum += (juce::int64) a.getWidth() * a.getHeight(); return sum; }();
    }

    juce::DocumentWindow window { "Sonolume", juce::Colours::black, juce::DocumentWindow::closeButton, false };
    DirtyAreas* dirty = nullptr;
    juce::Image picture { juce::Image::ARGB, 1920, 1080, true, juce::SoftwareImageType() };
    int position = 0;
    juce::int64 paintedPixels = 0;
};

void report (benchmark::State& state, double busySeconds, juce::int64 pixels)
{
    state.SetIterationTime (busySeconds);
    state.counters["busy%"] = 100.0 * busySeconds / (measuredTicks / (double) ticksPerSecond);
    state.counters["Mpx/tick"] = (double) pixels / measuredTicks / 1.0e6;
}

const auto chord = widgettest::chordWithNoise (48000.0, 2.0);
const widgettest::Signal silence = widgettest::silence;

// 10 s of the chord after a second of it.
void BM_MeterLayoutWithSound (benchmark::State& state)
{
    HeartbeatBench bench ("Meter Layout");
    bench.ticks (ticksPerSecond, chord);
    for (auto _ : state)
    {
        bench.paintedPixels = 0;
        const auto busy = bench.ticks (measuredTicks, chord);
        report (state, busy, bench.paintedPixels);
    }
}

// 10 s of silence after two seconds of the chord and fifteen of silence, in which every decay
// ends (the spectrogram's history scrolls out last).
void BM_MeterLayoutSilentAfterDecays (benchmark::State& state)
{
    HeartbeatBench bench ("Meter Layout");
    bench.ticks (2 * ticksPerSecond, chord);
    bench.ticks (15 * ticksPerSecond, silence);
    for (auto _ : state)
    {
        bench.paintedPixels = 0;
        const auto busy = bench.ticks (measuredTicks, silence);
        report (state, busy, bench.paintedPixels);
    }
}

// The editor of a first start, no notes, no sound, no take: 10 s after a settling second.
void BM_IdleEditor (benchmark::State& state)
{
    HeartbeatBench bench ({});
    bench.ticks (ticksPerSecond, silence);
    for (auto _ : state)
    {
        bench.paintedPixels = 0;
        const auto busy = bench.ticks (measuredTicks, silence);
        report (state, busy, bench.paintedPixels);
    }
}
} // namespace

BENCHMARK (BM_MeterLayoutWithSound)->UseManualTime()->Iterations (1)->Unit (benchmark::kMillisecond);
BENCHMARK (BM_MeterLayoutSilentAfterDecays)->UseManualTime()->Iterations (1)->Unit (benchmark::kMillisecond);
BENCHMARK (BM_IdleEditor)->UseManualTime()->Iterations (1)->Unit (benchmark::kMillisecond);
