#include "tests/widgets/camera/CameraPictureChecks.h"
#include "tests/widgets/camera/CameraRig.h"

// What the camera widget paints: the picture covering its rounded outline, mirrored or not, or a
// text where there is no picture.
using namespace widgettest;

namespace
{
bool isOpaque (juce::Colour colour)
{
    return colour.getAlpha() == 255;
}
} // namespace

// Covering: the picture fills the widget and overflows on one axis, centred.
TEST (CameraPictures, ThePictureIsScaledToCoverAndCentred)
{
    struct Case
    {
        int imageWidth, imageHeight;
        float width, height, scale, x, y;
    };
    const Case cases[] {
        { 1280, 720, 400.0f, 400.0f, 0.5556f, -155.56f, 0.0f },
        { 1280, 720, 1920.0f, 1080.0f, 1.5f, 0.0f, 0.0f },
        { 1280, 720, 367.0f, 242.0f, 0.3361f, -31.6f, 0.0f },
        { 640, 480, 800.0f, 100.0f, 1.25f, 0.0f, -250.0f },
        { 720, 1280, 400.0f, 400.0f, 0.5556f, 0.0f, -155.56f },
    };
    for (const auto& c : cases)
    {
        const auto transform = CameraWidget::coverTransform ({ c.imageWidth, c.imageHeight }, c.width, c.height);
        const auto where = ::testing::Message() << c.imageWidth << " x " << c.imageHeight << " in " << c.width << " x " << c.height;
        EXPECT_NEAR (transform.mat00, c.scale, 1.0e-4f) << where;
        EXPECT_NEAR (transform.mat11, c.scale, 1.0e-4f) << where;
        EXPECT_NEAR (transform.mat02, c.x, 0.05f) << where;
        EXPECT_NEAR (transform.mat12, c.y, 0.05f) << where;
    }
}

TEST (CameraPictures, TheTestPatternShowsMirroredAndCroppedAtTheSides)
{
    CameraRig rig;
    rig.widget().setCorner (0.0f);
    const auto starting = rig.h().paint();
    rig.open();

    // 1280 x 720 in 400 x 400 shows columns 280 to 999; the bottom quarter is the grey ramp
    const auto bar = [] (int frameColumn) { return FakeCameraCapture::patternColourAt (frameColumn, 0, 1280, 720); };
    struct Probe
    {
        bool mirror;
        int x;
        int frameColumn;
    };
    for (const auto probe : { Probe { true, 3, 994 }, Probe { true, 396, 286 }, Probe { false, 3, 286 }, Probe { false, 396, 994 } })
    {
        rig.widget().setMirror (probe.mirror);
        const auto image = rig.h().paint();
        const auto painted = image.getPixelAt (probe.x, 150);
        EXPECT_TRUE (isNear (painted, bar (probe.frameColumn))) << "mirror " << probe.mirror << " at " << probe.x << ": " << painted.toDisplayString (true);

        const auto rampLeft = image.getPixelAt (3, 350).getBrightness(), rampRight = image.getPixelAt (396, 350).getBrightness();
        EXPECT_EQ (rampLeft > rampRight, probe.mirror) << "the ramp runs from black on the frame's left";
    }

    EXPECT_GT (differingPixels (starting, rig.h().paint(), starting.getBounds()), 150000) << "the picture shows";
}

// The picture is scaled once for the widget's size: a resize scales it again to cover the new size.
TEST (CameraPictures, AResizedWidgetIsCoveredAtItsNewSize)
{
    CameraRig rig;
    rig.widget().setCorner (0.0f);
    rig.open();
    rig.h().paint();

    // 1280 x 720 in 800 x 200 shows every column; mirrored, the frame's right edge is on the left
    rig.h().setSize (800, 200);
    const auto image = rig.h().paint();
    const auto bar = [] (int frameColumn) { return FakeCameraCapture::patternColourAt (frameColumn, 0, 1280, 720); };
    for (const auto& [x, frameColumn] : { std::pair { 3, 1274 }, { 400, 640 }, { 796, 5 } })
    {
        const auto painted = image.getPixelAt (x, 100);
        EXPECT_TRUE (isNear (painted, bar (frameColumn))) << x << ": " << painted.toDisplayString (true);
    }
    EXPECT_EQ (countPixels (image, image.getBounds(), [] (juce::Colour c) { return c.getAlpha() < 255; }), 0) << "covered to the edges";
}

// A large picture is scaled on the widget's scaling thread: the frame shows once a tick has taken
// it, and a picture of the frame before stands in at a paint before that.
TEST (CameraPictures, ALargePictureComesFromTheScalingThreadAndThenCovers)
{
    CameraRig rig ({}, 1280, 720);
    rig.widget().setCorner (0.0f);
    rig.open();

    const auto bar = [] (int frameColumn) { return FakeCameraCapture::patternColourAt (frameColumn, 0, 1280, 720); };
    const auto shows = [&] (const juce::Image& image)
    {
        return isNear (image.getPixelAt (3, 150), bar (1276)) && isNear (image.getPixelAt (1276, 150), bar (3));
    };
    auto image = rig.h().paint();
    for (int attempt = 0; attempt < 200 && ! shows (image); ++attempt)
    {
        juce::Thread::sleep (10);
        rig.tick();
        image = rig.h().paint();
    }
    EXPECT_TRUE (shows (image)) << "mirrored, at one pixel of the frame per pixel of the widget";
    EXPECT_EQ (countPixels (image, image.getBounds(), [] (juce::Colour c) { return c.getAlpha() < 255; }), 0) << "covered to the edges";
}

TEST (CameraPictures, CornersZeroAreSquareAndOneOnASquareWidgetIsACircle)
{
    CameraRig rig ({}, 200, 200);
    rig.open();

    rig.widget().setCorner (0.0f);
    auto image = rig.h().paint();
    for (const auto corner : { juce::Point<int> (0, 0), { 199, 0 }, { 0, 199 }, { 199, 199 } })
        EXPECT_TRUE (isOpaque (image.getPixelAt (corner.x, corner.y))) << corner.toString();

    rig.widget().setCorner (1.0f);
    image = rig.h().paint();
    const auto covered = countPixels (image, image.getBounds(), [] (juce::Colour c) { return c.getAlpha() > 127; });
    EXPECT_NEAR (covered, juce::MathConstants<double>::pi * 100.0 * 100.0, 300.0);
    for (const auto outside : { juce::Point<int> (0, 0), { 14, 14 }, { 185, 185 }, { 199, 0 } })
        EXPECT_EQ (image.getPixelAt (outside.x, outside.y).getAlpha(), 0) << outside.toString();
    for (const auto inside : { juce::Point<int> (100, 1), { 1, 100 }, { 100, 100 }, { 30, 30 } })
        EXPECT_TRUE (isOpaque (image.getPixelAt (inside.x, inside.y))) << inside.toString();

    // beyond 1 the radius stays half the shorter side; below 0 the corners stay square
    rig.widget().setCorner (3.0f);
    EXPECT_EQ (differingPixels (image, rig.h().paint(), image.getBounds()), 0);
    EXPECT_FLOAT_EQ (CameraWidget::cornerRadius (400.0f, 200.0f, 3.0f), 100.0f);
    EXPECT_FLOAT_EQ (CameraWidget::cornerRadius (400.0f, 200.0f, -1.0f), 0.0f);
    EXPECT_FLOAT_EQ (CameraWidget::cornerRadius (400.0f, 400.0f, 0.05f), 10.0f);
}

TEST (CameraPictures, MirroredTestPatternAndUnavailableCamera)
{
    savePicturesInBothThemes ("camera-mirrored-pattern", [] (bool light)
    {
        CameraRig rig ({ .light = light }, 367, 242);
        rig.widget().setCorner (0.3f);
        rig.open();
        return paintOnCanvas (rig.h());
    });

    savePicturesInBothThemes ("camera-unavailable", [] (bool light)
    {
        WidgetHarness h ("camera", { .light = light });
        h.setSize (367, 242);
        const auto image = paintOnCanvas (h);
        EXPECT_GT (countPixels (image, image.getBounds().reduced (20), [] (juce::Colour c) { return c != theme().plotBackground; }), 100)
            << "the text shows";
        return image;
    });
}
