/*
 * Drives a MetronomeBar tied to a real Metronome with simulated drags, wheel steps, clicks and
 * typed text, then reads the result back from the Metronome's fields and from the bar's areas.
 * Input reaches the bar at the centre of a hit area, so the layout has to be in place before an
 * event is sent. The bar reports through onChange, which the fixture counts, so tests can also
 * tell whether a gesture that left the numbers alone was reported. Further tests cover meter unit
 * rounding and size metrics, and the last ones paint the bar to check pixels or save pictures.
 */
#include "canvas/musicControls/MetronomeBar.h"
#include "engine/dsp/Metronome.h"
#include "tests/canvas/kit/controls/ControlTestSupport.h"
#include "tests/SavePicture.h"

#include <gtest/gtest.h>

namespace
{
class MetronomeBarTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        // The theme is shared between tests and Pictures ends with theme 1 selected, so theme 0 is
        // chosen anew before each test.
        controltest::useTheme (0);
        // At the ideal width every area is present. One pixel less already empties the tap area,
        // and centreOf would then give a point that is not on it.
        bar.setSize (bar.getIdealWidth (34), 34);
        bar.onChange = [this] { ++changes; };
    }

    juce::Point<int> centreOf (MetronomeBar::HitArea area) const { return bar.getArea (area).getCentre(); }

    // Commits text through the value editor: mode 1 edits the tempo, 2 the beats and 3 the unit.
    // JUCE's setText does not pass through the input filter, so this exercises the parsing at
    // commit, whatever the filter would have let through.
    void type (int mode, const juce::String& text)
    {
        bar.beginEdit (mode);
        bar.getValueEditor().setText (text, false);
        bar.commitEdit();
    }

    // Declared before the bar, which is built on it: members are destroyed in reverse order, so
    // the metronome outlives the bar.
    Metronome metronome;
    MetronomeBar bar { metronome };
    int changes = 0;
};
} // namespace

TEST_F (MetronomeBarTest, TheNearestMeterUnitWinsAndTiesGoToTheSmaller)
{
    struct Row { int value; int unit; };
    // 3, 6 and 12 lie exactly between two units and take the lower one, while 7 is nearer to 8
    // than to 4. Values below 1 end at the first unit and values above 16 at the last.
    const Row rows[] { { 3, 2 }, { 6, 4 }, { 12, 8 }, { 1, 1 }, { 0, 1 }, { -5, 1 }, { 5, 4 }, { 7, 8 }, { 24, 16 }, { 100, 16 } };
    // The function returns a position in meterUnits, not the unit itself.
    for (const auto& row : rows)
        EXPECT_EQ (meterUnits[(size_t) nearestUnitIndex (row.value)], row.unit) << row.value;
}

TEST_F (MetronomeBarTest, MetricsFollowTheHeightUnlessTheTextSizeIsFixed)
{
    struct Row { int height; float fixedSize; int pad, inner; float bpm, label, value; int innerPad, gap; };
    // The inner height is the height less two pads, but at least 8: 34 - 2 * 5 = 24, while 12 - 2
    // * 3 = 6 becomes 8. The value size at height 34 fits 0.46 * 24 = 11.04; the small and large
    // rows show the sizes stopping at limits. A fixed size of 14.5 replaces all three text sizes
    // and widens innerPad, yet leaves pad, inner height and gap as they were.
    const Row rows[] {
        { 24, 0.0f,  4, 16, 13.0f, 10.0f, 11.0f, 6, 5 },
        { 34, 0.0f,  5, 24, 13.0f, 10.0f, 11.04f, 6, 5 },
        { 44, 0.0f,  7, 30, 15.6f, 12.0f, 13.8f, 7, 7 },
        { 34, 14.5f, 5, 24, 14.5f, 14.5f, 14.5f, 9, 5 },
        { 12, 0.0f,  3, 8, 13.0f, 10.0f, 11.0f, 6, 5 },
        { 120, 0.0f, 14, 92, 40.0f, 22.0f, 26.0f, 13, 16 },
    };

    for (const auto& row : rows)
    {
        // Set for every row, zero included, because the bar is shared and a fixed size would
        // otherwise carry over into the next row.
        bar.fixedFontSize = row.fixedSize;
        const auto m = bar.computeMetrics (row.height);
        SCOPED_TRACE ("height " + juce::String (row.height) + " size " + juce::String (row.fixedSize));
        EXPECT_EQ (m.pad, row.pad);
        EXPECT_EQ (m.innerHeight, row.inner);
        EXPECT_NEAR (m.bpmSize, row.bpm, 1.0e-4);
        EXPECT_NEAR (m.labelSize, row.label, 1.0e-4);
        EXPECT_NEAR (m.valueSize, row.value, 1.0e-4);
        EXPECT_EQ (m.innerPad, row.innerPad);
        EXPECT_EQ (m.gap, row.gap);
        // Four parts stand side by side (play, meter, tempo, tap), hence three gaps between them
        // and a pad at either end.
        EXPECT_EQ (bar.getIdealWidth (row.height), m.playWidth + 3 * m.gap + 2 * m.pad + m.meterWidth + m.bpmWidth + m.tapWidth);
    }
}

TEST_F (MetronomeBarTest, NarrowBarsDropTapThenTheMeter)
{
    const auto m = bar.computeMetrics (34);
    const auto full = bar.getIdealWidth (34);
    // A dropped part takes one gap with it, so each threshold is the previous width less the part
    // and a gap. The rows test each threshold exactly and one pixel below it.
    const auto withoutTap = full - m.tapWidth - m.gap;
    const auto bare = withoutTap - m.meterWidth - m.gap;

    struct Row { int width; bool tap, meter; };
    for (const auto& row : { Row { full, true, true }, Row { full - 1, false, true }, Row { withoutTap, false, true },
                             Row { withoutTap - 1, false, false }, Row { bare, false, false }, Row { 10, false, false } })
    {
        bar.setSize (row.width, 34);
        SCOPED_TRACE (row.width);
        EXPECT_EQ (! bar.getArea (MetronomeBar::tapArea).isEmpty(), row.tap);
        EXPECT_EQ (! bar.getArea (MetronomeBar::beatsArea).isEmpty(), row.meter);
        EXPECT_EQ (bar.getArea (MetronomeBar::bpmArea).getWidth(), m.bpmWidth) << "never shrunk";
        EXPECT_EQ (bar.getArea (MetronomeBar::playArea).getWidth(), m.playWidth);
    }
}

TEST_F (MetronomeBarTest, VerticalDragsChangeTheNumbers)
{
    struct Row { const char* name; MetronomeBar::HitArea area; int dy; bool shift; double bpm; int beats, unit; };
    // Upward drags have a negative dy. Beats take 8 px a step and drop the remainder, so 23 px
    // give 2. The tempo moves 0.5 BPM per pixel, or 0.1 with Shift. The unit moves along the list
    // of units, so two steps up from 4 give 16. A 2 px drag would be worth 1 BPM but stays below
    // the drag threshold.
    const Row rows[] {
        { "24 px up on the beats adds 3", MetronomeBar::beatsArea, -24, false, 120.0, 7, 4 },
        { "23 px up adds 2", MetronomeBar::beatsArea, -23, false, 120.0, 6, 4 },
        { "beats stop at 1", MetronomeBar::beatsArea, 200, false, 120.0, 1, 4 },
        { "20 px up on the unit moves two steps", MetronomeBar::unitArea, -20, false, 120.0, 4, 16 },
        { "10 px down on the unit moves one step", MetronomeBar::unitArea, 10, false, 120.0, 4, 2 },
        { "10 px up on the tempo adds 5", MetronomeBar::bpmArea, -10, false, 125.0, 4, 4 },
        { "with Shift 10 px add 1", MetronomeBar::bpmArea, -10, true, 121.0, 4, 4 },
        { "the tempo stops at 20", MetronomeBar::bpmArea, 1000, false, 20.0, 4, 4 },
        { "2 px are no drag", MetronomeBar::bpmArea, -2, false, 120.0, 4, 4 },
    };

    for (const auto& row : rows)
    {
        SCOPED_TRACE (row.name);
        // Drags are relative to the current values, so each row has to start again from 120 BPM in
        // 4/4.
        metronome.bpm = 120.0;
        metronome.setTimeSignature (4, 4);
        controltest::drag (bar, centreOf (row.area), 0, row.dy, row.shift ? juce::ModifierKeys::shiftModifier : 0);
        EXPECT_NEAR (metronome.bpm.load(), row.bpm, 1.0e-9);
        EXPECT_EQ (metronome.numerator.load(), row.beats);
        EXPECT_EQ (metronome.denominator.load(), row.unit);
    }
}

TEST_F (MetronomeBarTest, TheWheelStepsWithinTheLimits)
{
    metronome.bpm = 399.5;
    controltest::wheel (bar, centreOf (MetronomeBar::bpmArea), 1.0f);
    EXPECT_EQ (metronome.bpm.load(), 400.0);
    controltest::wheel (bar, centreOf (MetronomeBar::bpmArea), 1.0f);
    EXPECT_EQ (metronome.bpm.load(), 400.0) << "a further step up stays at 400";
    controltest::wheel (bar, centreOf (MetronomeBar::bpmArea), -0.2f, juce::ModifierKeys::shiftModifier);
    EXPECT_NEAR (metronome.bpm.load(), 399.9, 1.0e-9);
    controltest::wheel (bar, centreOf (MetronomeBar::bpmArea), 0.0f);
    EXPECT_NEAR (metronome.bpm.load(), 399.9, 1.0e-9) << "no delta, no step";

    // Both numbers start at their upper limit: a step up must hold them there without wrapping
    // round, and a step down takes the beats to 15 and the unit to the next lower one, 8.
    metronome.setTimeSignature (16, 16);
    controltest::wheel (bar, centreOf (MetronomeBar::beatsArea), 1.0f);
    controltest::wheel (bar, centreOf (MetronomeBar::unitArea), 1.0f);
    EXPECT_EQ (metronome.numerator.load(), 16);
    EXPECT_EQ (metronome.denominator.load(), 16);
    controltest::wheel (bar, centreOf (MetronomeBar::unitArea), -1.0f);
    controltest::wheel (bar, centreOf (MetronomeBar::beatsArea), -1.0f);
    EXPECT_EQ (metronome.numerator.load(), 15);
    EXPECT_EQ (metronome.denominator.load(), 8);
    // Eight wheel events give seven callbacks: steps held at a limit are still reported, and the
    // zero delta is the one left out.
    EXPECT_EQ (changes, 7);
}

TEST_F (MetronomeBarTest, TypedValuesAreClampedAndNonsenseIsIgnored)
{
    struct Row { const char* name; int mode; const char* text; double bpm; int beats, unit; };
    // Zero, a lone point and empty text count as no value and are ignored, not raised to the
    // minimum, whereas too large a number is clamped. A unit is rounded to the nearest one
    // allowed, and 12, midway between 8 and 16, gives 8.
    const Row rows[] {
        { "tempo 1000 gives 400", 1, "1000", 400.0, 4, 4 },
        { "tempo 95.5", 1, "95.5", 95.5, 4, 4 },
        { "tempo 0 changes nothing", 1, "0", 120.0, 4, 4 },
        { "a lone point changes nothing", 1, ".", 120.0, 4, 4 },
        { "empty changes nothing", 1, "", 120.0, 4, 4 },
        { "beats 7", 2, "7", 120.0, 7, 4 },
        { "beats 99 give 16", 2, "99", 120.0, 16, 4 },
        { "beats 0 change nothing", 2, "0", 120.0, 4, 4 },
        { "unit 12 gives 8", 3, "12", 120.0, 4, 8 },
        { "unit 3 gives 2", 3, "3", 120.0, 4, 2 },
        { "unit 0 changes nothing", 3, "0", 120.0, 4, 4 },
    };

    for (const auto& row : rows)
    {
        SCOPED_TRACE (row.name);
        metronome.bpm = 120.0;
        metronome.setTimeSignature (4, 4);
        changes = 0;
        type (row.mode, row.text);
        EXPECT_FALSE (bar.isEditing()) << "the editor closes";
        // A commit reports once even when the text was ignored, so onChange does not prove that a
        // value changed.
        EXPECT_EQ (changes, 1);
        EXPECT_NEAR (metronome.bpm.load(), row.bpm, 1.0e-9);
        EXPECT_EQ (metronome.numerator.load(), row.beats);
        EXPECT_EQ (metronome.denominator.load(), row.unit);
    }
}

TEST_F (MetronomeBarTest, TheEditorTakesOnlyWhatItsModeAllows)
{
    metronome.bpm = 96.0;
    bar.beginEdit (1);
    EXPECT_EQ (bar.getValueEditor().getText(), "96.00");
    EXPECT_EQ (bar.getValueEditor().getBounds(), bar.getArea (MetronomeBar::bpmArea));
    bar.getValueEditor().setText ({}, false);
    // Unlike setText, insertTextAtCaret goes through the input filter. The minus, the e and the x
    // are dropped, which leaves 13.259.
    bar.getValueEditor().insertTextAtCaret ("-1e3.25x9");
    EXPECT_EQ (bar.getValueEditor().getText(), "13.259");

    bar.cancelEdit();
    EXPECT_FALSE (bar.isEditing());
    EXPECT_EQ (metronome.bpm.load(), 96.0) << "Escape keeps the value";
    EXPECT_EQ (changes, 0);

    bar.beginEdit (3);
    EXPECT_EQ (bar.getValueEditor().getBounds(), bar.getArea (MetronomeBar::unitArea));
    bar.getValueEditor().setText ({}, false);
    // Without its point the text would be 168, so the result 16 shows that the unit field limits
    // the length as well as the characters.
    bar.getValueEditor().insertTextAtCaret ("1.68");
    EXPECT_EQ (bar.getValueEditor().getText(), "16");
    bar.cancelEdit();
}

TEST_F (MetronomeBarTest, ClicksTapAndStartAndStop)
{
    controltest::click (bar, centreOf (MetronomeBar::playArea));
    EXPECT_TRUE (metronome.isRunning());
    EXPECT_TRUE (metronome.resetRequested.load()) << "starting restarts at beat 0";
    controltest::click (bar, centreOf (MetronomeBar::playArea));
    EXPECT_FALSE (metronome.isRunning());

    // The first tap only remembers its time.
    controltest::click (bar, centreOf (MetronomeBar::tapArea));
    // Nothing here sets the tempo, so 120 is what a new Metronome starts with.
    EXPECT_EQ (metronome.bpm.load(), 120.0);
    // Start, stop and tap report once each, the tap even though the tempo stays the same.
    EXPECT_EQ (changes, 3);
}

TEST_F (MetronomeBarTest, FollowingTheHostLocksTheTempoAndShowsHost)
{
    // The host state is set by hand. The shown tempo is separate from the metronome's own, so bpm
    // can be checked to stay at 120 while 98 is shown.
    metronome.followingHost = true;
    metronome.shownBpm = 98.0;
    metronome.beat = 1;

    controltest::drag (bar, centreOf (MetronomeBar::bpmArea), 0, -40);
    controltest::wheel (bar, centreOf (MetronomeBar::bpmArea), 1.0f);
    bar.mouseDoubleClick (controltest::mouseEvent (bar, centreOf (MetronomeBar::bpmArea), centreOf (MetronomeBar::bpmArea), {}, 2));
    EXPECT_EQ (metronome.bpm.load(), 120.0);
    EXPECT_FALSE (bar.isEditing());

    bar.mouseDoubleClick (controltest::mouseEvent (bar, centreOf (MetronomeBar::beatsArea), centreOf (MetronomeBar::beatsArea), {}, 2));
    EXPECT_TRUE (bar.isEditing()) << "the meter stays editable";
    bar.cancelEdit();

    // "HOST" in the accent at the tempo's top right; the second dot lit in green.
    const auto image = canvastest::paintComponent (bar, theme().barBackground);
    const auto bpm = bar.getArea (MetronomeBar::bpmArea);
    // Smoothed text blends with the background, so clearly reddish pixels are counted in the
    // tempo's upper right quarter instead of comparing exact colours.
    int accentPixels = 0;
    for (int y = bpm.getY(); y < bpm.getY() + bpm.getHeight() / 2; ++y)
        for (int x = bpm.getCentreX(); x < bpm.getRight(); ++x)
            if (const auto p = image.getPixelAt (x, y); p.getRed() > 120 && p.getRed() - p.getGreen() > 50)
                ++accentPixels;
    EXPECT_GT (accentPixels, 5);

    const auto play = bar.getArea (MetronomeBar::playArea);
    // Repeats the bar's own dot geometry and must change with it. The second dot's centre lies
    // 0.75 d right of the middle: a play area 24 px high gives d = 12 and an offset of 9 px. Beats
    // count from 0, so beat 1 lights this dot.
    const auto d = juce::jlimit (6.0f, 18.0f, 0.5f * (float) play.getHeight());
    const auto secondDot = juce::Point<float> (play.getCentreX() + 0.25f * d + d / 2.0f, (float) play.getCentreY()).roundToInt();
    EXPECT_TRUE (canvastest::coloursNear (image.getPixelAt (secondDot.x, secondDot.y), juce::Colour (0xFF3DDC8A), 8));
}

// Checks only that the pictures are saved; their look is left to the eye.
TEST_F (MetronomeBarTest, Pictures)
{
    for (const int mode : { 0, 1 })
    {
        controltest::useTheme (mode);
        // The three bars and their 8 px spacing end at y = 130, and the 34 px host bar below them
        // reaches 164, within the strip's 184.
        juce::Image strip (juce::Image::ARGB, 760, 3 * 48 + 40, true, juce::SoftwareImageType());
        strip.clear (strip.getBounds(), theme().barBackground);
        juce::Graphics g (strip);

        int y = 4;
        for (const auto height : { 24, 34, 44 })
        {
            Metronome shown;
            shown.setRunning (true);
            shown.beat = height == 34 ? 0 : 1;
            shown.shownBpm = 128.0;
            shown.setTimeSignature (6, 8);
            MetronomeBar picture (shown);
            picture.setSize (picture.getIdealWidth (height), height);
            g.drawImageAt (canvastest::paintComponent (picture), 8, y);
            y += height + 8;
        }

        Metronome host;
        host.followingHost = true;
        host.shownBpm = 97.25;
        host.beat = 2;
        MetronomeBar following (host);
        // Has to come before getIdealWidth, since the text size enters into the width.
        following.fixedFontSize = 14.5f;
        following.setSize (following.getIdealWidth (34), 34);
        g.drawImageAt (canvastest::paintComponent (following), 8, y);

        EXPECT_TRUE (testsupport::savePicture (strip, juce::String ("metronome-bar-") + controltest::themeName (mode) + ".png"));
    }
}
