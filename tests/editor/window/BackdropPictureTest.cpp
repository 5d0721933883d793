/*
 * These tests draw a small two-coloured picture and read single pixels back to see where it landed
 * and how dark it is. A path goes into the draw call, the file is decoded once, and a render for
 * the current area, fit, dim and pixel scale is kept and reused. The caching is observed through
 * the address of the rendered pixels and by changing the file behind an unchanged path. The last
 * test sets the picture on the processor and checks it in a fully painted editor.
 */
#include "editor/window/BackdropPicture.h"
#include "engine/support/Log.h"
#include "tests/canvas/kit/CanvasTestSupport.h"
#include "tests/SavePicture.h"
#include "tests/editor/EditorHarness.h"

#include <gtest/gtest.h>

// The backdrop picture on a test-made PNG of 40 x 20 px, red on its left half and blue on its right.

namespace
{
// The third colour is fully transparent, the value a pixel keeps when nothing is drawn on it.
const juce::Colour red (0xFFFF0000), blue (0xFF0000FF), none (0x00000000);

// Writes over a picture of the same name, so a test can change the content behind a path. The
// stream is closed when the function returns, before a caller can read the file.
juce::File writePicture (const juce::String& name, juce::Colour left, juce::Colour right)
{
    juce::Image picture (juce::Image::ARGB, 40, 20, true);
    picture.clear ({ 0, 0, 20, 20 }, left);
    picture.clear ({ 20, 0, 20, 20 }, right);
    const auto file = juce::File::getSpecialLocation (juce::File::userHomeDirectory).getChildFile (name);
    file.deleteFile();
    juce::FileOutputStream out (file);
    juce::PNGImageFormat().writeImageToStream (picture, out);
    return file;
}

/** The picture drawn over a 100 x 100 area of a transparent image, at a pixel scale. */
juce::Image drawn (BackdropPicture& backdrop, const juce::String& path, int fit, float dim = 0.0f, float scale = 1.0f)
{
    // The image grows with the scale while the area stays 100 x 100 in logical units: at scale 2
    // it has 200 x 200 pixels.
    auto image = canvastest::blankImage (juce::roundToInt (100 * scale), juce::roundToInt (100 * scale));
    juce::Graphics g (image);
    g.addTransform (juce::AffineTransform::scale (scale));
    backdrop.draw (g, { 0, 0, 100, 100 }, path, fit, dim);
    return image;
}

struct Probe
{
    int x, y;
    juce::Colour expected;
};
} // namespace

TEST (BackdropPicture, EachFitPlacesThePictureOnTheArea)
{
    const auto path = writePicture ("backdrop.png", red, blue).getFullPathName();
    struct Case { const char* what; int fit; std::vector<Probe> probes; };
    // Filling needs a factor of 5, so 50 px are cut off on each side and the colours meet at x =
    // 50. Fitting uses 2.5 and covers rows 25 to 75, which leaves rows 10 and 89 empty. Stretching
    // uses 2.5 across and 5 down, so the colours meet at x = 50 again. For the tiles, 70, 90 falls
    // on 30, 10 within a tile, the blue half.
    const Case cases[] = {
        // scaled to 200 x 100 and centred: the middle half of it shows
        { "fill", BackdropPicture::fill, { { 5, 5, red }, { 40, 95, red }, { 60, 5, blue }, { 95, 95, blue } } },
        // scaled to 100 x 50 and centred: nothing above and below it
        { "fit", BackdropPicture::fit, { { 50, 10, none }, { 50, 89, none }, { 10, 50, red }, { 90, 50, blue } } },
        { "stretch", BackdropPicture::stretch, { { 5, 5, red }, { 40, 95, red }, { 60, 5, blue }, { 95, 95, blue } } },
        // 40 x 20 tiles from the top left
        { "tile", BackdropPicture::tile, { { 10, 10, red }, { 30, 10, blue }, { 50, 30, red }, { 70, 90, blue } } },
    };
    for (const auto& c : cases)
    {
        BackdropPicture backdrop;
        const auto image = drawn (backdrop, path, c.fit);
        for (const auto& probe : c.probes)
            EXPECT_EQ (image.getPixelAt (probe.x, probe.y), probe.expected)
                << c.what << " at " << probe.x << ", " << probe.y << ": " << image.getPixelAt (probe.x, probe.y).toDisplayString (true);
    }
}

TEST (BackdropPicture, DimDarkensOnlyWhatThePictureCovers)
{
    const auto path = writePicture ("backdrop.png", red, blue).getFullPathName();
    struct Case { float dim; juce::uint8 red; };
    // The dim is the share of black over the picture: 0.5 leaves about 127 of 255. Values above 1
    // act like 1, so 3.0 gives plain black.
    for (const auto c : { Case { 0.0f, 255 }, Case { 0.5f, 127 }, Case { 1.0f, 0 }, Case { 3.0f, 0 } })
    {
        BackdropPicture backdrop;
        // This fit leaves bare bands above and below the picture, so one image shows both a dimmed
        // pixel and one that must stay transparent.
        const auto image = drawn (backdrop, path, BackdropPicture::fit, c.dim);
        EXPECT_TRUE (canvastest::coloursNear (image.getPixelAt (10, 50), juce::Colour (c.red, 0, 0), 1)) << c.dim;
        EXPECT_EQ (image.getPixelAt (50, 10), none) << c.dim << ": outside the picture";
    }
}

TEST (BackdropPicture, DecodesOnlyForANewPathAndRendersOnlyForAChange)
{
    const auto file = writePicture ("backdrop.png", red, blue);
    const auto path = file.getFullPathName();
    BackdropPicture backdrop;
    drawn (backdrop, path, BackdropPicture::stretch);
    // The address of the pixels stands for the render itself: the same address means that it was
    // reused.
    const auto* first = backdrop.getRendered().getPixelData();
    drawn (backdrop, path, BackdropPicture::stretch);
    EXPECT_EQ (backdrop.getRendered().getPixelData(), first) << "the same render again";

    // The file changes under the same path: the decoded picture stays.
    writePicture ("backdrop.png", blue, blue);
    // The file is all blue by now, so red here can come only from the picture decoded earlier.
    EXPECT_EQ (drawn (backdrop, path, BackdropPicture::fit).getPixelAt (10, 50), red);
    EXPECT_NE (backdrop.getRendered().getPixelData(), first) << "another fit renders again";

    struct Change { const char* what; int fit; float dim; float scale; };
    // Each entry differs from the draw before it in one value: first the dim goes from 0 to 0.25,
    // then the scale from 1 to 2 at the same dim.
    for (const auto c : { Change { "dim", BackdropPicture::fit, 0.25f, 1.0f }, Change { "pixel scale", BackdropPicture::fit, 0.25f, 2.0f } })
    {
        const auto* before = backdrop.getRendered().getPixelData();
        drawn (backdrop, path, c.fit, c.dim, c.scale);
        EXPECT_NE (backdrop.getRendered().getPixelData(), before) << c.what;
    }
    EXPECT_EQ (backdrop.getRendered().getWidth(), 200) << "rendered in physical pixels";

    // Another area renders again; another path decodes again.
    {
        const auto* before = backdrop.getRendered().getPixelData();
        auto image = canvastest::blankImage (100, 100);
        juce::Graphics g (image);
        backdrop.draw (g, { 0, 0, 100, 90 }, path, BackdropPicture::fit, 0.25f);
        EXPECT_NE (backdrop.getRendered().getPixelData(), before);
    }
    // Blue at a point where the first picture is red shows that the new path was really decoded.
    const auto other = writePicture ("other.png", blue, blue).getFullPathName();
    EXPECT_EQ (drawn (backdrop, other, BackdropPicture::stretch).getPixelAt (10, 10), blue);

    // No path drops everything.
    drawn (backdrop, {}, BackdropPicture::stretch);
    EXPECT_FALSE (backdrop.getRendered().isValid());
}

TEST (BackdropPicture, AFileThatCannotBeReadDrawsNothingAndIsLoggedOnce)
{
    const auto notAPicture = juce::File::getSpecialLocation (juce::File::userHomeDirectory).getChildFile ("notes.png");
    notAPicture.replaceWithText ("not a picture");
    ensureLogging();
    // A missing file, a file that exists but holds no image, and a path that is not absolute all
    // have to end the same way.
    for (const juce::String& path : { juce::String ("/no/such/picture.png"), notAPicture.getFullPathName(), juce::String ("relative.png") })
    {
        const LogWatcher log;
        BackdropPicture backdrop;
        // The second draw is the point of the test: the failure has to be remembered, or each
        // repaint would add another line to the log.
        for (int i = 0; i < 2; ++i)
        {
            const auto image = drawn (backdrop, path, BackdropPicture::stretch);
            EXPECT_EQ (image.getPixelAt (50, 50), none) << path;
        }
        EXPECT_EQ (log.count ("Backdrop picture could not be read: " + path), 1) << path;
    }
}

//==============================================================================
TEST (BackdropPicture, TheEditorDrawsItOverTheBackdropColourUnderTheCanvas)
{
    const auto path = writePicture ("backdrop.png", red, blue).getFullPathName();
    for (const auto mode : { 0, 1 })
    {
        ThemedEditor themed (mode);
        auto& editor = themed.editor;
        editor.stopTimer();
        auto& processor = *themed.processor;
        // The picture is set on the processor alone, with no call to the editor, which has to pick
        // up the values when it paints.
        processor.canvasBgImage = path;
        processor.canvasBgFit = BackdropPicture::fit;
        processor.canvasBgDim = 0.3f;

        const auto image = canvastest::paintComponent (editor);
        testsupport::savePicture (image, "editor-backdrop-picture-" + themeName (mode) + ".png");
        // Row 1 of the built-in arrangement is bare at both ends.
        const auto canvasArea = editor.getCanvas()->getBounds();
        const auto y = canvasArea.getY() + 120;
        // A dim of 0.3 is 76.5 of 255, rounded to 77, so a full channel of 255 comes out as 178.
        const auto dimmed = [] (juce::Colour c) { return c.interpolatedWith (juce::Colours::black, 77.0f / 255.0f); };
        // The two points lie 20 px inside the left and right edges of the canvas, one on each
        // colour of the picture.
        EXPECT_TRUE (canvastest::coloursNear (image.getPixelAt (canvasArea.getX() + 20, y), dimmed (red), 2)) << mode;
        EXPECT_TRUE (canvastest::coloursNear (image.getPixelAt (canvasArea.getRight() - 20, y), dimmed (blue), 2)) << mode;
        EXPECT_EQ (image.getPixelAt (5, 23) == theme().barBackground, true) << "the top bar stays above it";
    }
}
