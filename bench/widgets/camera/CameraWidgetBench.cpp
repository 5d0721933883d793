#include "bench/BenchSupport.h"
#include "engine/support/BackEndFactory.h"
#include "tests/capture/camera/FakeCameraCapture.h"
#include "tests/widgets/WidgetHarness.h"
#include "widgets/camera/CameraWidget.h"

#include <benchmark/benchmark.h>

// The camera widget's costs per frame with a new 1280 x 720 frame on every tick, mirrored: the
// tick that takes it (the mirror copy), and the paint of the picture covering the widget at the
// default size and at full screen.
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
    juce::Graphics g (bench.image);
    for (auto _ : state)
        bench.harness.paintInto (g);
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

void BM_Paint367x242 (benchmark::State& state) { paint (state, 367, 242); }
void BM_Paint1920x1080 (benchmark::State& state) { paint (state, 1920, 1080); }
void BM_TickAndPaint367x242 (benchmark::State& state) { tickAndPaint (state, 367, 242); }
void BM_TickAndPaint1920x1080 (benchmark::State& state) { tickAndPaint (state, 1920, 1080); }
} // namespace

BENCHMARK (BM_TickWithNewFrame)->Unit (benchmark::kMicrosecond);
BENCHMARK (BM_Paint367x242)->Unit (benchmark::kMicrosecond);
BENCHMARK (BM_Paint1920x1080)->Unit (benchmark::kMicrosecond);
BENCHMARK (BM_TickAndPaint367x242)->Unit (benchmark::kMicrosecond);
BENCHMARK (BM_TickAndPaint1920x1080)->Unit (benchmark::kMicrosecond);
