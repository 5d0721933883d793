/*
 * Checks the transport bar's sizes, time text, clicks and painting against a MidiFilePlayer. The
 * bar is built on a player and reads its state from there, so a test sets the player's fields and
 * looks at the bar, or clicks the bar and looks at the player. Most tests work on a bar without a
 * window; the repaint test puts one on a desktop host and runs the message loop, since it is about
 * paints the bar requests by itself.
 */
#include "editor/bars/TransportBar.h"
#include "instruments/player/MidiFilePlayer.h"
#include "tests/AwaitMessages.h"
#include "tests/canvas/kit/DesktopHost.h"
#include "tests/canvas/kit/controls/ControlTestSupport.h"
#include "tests/instruments/player/LoadedFiles.h"
#include "tests/SavePicture.h"

#include <gtest/gtest.h>

namespace
{
class TransportBarTest : public ::testing::Test
{
protected:
    void SetUp() override { controltest::useTheme (0); }

    // Sets just the two fields that make the player count as loaded, without reading a file. Tests
    // that need a real load use testsupport::loadNoteRun.
    void loadFile (double lengthSeconds = 95.0)
    {
        player.lengthSeconds = lengthSeconds;
        player.fileLoaded = true;
    }

    juce::Point<int> centreOf (juce::Rectangle<int> area) const { return area.getCentre(); }

    MidiFilePlayer player;
};
} // namespace

TEST_F (TransportBarTest, MetricsFollowTheHeightUnlessTheTextSizeIsFixed)
{
    struct Row { int height; float fixedSize; int pad, inner; float fontSize; int loopPad, gap, playSize; };
    // Height 60 has a padding of 7, leaving 60 - 14 = 46. The ends are limited: 10 less its
    // padding would be 6 but the inner height stays at 8, and at 100 the font stops at 22 and the
    // play button at 40. With a fixed text size just the font and the loop padding differ, as the
    // two rows for 24 show.
    const Row rows[] {
        { 24, 0.0f,  3, 18, 11.0f, 7, 4, 22 },
        { 24, 14.5f, 3, 18, 14.5f, 9, 4, 22 },
        { 30, 0.0f,  4, 22, 11.0f, 7, 5, 22 },
        { 60, 0.0f,  7, 46, 21.16f, 13, 10, 40 },
        { 100, 0.0f, 10, 80, 22.0f, 13, 12, 40 },
        { 10, 0.0f,  2, 8, 11.0f, 7, 4, 22 },
    };

    for (const auto& row : rows)
    {
        // A new bar for each row, so a fixed text size does not carry over into the next.
        TransportBar bar (player);
        bar.setFontSize (row.fixedSize);
        const auto m = bar.computeMetrics (row.height);
        SCOPED_TRACE ("height " + juce::String (row.height) + " size " + juce::String (row.fixedSize));
        EXPECT_EQ (m.pad, row.pad);
        EXPECT_EQ (m.innerHeight, row.inner);
        EXPECT_NEAR (m.fontSize, row.fontSize, 1.0e-4);
        EXPECT_EQ (m.loopPad, row.loopPad);
        EXPECT_EQ (m.gap, row.gap);
        EXPECT_EQ (m.playSize, row.playSize);
        // The ideal width is the three parts, a gap on either side of the middle one, and the
        // padding at both ends.
        EXPECT_EQ (bar.getIdealWidth (row.height), m.loopWidth + 2 * m.gap + 2 * m.pad + m.timeWidth + m.playSize);
    }
}

TEST_F (TransportBarTest, TimesReadAsMinutesAndSeconds)
{
    struct Row { double seconds; const char* text; };
    // Parts of a second are cut off, not rounded, so 59.999 stays 0:59. Minutes run on past an
    // hour: 3725.9 is 62 * 60 + 5.9. Negative, infinite and NaN values read 0:00; the last two
    // have no defined conversion to a whole number in C++.
    const Row rows[] {
        { 0.0, "0:00" }, { 65.0, "1:05" }, { 59.999, "0:59" }, { 3725.9, "62:05" }, { 600.0, "10:00" },
        { -1.0, "0:00" }, { std::numeric_limits<double>::quiet_NaN(), "0:00" },
        { std::numeric_limits<double>::infinity(), "0:00" }, { -std::numeric_limits<double>::infinity(), "0:00" },
    };
    for (const auto& row : rows)
        EXPECT_EQ (formatMinutesSeconds (row.seconds), row.text) << row.seconds;
}

TEST_F (TransportBarTest, ANarrowBarDropsTheLoopToggleAndShortensTheTime)
{
    TransportBar bar (player);
    const auto ideal = bar.getIdealWidth (30);
    const auto m = bar.computeMetrics (30);

    bar.setSize (ideal, 30);
    EXPECT_EQ (bar.getLoopArea().getWidth(), m.loopWidth);
    EXPECT_EQ (bar.getTimeArea().getWidth(), m.timeWidth);
    EXPECT_EQ (bar.getPlayArea().getWidth(), m.playSize);

    // One pixel short costs the whole loop toggle, and the time keeps its full width.
    bar.setSize (ideal - 1, 30);
    EXPECT_TRUE (bar.getLoopArea().isEmpty());
    EXPECT_EQ (bar.getTimeArea().getWidth(), m.timeWidth);

    // With the loop gone one gap is left, so the width is 22 + 8 + 5 + 30 = 65 and the time gets
    // the remaining 30 px.
    bar.setSize (m.playSize + 2 * m.pad + m.gap + 30, 30);
    EXPECT_TRUE (bar.getLoopArea().isEmpty());
    EXPECT_EQ (bar.getTimeArea().getWidth(), 30);

    bar.setSize (0, 30);
    EXPECT_TRUE (bar.getPlayArea().isEmpty() && bar.getTimeArea().isEmpty() && bar.getLoopArea().isEmpty());
}

TEST_F (TransportBarTest, ClicksPlayPauseAndLoopOnlyWithAFile)
{
    TransportBar bar (player);
    bar.setSize (bar.getIdealWidth (30), 30);
    int changes = 0;
    bar.onChange = [&] { ++changes; };

    controltest::click (bar, centreOf (bar.getPlayArea()));
    controltest::click (bar, centreOf (bar.getLoopArea()));
    EXPECT_FALSE (player.playing.load());
    EXPECT_FALSE (player.looping.load());
    EXPECT_EQ (changes, 0) << "no file, no effect";

    // The same clicks now work, because the bar looks at the player at the time of the click and
    // not when it was built.
    loadFile();
    controltest::click (bar, centreOf (bar.getPlayArea()));
    EXPECT_TRUE (player.playing.load());
    EXPECT_FALSE (player.releaseNotesRequested.load()) << "resuming releases nothing";
    EXPECT_EQ (player.transportChangeCount.load(), 1u);

    controltest::click (bar, centreOf (bar.getPlayArea()));
    EXPECT_FALSE (player.playing.load());
    EXPECT_TRUE (player.releaseNotesRequested.load()) << "pausing ends the held notes";
    EXPECT_EQ (player.transportChangeCount.load(), 2u);

    controltest::click (bar, centreOf (bar.getLoopArea()));
    EXPECT_TRUE (player.looping.load());
    controltest::click (bar, centreOf (bar.getLoopArea()));
    EXPECT_FALSE (player.looping.load());
    EXPECT_EQ (player.transportChangeCount.load(), 2u) << "the loop is no transport change";

    // The time is no control, so the count stays at 4: play, pause, loop on and loop off.
    controltest::click (bar, centreOf (bar.getTimeArea()));
    EXPECT_EQ (changes, 4);
}

TEST_F (TransportBarTest, EachLoadedFilesLengthIsPaintedAtTheNextPollWithNothingPlayed)
{
    // On the screen, where only a repaint the bar asks for paints it again.
    struct PaintCounter : public TransportBar
    {
        explicit PaintCounter (MidiFilePlayer& shownPlayer) : TransportBar (shownPlayer), shown (shownPlayer) {}

        void paint (juce::Graphics& g) override
        {
            // The base class paints first, then the length is noted, so paintedLength belongs to
            // the paint just counted.
            TransportBar::paint (g);
            ++paints;
            paintedLength = shown.lengthSeconds;
        }

        const MidiFilePlayer& shown;
        int paints = 0;
        double paintedLength = -1.0;
    };
    canvastest::DesktopHost host (400, 60);
    PaintCounter bar (player);
    host.addAndMakeVisible (bar);
    testsupport::loadNoteRun (player, 1, 5.5);
    bar.setBounds (0, 0, bar.getIdealWidth (30), 30);
    ASSERT_TRUE (testsupport::await ([&] { return bar.paints > 0; }));
    // Lets paints still due from showing the bar run out, so that a rise in the count below comes
    // from the new length.
    testsupport::runMessageLoop (100);

    // Every length differs from the one before, including the first from the 5.5 s already loaded,
    // so each load has something new to paint.
    for (const auto length : { 16.2, 3600.0, 5.5 })
    {
        const auto before = bar.paints;
        testsupport::loadNoteRun (player, 1, length);     // as a load does: the position stays at 0:00
        EXPECT_TRUE (testsupport::await ([&] { return bar.paints > before; }, 1000)) << "no repaint for " << length << " s";
        EXPECT_EQ (bar.paintedLength, length);
        EXPECT_FALSE (player.playing.load());
    }
    host.removeChildComponent (&bar);
}

TEST_F (TransportBarTest, WithoutAFileTheGlyphAndPositionAreDim)
{
    TransportBar bar (player);
    bar.setSize (bar.getIdealWidth (30), 30);
    const auto background = theme().barBackground;

    // Takes the brightest pixel, because the edges of glyphs blend into the background. The play
    // area is cut by 6 px to read inside it, and the first 20 px of the time hold the position.
    // This relies on text brighter than the bar, as in the theme from SetUp. Without a file, one
    // bright pixel in either area is enough to fail.
    const auto inkOf = [&]
    {
        const auto image = canvastest::paintComponent (bar, background);
        juce::Colour brightest = background;
        for (const auto area : { bar.getPlayArea().reduced (6), bar.getTimeArea().withWidth (20) })
            for (int y = area.getY(); y < area.getBottom(); ++y)
                for (int x = area.getX(); x < area.getRight(); ++x)
                    if (image.getPixelAt (x, y).getBrightness() > brightest.getBrightness())
                        brightest = image.getPixelAt (x, y);
        return brightest;
    };

    EXPECT_TRUE (canvastest::coloursNear (inkOf(), theme().textMuted, 12));
    loadFile();
    EXPECT_TRUE (canvastest::coloursNear (inkOf(), theme().textPrimary, 12));
}

TEST_F (TransportBarTest, Pictures)
{
    for (const int mode : { 0, 1 })
    {
        controltest::useTheme (mode);
        // A player of its own for each theme, so no state carries over.
        MidiFilePlayer shown;
        shown.lengthSeconds = 215.0;
        shown.fileLoaded = true;
        shown.positionSeconds = 83.4;

        // The height is the exact sum of the three bars and their gaps: 24 + 2 + 30 + 2 + 30 + 2 =
        // 90. Another row needs a taller image.
        juce::Image strip (juce::Image::ARGB, 720, 90, true, juce::SoftwareImageType());
        strip.clear (strip.getBounds(), theme().barBackground);
        juce::Graphics g (strip);
        int y = 0;
        for (const auto& [playing, looping, height, size] : { std::tuple { false, false, 24, 0.0f }, { true, true, 30, 14.5f },
                                                             { true, false, 30, 14.5f } })
        {
            shown.playing = playing;
            shown.looping = looping;
            TransportBar bar (shown);
            bar.setFontSize (size);
            bar.setSize (bar.getIdealWidth (height), height);
            g.drawImageAt (canvastest::paintComponent (bar), 10, y);
            y += height + 2;
        }
        EXPECT_TRUE (testsupport::savePicture (strip, juce::String ("transport-bar-") + controltest::themeName (mode) + ".png"));
    }
}
