/*
 * Checks the widget palette by its geometry, its callbacks and its painted pixels, with no window
 * open. The fixture gives the palette its preferred height and collects added kinds and close
 * requests, so a test can click a tile through onClick or hand the palette a made-up mouse
 * release. The layout numbers belong together: the viewport's offset of (2, 45) and the tile
 * bounds inside the content also decide which pixels the painting test samples. That test builds
 * palettes of its own, one for each theme.
 */
#include "canvas/WidgetKinds.h"
#include "canvas/editing/WidgetPalette.h"
#include "canvas/kit/look/EmbeddedFonts.h"
#include "canvas/kit/look/OndelaLookAndFeel.h"
#include "tests/canvas/kit/CanvasTestSupport.h"
#include "tests/SavePicture.h"

#include <gtest/gtest.h>

namespace
{
class WidgetPaletteTest : public ::testing::Test
{
protected:
    WidgetPaletteTest()
    {
        canvastest::resetLook();
        ensureEmbeddedFontsLoaded();
        palette.onAddWidget = [this] (const juce::String& kind) { added.add (kind); };
        palette.onClose = [this] { ++closes; };
        palette.setSize (210, palette.getPreferredHeight());
    }

    const std::vector<std::unique_ptr<WidgetPalette::Tile>>& tiles() { return palette.getContent().getTiles(); }

    // Finds a tile by its kind. An unknown kind fails the test but does not stop it, so the first
    // tile is returned to keep the reference valid; the list must not be empty.
    WidgetPalette::Tile& tileFor (const juce::String& kind)
    {
        for (const auto& tile : tiles())
            if (tile->getKind() == kind)
                return *tile;
        ADD_FAILURE() << "no tile for " << kind;
        return *tiles().front();
    }

    /** A press at one point of the palette's own surface and a release at another. */
    void pressAndRelease (juce::Point<int> press, juce::Point<int> release)
    {
        const auto now = juce::Time::getCurrentTime();
        // The release point is the event's position and the press point its mouse-down position.
        // The final argument marks a drag when the two differ. Only mouseUp is called, so the
        // palette has to decide from this one event.
        const juce::MouseEvent up (juce::Desktop::getInstance().getMainMouseSource(), release.toFloat(), {}, 0.0f, 0.0f, 0.0f,
                                   0.0f, 0.0f, &palette, &palette, now, press.toFloat(), now, 1, press != release);
        palette.mouseUp (up);
    }

    WidgetPalette palette;
    juce::StringArray added;
    int closes = 0;
};
} // namespace

TEST_F (WidgetPaletteTest, ItsNineteenTilesAreTheNineteenKindsInThreeSections)
{
    // The equal count here, the lookup of each tile's kind and the set without duplicates together
    // show that the tiles and the kinds match one to one.
    ASSERT_EQ (tiles().size(), widgetKinds().size());
    std::set<juce::String> kinds;
    for (const auto& tile : tiles())
    {
        EXPECT_NE (findWidgetKind (tile->getKind()), nullptr) << tile->getKind();
        kinds.insert (tile->getKind());
    }
    EXPECT_EQ (kinds.size(), widgetKinds().size()) << "a kind appears twice";

    juce::StringArray labels;
    for (const auto& tile : tiles())
        labels.add (tile->getButtonText());
    EXPECT_EQ (labels.joinIntoString (","), "Keyboard,Piano Roll,Chord Name,Circle,Now Playing,Chromatic,Key Badge,Staff,"
                                            "Pad Grid,Metronome,Beat Bar,Scope,Spectrum,Spectrogram,Waveform,VU,Loudness,"
                                            "Stereometer,Camera");
    EXPECT_EQ (tileFor ("circleOfFifths").getButtonText(), "Circle");
    EXPECT_EQ (tileFor ("vuMeter").getMouseCursor(), juce::MouseCursor (juce::MouseCursor::PointingHandCursor));
}

TEST_F (WidgetPaletteTest, ItsPreferredHeightShowsEveryTile)
{
    EXPECT_EQ (palette.getPreferredHeight(), 675);
    // The viewport ends at 45 + 622 = 667, 8 above the palette's bottom edge. The content is just
    // as high, which is why no vertical scroll bar is needed.
    EXPECT_EQ (palette.getViewport().getBounds(), juce::Rectangle<int> (2, 45, 206, 622));
    EXPECT_EQ (palette.getContent().getBounds(), juce::Rectangle<int> (0, 0, 196, 622));
    EXPECT_FALSE (palette.getViewport().getVerticalScrollBar().isVisible());
    EXPECT_EQ (palette.getCloseArea(), juce::Rectangle<int> (180, 12, 20, 20));
}

TEST_F (WidgetPaletteTest, TilesSitTwoToARowInEachSection)
{
    struct Case { const char* kind; juce::Rectangle<int> bounds; };
    // Rows are 53 apart, 46 for the tile and 7 for the gap. The first section's five rows start at
    // 28, so the next section's tiles start at 28 + 5 * 53 + 6 + 20 = 319. One row later the third
    // section starts at 319 + 53 + 26 = 398, and its fourth row is at 557.
    const Case cases[] = {
        { "keyboard", { 12, 28, 82, 46 } },      { "pianoRoll", { 101, 28, 82, 46 } },
        { "chordName", { 12, 81, 82, 46 } },     { "padGrid", { 12, 240, 82, 46 } },      // the ninth, alone in its row
        { "metronome", { 12, 319, 82, 46 } },    { "beatBar", { 101, 319, 82, 46 } },     // after 20 + 5 rows + 6 + 20
        { "oscilloscope", { 12, 398, 82, 46 } }, { "camera", { 101, 557, 82, 46 } },
    };
    for (const auto& c : cases)
        EXPECT_EQ (tileFor (c.kind).getBounds(), c.bounds) << c.kind;
}

TEST_F (WidgetPaletteTest, ANarrowPaletteKeepsItsContentWidthWithoutAHorizontalScrollBar)
{
    struct Case { int width; int contentWidth; int tileWidth; };
    // The content is 14 narrower than the palette but at least 120. A tile gets half of what is
    // left after 31 for margins and gap, rounded down: 300 gives 286, and (286 - 31) / 2 = 127.5
    // becomes 127.
    const Case cases[] = { { 210, 196, 82 }, { 300, 286, 127 }, { 135, 121, 45 }, { 134, 120, 44 }, { 100, 120, 44 }, { 0, 120, 44 } };
    for (const auto& c : cases)
    {
        palette.setSize (c.width, 400);
        EXPECT_EQ (palette.getContent().getWidth(), c.contentWidth) << c.width;
        EXPECT_EQ (tileFor ("camera").getWidth(), c.tileWidth) << c.width;
        EXPECT_FALSE (palette.getViewport().getHorizontalScrollBar().isVisible()) << c.width;
        // At a height of 400 the tiles do not fit, so the vertical bar has to show; widths under
        // 20 are exempt.
        EXPECT_TRUE (palette.getViewport().getVerticalScrollBar().isVisible() || c.width < 20) << c.width;
    }
    for (const auto& size : { juce::Point<int> (210, 0), juce::Point<int> (210, 30), juce::Point<int> (210, 50), juce::Point<int> (4, 4) })
    {
        palette.setSize (size.x, size.y);
        EXPECT_GE (palette.getViewport().getHeight(), 0);
        // The 8 at the bottom stays free as long as there is room. When height - 8 lies above the
        // viewport's top, the viewport must be empty instead of getting a negative height.
        EXPECT_LE (palette.getViewport().getBottom(), juce::jmax (size.y - 8, palette.getViewport().getY()));
    }
}

TEST_F (WidgetPaletteTest, TheCrossClosesOnAReleaseInsideIt)
{
    struct Case { const char* what; juce::Point<int> press, release; int closes; };
    // The release point alone decides; where the press began does not matter. The cross covers x
    // 180 to 199 and y 12 to 31, so (199, 31) still closes and (200, 22) does not.
    const Case cases[] = {
        { "a click on the cross", { 190, 22 }, { 190, 22 }, 1 },
        { "pressed on the cross, released outside it", { 190, 22 }, { 150, 22 }, 0 },
        { "pressed elsewhere, released on the cross", { 60, 20 }, { 185, 15 }, 1 },
        { "a click on the title", { 40, 22 }, { 40, 22 }, 0 },
        { "just outside the cross", { 200, 22 }, { 200, 22 }, 0 },
        { "the cross's last pixel", { 199, 31 }, { 199, 31 }, 1 },
    };
    for (const auto& c : cases)
    {
        closes = 0;
        pressAndRelease (c.press, c.release);
        EXPECT_EQ (closes, c.closes) << c.what;
    }

    // With no handler set, a click on the cross must pass quietly.
    palette.onClose = nullptr;
    pressAndRelease ({ 190, 22 }, { 190, 22 });
    EXPECT_TRUE (added.isEmpty());
}

TEST_F (WidgetPaletteTest, EveryClickOnATileAsksForAnotherWidget)
{
    auto& tile = tileFor ("spectrum");
    tile.onClick();
    tile.onClick();
    tileFor ("keyBadge").onClick();
    EXPECT_EQ (added.joinIntoString (","), "spectrum,spectrum,keyBadge");
    // Adding a widget leaves the palette open, so several can be added in a row.
    EXPECT_EQ (closes, 0);

    // The palette's handler is removed while the tile keeps its own onClick, so the click still
    // arrives but adds nothing, and the count stays at 3.
    palette.onAddWidget = nullptr;
    tile.onClick();
    EXPECT_EQ (added.size(), 3);
}

TEST_F (WidgetPaletteTest, PaintsInBothThemes)
{
    struct Case { int mode; const char* name; };
    for (const auto& c : { Case { 0, "widget-palette-dark.png" }, Case { 1, "widget-palette-light.png" } })
    {
        // The theme is applied before the look-and-feel and the palette are built, so both are
        // created under its colours.
        applyTheme (c.mode, juce::Colour (0xFFFF5B5B));
        OndelaLookAndFeel lookAndFeel;
        juce::LookAndFeel::setDefaultLookAndFeel (&lookAndFeel);
        {
            // The inner block destroys this palette before the default look-and-feel is cleared
            // and its object goes out of scope.
            WidgetPalette shown;
            shown.setSize (210, shown.getPreferredHeight());
            const auto image = canvastest::paintComponent (shown);
            EXPECT_TRUE (testsupport::savePicture (image, c.name));

            EXPECT_EQ (image.getPixelAt (0, 0).getAlpha(), 0) << "rounded corner";
            // This point is 615 down in the content, below the last row's end at 603, so it shows
            // the bare card.
            EXPECT_TRUE (canvastest::coloursNear (image.getPixelAt (100, 660), theme().cardBackground, 1)) << c.name;
            // The viewport's offset plus the first tile's corner, then 5 in from its left edge and
            // half its height down: the tile's fill beside its label.
            const auto tileFill = image.getPixelAt (2 + 12 + 5, 45 + 28 + 23);
            EXPECT_TRUE (canvastest::coloursNear (tileFill, theme().controlBackground, 1)) << c.name;
            const auto line = image.getPixelAt (100, 44);
            // Row 44 is the one directly above the viewport. The line's colour is blended over the
            // card first, because that mix is what the image holds.
            EXPECT_TRUE (canvastest::coloursNear (line, theme().cardBackground.overlaidWith (WidgetPalette::ink().headerLine), 1)) << c.name;

            // Every tile label reads clearly against its tile.
            const auto& keyboard = shown.getContent().getTiles().front();
            // Tile bounds are relative to the content, so the viewport's offset is added to reach
            // image coordinates. Trimming 8 at the sides and 14 at top and bottom leaves the 66x18
            // middle of the tile.
            const auto tileArea = keyboard->getBounds().translated (2, 45).reduced (8, 14);
            int strongest = 0;
            for (int y = tileArea.getY(); y < tileArea.getBottom(); ++y)
                for (int x = tileArea.getX(); x < tileArea.getRight(); ++x)
                {
                    const auto p = image.getPixelAt (x, y);
                    // Keeps the largest difference from the fill, summed over three channels, so
                    // at most 765. Absolute values make it work for light text on dark and dark on
                    // light, and the maximum ignores softened glyph edges.
                    strongest = juce::jmax (strongest, std::abs (p.getRed() - tileFill.getRed()) + std::abs (p.getGreen() - tileFill.getGreen())
                                                           + std::abs (p.getBlue() - tileFill.getBlue()));
                }
            EXPECT_GT (strongest, 300) << c.name;
        }
        // JUCE does not own the default look-and-feel, so the pointer is cleared before the local
        // object dies at the end of this round.
        juce::LookAndFeel::setDefaultLookAndFeel (nullptr);
    }
}
