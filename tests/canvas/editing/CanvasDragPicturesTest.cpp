#include "canvas/kit/look/OndelaLookAndFeel.h"
#include "tests/canvas/editing/CanvasEditingSupport.h"
#include "tests/SavePicture.h"

// A picture for a person to check, in the dark and the light theme: a frame dragged with grid snap
// off between two others, its top meeting the left one's top (a guide) and its gaps to both
// nearly equal (centred, with a mark in each gap), over the edit-mode grid.

namespace
{
using namespace editingtest;

class CanvasDragPictures : public EditingFixture, public ::testing::WithParamInterface<int>
{
protected:
    CanvasDragPictures()
    {
        applyTheme (GetParam(), juce::Colour (0xFFFF5B5B));
        juce::LookAndFeel::setDefaultLookAndFeel (&lookAndFeel);
    }

    ~CanvasDragPictures() override { juce::LookAndFeel::setDefaultLookAndFeel (nullptr); }

    OndelaLookAndFeel lookAndFeel;
};
} // namespace

TEST_P (CanvasDragPictures, ADragWithAGuideAndTwoSpacingMarks)
{
    canvas.setSnapEnabled (false);
    place ("chordName", 0.5f, 2.5f, 2.5f, 2);
    place ("keyBadge", 8, 2.5f, 3, 2);
    place ("spectrum", 1, 5.5f, 6, 2);
    auto& dragged = place ("notePills", 4.6f, 2.8f, 1.5f, 2);

    press (dragged, { 535, 380 });
    dragBy (dragged, { 20, -27 });
    ASSERT_EQ (dragged.getBounds(), juce::Rectangle<int> (475, 250, 150, 200));
    ASSERT_EQ (canvas.getGuides(), (std::vector<GuideLine> { { false, 250, 50, 630 } }));
    ASSERT_EQ (canvas.getSpacingMarks().size(), 2u);

    const auto image = canvastest::paintComponent (canvas, theme().appBackground);
    const auto overBackground = [] (juce::Colour colour) { return theme().appBackground.overlaidWith (colour); };
    EXPECT_TRUE (canvastest::coloursNear (image.getPixelAt (387, 350), overBackground (theme().accent.withAlpha ((juce::uint8) 230)), 2))
        << "the left mark";
    EXPECT_TRUE (canvastest::coloursNear (image.getPixelAt (712, 350), overBackground (theme().accent.withAlpha ((juce::uint8) 230)), 2))
        << "the right mark";
    EXPECT_TRUE (canvastest::coloursNear (image.getPixelAt (400, 250), overBackground (theme().accent.withAlpha (0.5f)), 8))
        << "the guide, a pixel line between two rows";
    EXPECT_TRUE (testsupport::savePicture (image, juce::String ("canvas-drag-guides-") + (GetParam() == 0 ? "dark" : "light") + ".png"));
    release (dragged);
}

INSTANTIATE_TEST_SUITE_P (Themes, CanvasDragPictures, ::testing::Values (0, 1));
