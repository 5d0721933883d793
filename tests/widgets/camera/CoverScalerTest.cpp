#include "tests/widgets/WidgetTestSupport.h"
#include "tests/widgets/camera/CameraRig.h"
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
        juce::Image inPass (juce::Image::ARGB, c.width, c.height, true, juce::SoftwareImageType());
        juce::Image ofMirror (juce::Image::ARGB, c.width, c.height, true, juce::SoftwareImageType());
        CoverScaler scaler;
        scaler.scale (source, inPass, transform, true);
        scaler.scale (mirrored (source), ofMirror, transform, false);
        EXPECT_EQ (widgettest::differingPixels (inPass, ofMirror, inPass.getBounds()), 0)
            << c.sourceWidth << " x " << c.sourceHeight << " into " << c.width << " x " << c.height;
    }
}

TEST (CoverScaler, APaintedFrameIsTheCoveringPictureCopiedPixelForPixel)
{
    // Between the rounded corners the widget copies the scaled picture's rows straight to the
    // target: every pixel there is the scaler's own, opaque, at the default size and full screen.
    struct Case
    {
        int width, height;
    };
    for (const auto c : { Case { 367, 242 }, Case { 1920, 1080 }, Case { 301, 517 } })
    {
        CameraRig rig ({}, c.width, c.height);
        rig.open();
        rig.stallFeed();
        rig.tick();   // the last frame published

        const auto frame = rig.widget().getCapture()->latestFrame();
        juce::Image expected (juce::Image::ARGB, c.width, c.height, false, juce::SoftwareImageType());
        CoverScaler().scale (frame, expected, CameraWidget::coverTransform (frame.getBounds(), (float) c.width, (float) c.height),
                             rig.widget().getMirror());

        // a large picture comes from the scaling thread, which a later tick collects
        const auto inside = juce::Rectangle<int> (c.width, c.height).reduced (0, 40);
        auto painted = rig.h().paint();
        for (int attempt = 0; attempt < 200 && widgettest::differingPixels (painted, expected, inside) != 0; ++attempt)
        {
            juce::Thread::sleep (10);
            rig.tick();
            painted = rig.h().paint();
        }
        EXPECT_EQ (widgettest::differingPixels (painted, expected, inside), 0) << c.width << " x " << c.height;
    }
}
