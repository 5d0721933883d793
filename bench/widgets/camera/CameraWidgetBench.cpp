#include "bench/widgets/WidgetBenchSupport.h"
#include "engine/support/BackEndFactory.h"
#include "tests/capture/camera/FakeCameraCapture.h"
#include "widgets/camera/CameraWidget.h"

#include <benchmark/benchmark.h>

// The camera widget's costs per frame with a new 1280 x 720 frame on every tick, mirrored: the
// tick that takes it, the paint of the picture covering the widget at the default size and at
// full screen, and the first paint at a size. At full screen the picture is scaled on the
// widget's scaling thread, whose time these figures leave out.
namespace
{
// A camera whose next frame the benchmark hands out itself, so that every tick finds a new one
// without a thread in the way. Two frames take turns, as a back end publishes a new image each time.
class SteppedCamera final : public CameraCapture
{
public:
    bool open (int, OnError) override { return true; }
    void stop() override {}
    void close() override {}
    bool isRunning() const override { return true; }
    juce::int64 frameCount() const override { return count; }
    juce::Image latestFrame() const override { return frames[(size_t) (count % 2)]; }

    void nextFrame() { ++count; }

private:
    static juce::Image pattern()
    {
        juce::Image image (juce::Image::ARGB, 1280, 720, false, juce::SoftwareImageType());
        const juce::Image::BitmapData pixels (image, juce::Image::BitmapData::writeOnly);
        for (int y = 0; y < image.getHeight(); ++y)
            for (int x = 0; x < image.getWidth(); ++x)
                pixels.setPixelColour (x, y, FakeCameraCapture::patternColourAt (x, y, image.getWidth(), image.getHeight()));
        return image;
    }

    const std::array<juce::Image, 2> frames { pattern(), pattern() };
    juce::int64 count = 0;
};

struct CameraBench
{
    CameraBench (int width, int height)
    {
        harness.setSize (width, height);
        harness.tick();   // opens the feed
        nextFrame();
        // a large picture comes from the scaling thread, taken by a later tick
        juce::Thread::sleep (100);
        harness.tick();
        image = juce::Image (juce::Image::ARGB, width, height, true, juce::SoftwareImageType());
    }

    ~CameraBench() { BackEndFactory<CameraCapture>::set (nullptr); }

    /** A new frame, taken by the next tick. */
    void nextFrame()
    {
        camera->nextFrame();
        harness.tick();
    }

    const benchsupport::TemporaryHome home;
    const juce::ScopedJuceInitialiser_GUI juce;
    SteppedCamera* camera = nullptr;
    const bool makerSet = [this]
    {
        BackEndFactory<CameraCapture>::set ([this]
        {
            auto made = std::make_unique<SteppedCamera>();
            camera = made.get();
            return made;
        });
        return true;
    }();
    widgettest::WidgetHarness harness { "camera" };
    juce::Image image;
};

// The tick that takes a new frame: the mirror copy of 1280 x 720 pixels.
void BM_TickWithNewFrame (benchmark::State& state)
{
    CameraBench bench (367, 242);
    for (auto _ : state)
        bench.nextFrame();
}

void paint (benchmark::State& state, int width, int height)
{
    CameraBench bench (width, height);
    widgetbench::timePaints (state, bench.harness, bench.image);
}

// A frame as the heartbeat brings it: the tick with a new frame, then the repaint it asks for.
void tickAndPaint (benchmark::State& state, int width, int height)
{
    CameraBench bench (width, height);
    juce::Graphics g (bench.image);
    for (auto _ : state)
    {
        bench.nextFrame();
        bench.harness.paintInto (g);
    }
}

// The first paint at a size with a frame, as a fresh widget's or one after a resize: the covering
// picture made at the size in use on the message thread.
void firstPaint (benchmark::State& state, int width, int height)
{
    CameraBench bench (width, height);
    juce::Graphics g (bench.image);
    for (auto _ : state)
    {
        state.PauseTiming();
        bench.harness.setSize (width - 1, height);
        bench.harness.paintInto (g);
        bench.harness.setSize (width, height);
        state.ResumeTiming();
        bench.harness.paintInto (g);
    }
}

void BM_Paint367x242 (benchmark::State& state) { paint (state, 367, 242); }
void BM_FirstPaint367x242 (benchmark::State& state) { firstPaint (state, 367, 242); }
void BM_FirstPaint1920x1080 (benchmark::State& state) { firstPaint (state, 1920, 1080); }
void BM_Paint1920x1080 (benchmark::State& state) { paint (state, 1920, 1080); }
void BM_TickAndPaint367x242 (benchmark::State& state) { tickAndPaint (state, 367, 242); }
void BM_TickAndPaint1920x1080 (benchmark::State& state) { tickAndPaint (state, 1920, 1080); }
} // namespace

BENCHMARK (BM_TickWithNewFrame)->Unit (benchmark::kMicrosecond);
BENCHMARK (BM_Paint367x242)->Unit (benchmark::kMicrosecond);
BENCHMARK (BM_FirstPaint367x242)->Unit (benchmark::kMicrosecond);
BENCHMARK (BM_FirstPaint1920x1080)->Unit (benchmark::kMicrosecond);
BENCHMARK (BM_Paint1920x1080)->Unit (benchmark::kMicrosecond);
BENCHMARK (BM_TickAndPaint367x242)->Unit (benchmark::kMicrosecond);
BENCHMARK (BM_TickAndPaint1920x1080)->Unit (benchmark::kMicrosecond);
