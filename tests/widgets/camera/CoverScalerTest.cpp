#include "tests/widgets/WidgetTestSupport.h"
#include "widgets/camera/CameraWidget.h"
#include "widgets/camera/CoverScaler.h"

#include <gtest/gtest.h>

// The scaler's mirror: reading each source row right to left while scaling gives exactly what
// scaling the mirror image of the source gives.
namespace
{
juce::Image pattern (int width, int height)
{
    juce::Image image (juce::Image::ARGB, width, height, false, juce::SoftwareImageType());
    for (int y = 0; y < height; ++y)
        for (int x = 0; x < width; ++x)
            image.setPixelAt (x, y, juce::Colour ((juce::uint8) (x * 7 + y), (juce::uint8) (x * 3 ^ y * 5), (juce::uint8) (x + y * 11)));
    return image;
}

juce::Image mirrored (const juce::Image& source)
{
    auto image = source.createCopy();
    for (int y = 0; y < source.getHeight(); ++y)
        for (int x = 0; x < source.getWidth(); ++x)
            image.setPixelAt (x, y, source.getPixelAt (source.getWidth() - 1 - x, y));
    return image;
}
} // namespace

TEST (CoverScaler, MirroringInThePassEqualsScalingTheMirrorImage)
{
    struct Case
    {
        int sourceWidth, sourceHeight, width, height;
    };
    const Case cases[] { { 64, 36, 200, 100 }, { 64, 36, 30, 30 }, { 37, 53, 120, 41 }, { 128, 72, 128, 72 }, { 16, 9, 7, 300 } };
    for (const auto& c : cases)
    {
        const auto source = pattern (c.sourceWidth, c.sourceHeight);
        const auto transform = CameraWidget::coverTransform (source.getBounds(), (float) c.width, (float) c.height);
        juce::Image inPass (juce::Image::RGB, c.width, c.height, true, juce::SoftwareImageType());
        juce::Image ofMirror (juce::Image::RGB, c.width, c.height, true, juce::SoftwareImageType());
        CoverScaler scaler;
        scaler.scale (source, inPass, transform, true);
        scaler.scale (mirrored (source), ofMirror, transform, false);
        EXPECT_EQ (widgettest::differingPixels (inPass, ofMirror, inPass.getBounds()), 0)
            << c.sourceWidth << " x " << c.sourceHeight << " into " << c.width << " x " << c.height;
    }
}
