#include "capture/camera/CameraFrameConverter.h"
#include "tests/capture/camera/CameraFrameFixtures.h"

#include <benchmark/benchmark.h>
#include <linux/videodev2.h>

// One 1280 x 720 camera frame turned into an opaque ARGB picture on the capture thread, in each
// format a webcam commonly delivers; at 60 frames a second each should take well under 3 ms.
namespace
{
constexpr int width = 1280, height = 720;

// Smooth gradients with fine texture and grain: with grain of 6 levels the JPEG is about as large
// as a webcam's picture of a room, with 12 as one of a busy, dim scene.
juce::Image scene (int grainLevels)
{
    juce::Image image (juce::Image::ARGB, width, height, false, juce::SoftwareImageType());
    juce::Random random (42);
    for (int y = 0; y < height; ++y)
        for (int x = 0; x < width; ++x)
        {
            const auto texture = 40.0 * std::sin (x * 0.07) * std::cos (y * 0.05);
            const auto grain = random.nextInt (2 * grainLevels + 1) - grainLevels;
            const auto level = [&] (double base) { return (juce::uint8) juce::jlimit (0, 255, juce::roundToInt (base + texture) + grain); };
            image.setPixelAt (x, y, juce::Colour (level (255.0 * x / width), level (255.0 * y / height), level (128.0)));
        }
    return image;
}

cameraframes::Bytes frameIn (juce::uint32 fourCC, int grainLevels)
{
    const auto picture = scene (grainLevels);
    if (fourCC == V4L2_PIX_FMT_YUYV)
        return cameraframes::toYuyv (picture);
    if (fourCC == V4L2_PIX_FMT_NV12)
        return cameraframes::toNv12 (picture);
    return cameraframes::withoutHuffmanTables (cameraframes::toJpeg (picture, 85));
}

void convertFrame (benchmark::State& state, juce::uint32 fourCC, int grainLevels)
{
    const auto frame = frameIn (fourCC, grainLevels);
    const CameraFrameConverter converter ({ fourCC, width, height, CameraFrameLayout::leastBytesPerLine (fourCC, width) });
    for (auto _ : state)
    {
        auto picture = converter.convert (frame.data(), frame.size());
        if (picture.isNull())
            state.SkipWithError ("the frame did not convert");
        benchmark::DoNotOptimize (picture);
    }
    state.counters["frame KB"] = (double) frame.size() / 1024.0;
}
} // namespace

BENCHMARK_CAPTURE (convertFrame, YUYV, V4L2_PIX_FMT_YUYV, 6)->Unit (benchmark::kMillisecond);
BENCHMARK_CAPTURE (convertFrame, NV12, V4L2_PIX_FMT_NV12, 6)->Unit (benchmark::kMillisecond);
BENCHMARK_CAPTURE (convertFrame, MJPEG, V4L2_PIX_FMT_MJPEG, 6)->Unit (benchmark::kMillisecond);
BENCHMARK_CAPTURE (convertFrame, MJPEG of a busy scene, V4L2_PIX_FMT_MJPEG, 12)->Unit (benchmark::kMillisecond);
