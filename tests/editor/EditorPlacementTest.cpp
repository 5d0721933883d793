/*
 * Resizes editors made by an EditorHarness and checks their size limits, the pixels of the top bar
 * and which resizes are to be saved. Each test builds its harness for one wrapper type, since
 * plug-in and standalone treat an early resize differently. The drawing test compares a painted
 * image with the current theme's colours, so the look is reset before the editor is made. The
 * saving test reads the layouts' modified and pending flags together with the log.
 */
#include "canvas/kit/look/Theme.h"
#include "tests/canvas/kit/CanvasTestSupport.h"
#include "tests/SavePicture.h"
#include "tests/editor/EditorHarness.h"

#include <gtest/gtest.h>

namespace
{
using testsupport::standalone;
using testsupport::plugin;

// Pixels of the wordmark's box that are close to the primary text colour.
int wordmarkPixels (const juce::Image& image)
{
    // Counts within x 27 to 116 and y 10 to 35. The tolerance of 40 lets slightly blended glyph
    // pixels count too.
    const auto text = theme().textPrimary;
    int count = 0;
    for (int y = 10; y < 36; ++y)
        for (int x = 27; x < 27 + 90; ++x)
            if (canvastest::coloursNear (image.getPixelAt (x, y), text, 40))
                ++count;
    return count;
}
} // namespace

TEST (EditorPlacement, OpensAt1100By740WithinItsSizeLimits)
{
    useNoLayouts();
    EditorHarness harness (plugin);
    auto& editor = *harness.editor;
    EXPECT_EQ (editor.getBounds(), juce::Rectangle<int> (0, 0, 1100, 740));
    EXPECT_TRUE (editor.isResizable());

    auto* limits = editor.getConstrainer();
    ASSERT_NE (limits, nullptr);
    EXPECT_EQ (limits->getMinimumWidth(), 460);
    EXPECT_EQ (limits->getMinimumHeight(), 300);
    EXPECT_EQ (limits->getMaximumWidth(), 100000);
    EXPECT_EQ (limits->getMaximumHeight(), 100000);
}

TEST (EditorPlacement, DrawsTheTopBarAtEveryWidthAndTheWordmarkFrom620)
{
    canvastest::resetLook();
    struct Case { int width; int height; int expectedWidth; int expectedHeight; bool wordmark; };
    // The first row lies below both minimums, so 300x200 must come out as 460x300. Widths 619 and
    // 620 sit on either side of the step at which the wordmark appears.
    const Case cases[] = {
        { 300, 200, 460, 300, false },
        { 460, 740, 460, 740, false },
        { 619, 740, 619, 740, false },
        { 620, 740, 620, 740, true },
        { 1039, 740, 1039, 740, true },
        { 1040, 740, 1040, 740, true },
        { 1100, 740, 1100, 740, true },
    };

    EditorHarness harness (plugin);
    auto& editor = *harness.editor;
    for (const auto& c : cases)
    {
        // As a host or window resizes it: through the editor's size limits.
        editor.setBoundsConstrained ({ 0, 0, c.width, c.height });
        // A wrong size ends the test here, because the sample points below are worked out from the
        // expected width.
        ASSERT_EQ (editor.getWidth(), c.expectedWidth) << "asked " << c.width;
        ASSERT_EQ (editor.getHeight(), c.expectedHeight) << "asked " << c.height;

        const auto image = canvastest::paintComponent (editor);
        const auto w = c.expectedWidth;
        // Samples 5 pixels from the right edge, so the points move with the width: y 10 is in the
        // bar, 45 on its separator and 60 below it.
        EXPECT_EQ (image.getPixelAt (w - 5, 10), theme().barBackground) << "width " << w;
        EXPECT_EQ (image.getPixelAt (w - 5, 60), theme().appBackground) << "width " << w;
        EXPECT_TRUE (canvastest::coloursNear (image.getPixelAt (w - 5, 45), theme().barBackground.overlaidWith (theme().separator), 1))
            << "width " << w;
        // Together with the next check this puts the left edge of the accent mark between x 10 and
        // x 16.
        EXPECT_EQ (image.getPixelAt (16, 23), theme().accent) << "width " << w;
        EXPECT_EQ (image.getPixelAt (10, 23), theme().barBackground) << "width " << w;
        EXPECT_EQ (wordmarkPixels (image) > 20, c.wordmark) << "width " << w << ": " << wordmarkPixels (image) << " pixels";

        if (w == 619 || w == 1100)
            testsupport::savePicture (image.getClippedImage ({ 0, 0, w, 60 }), "editor-top-bar-" + juce::String (w) + ".png");
    }
}

TEST (EditorPlacement, PersistsUserResizesOnlyOnceTheWindowIsSettled)
{
    {
        EditorHarness harness (plugin);
        auto& editor = *harness.editor;
        const LogWatcher log;

        editor.setSize (1000, 700);     // the first size after construction is only recorded
        EXPECT_FALSE (editor.layouts.isLayoutModified());
        EXPECT_FALSE (editor.layouts.isLayoutSavePending());

        editor.setSize (900, 700);
        EXPECT_TRUE (editor.layouts.isLayoutModified());
        EXPECT_TRUE (editor.layouts.isLayoutSavePending());
        EXPECT_EQ (log.count ("Resize NOT persisted"), 0);
    }
    {
        EditorHarness harness (standalone);
        auto& editor = *harness.editor;
        const LogWatcher log;

        editor.setSize (1000, 700);
        editor.setSize (900, 700);
        // JUCE does not call resized() when the size stays the same, so this repeat must add no
        // second log line.
        editor.setSize (900, 700);
        EXPECT_FALSE (editor.layouts.isLayoutModified());
        EXPECT_FALSE (editor.layouts.isLayoutSavePending());
        EXPECT_EQ (log.count ("Resize NOT persisted"), 1);
        // With the count above, this shows that the only refusal logged is the one for 900x700:
        // the first size, 1000x700, is recorded without a line.
        EXPECT_EQ (log.count ("Resize NOT persisted (900x700): settled=0 suppressed=0."), 1) << log.newText();
    }
}
