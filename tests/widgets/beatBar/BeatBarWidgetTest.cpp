/*
 * Checks the beat bar's state and arithmetic without looking at pixels. Tests write the
 * metronome's fields, then ask the widget for a reading, which feeds the layout, the cell colours
 * and the readout texts. Saved attributes are checked by loading and saving them again, and
 * repainting by counting repaints while the harness ticks. Values out of range are put straight
 * into the metronome or the saved element, because the widget is expected to limit what it reads.
 */
#include "engine/dsp/Metronome.h"
#include "tests/widgets/SettingsRows.h"
#include "tests/widgets/WidgetTestSupport.h"
#include "widgets/beatBar/BeatBarLayout.h"
#include "widgets/beatBar/BeatBarWidget.h"

#include <gtest/gtest.h>

using namespace widgettest;

namespace
{
// The order in which the keys must be written. The round trip compares position by position, so
// moving an entry here changes what the test demands.
constexpr const char* beatBarKeyOrder[] = { "beatBarStyle", "beatBarShowBpm", "beatBarShowBar" };

// GoogleTest builds a new fixture for each test, so metronome changes do not carry over from one
// test to the next.
class BeatBarWidgetTest : public ::testing::Test
{
protected:
    BeatBarWidgetTest() { harness.setSize (458, 81); }

    BeatBarWidget& widget() { return harness.as<BeatBarWidget>(); }
    Metronome& metronome() { return harness.services.metronome; }

    WidgetHarness harness { "beatBar" };
};
} // namespace

TEST_F (BeatBarWidgetTest, AFreshBeatBarShowsBlocksAndBothReadoutsAndOffersNoDevice)
{
    EXPECT_EQ (widget().getStyle(), BeatBarWidget::blocks);
    EXPECT_TRUE (widget().getShowBpm());
    EXPECT_TRUE (widget().getShowBar());
    EXPECT_FALSE (widget().usesMidiDevice());
    EXPECT_FALSE (widget().hasNoteNameOption());

    juce::XmlElement saved ("Widget");
    widget().saveAttributes (saved);
    // Compared as whole text, which pins the key order and the spelling of the flags as well as
    // the defaults.
    EXPECT_EQ (singleLine (saved), R"(<Widget beatBarStyle="0" beatBarShowBpm="1" beatBarShowBar="1"/>)");
}

TEST_F (BeatBarWidgetTest, AttributesAreLimitedOnReading)
{
    struct Row { const char* key; const char* stored; const char* readBack; };
    // Numbers are limited to 0 and 1, so 5 gives 1 and -3 gives 0, and what is no finite number
    // gives 0. The flags are on by default, so their "0" and "false" rows show that the stored
    // text was really read.
    const Row rows[] = {
        { "beatBarStyle", "1", "1" },
        { "beatBarStyle", "5", "1" },
        { "beatBarStyle", "-3", "0" },
        { "beatBarStyle", "99999999999999999999", "1" },
        { "beatBarStyle", "-1e300", "0" },
        { "beatBarStyle", "nan", "0" },
        { "beatBarStyle", "inf", "0" },
        { "beatBarStyle", "dots", "0" },
        { "beatBarShowBpm", "0", "0" },
        { "beatBarShowBpm", "false", "0" },
        { "beatBarShowBar", "0", "0" },
        { "beatBarShowBar", "yes", "1" },
    };
    for (const auto& row : rows)
    {
        // A new widget for each row, so a value left by the row before cannot pass for the one
        // being read.
        WidgetHarness fresh ("beatBar");
        juce::XmlElement element ("Widget");
        element.setAttribute (row.key, row.stored);
        fresh.widget().loadAttributes (element);

        juce::XmlElement saved ("Widget");
        fresh.widget().saveAttributes (saved);
        EXPECT_EQ (saved.getStringAttribute (row.key), row.readBack) << row.key << "=" << row.stored;
    }
}

TEST_F (BeatBarWidgetTest, TheThreeKeysRoundTripThroughACanvasLayoutInOrder)
{
    juce::XmlElement element ("Widget");
    element.setAttribute ("beatBarStyle", "1");
    element.setAttribute ("beatBarShowBpm", "0");
    element.setAttribute ("beatBarShowBar", "1");
    const LayoutRoundTrip trip ("beatBar", element);
    auto* restored = dynamic_cast<BeatBarWidget*> (trip.restored);
    ASSERT_NE (restored, nullptr);
    EXPECT_EQ (restored->getStyle(), BeatBarWidget::dots);
    EXPECT_FALSE (restored->getShowBpm());

    const auto attributes = kindAttributes (trip.rewrittenWidget());
    // Fatal, since the loop uses one index for both lists.
    ASSERT_EQ (attributes.size(), std::size (beatBarKeyOrder));
    for (size_t i = 0; i < attributes.size(); ++i)
    {
        EXPECT_EQ (attributes[i].first, beatBarKeyOrder[i]);
        // Style 1 and a hidden tempo differ from the defaults, so a key lost on the way would show
        // up here.
        EXPECT_EQ (attributes[i].second, element.getStringAttribute (beatBarKeyOrder[i])) << beatBarKeyOrder[i];
    }
}

TEST_F (BeatBarWidgetTest, TheNumeratorGivesOneToSixteenCellsAndTheSubdivisionATickPerClick)
{
    struct Row { int numerator, subdivision; int cells, ticks; };
    // Cells are the numerator limited to 1 to 16. Ticks are cells x subdivision, and none at a
    // subdivision of 1 or less: -5 beats in twos gives 1 cell and 2 ticks, 16 in fours gives 64.
    const Row rows[] = {
        { 4, 1, 4, 0 },
        { 7, 3, 7, 21 },
        { 20, 1, 16, 0 },
        { 0, 1, 1, 0 },
        { -5, 2, 1, 2 },
        { 3, 0, 3, 0 },
        { 16, 4, 16, 64 },
    };
    for (const auto& row : rows)
    {
        // Written to the fields directly, so that values such as 20 and -5 reach the widget as
        // they are.
        metronome().numerator = row.numerator;
        metronome().subdivision = row.subdivision;
        const auto shown = widget().readBeat();
        EXPECT_EQ (shown.beats, row.cells) << row.numerator << "/" << row.subdivision;
        const auto layout = BeatBarLayout::compute (458, 81, shown.beats, shown.subdivision, true);
        EXPECT_EQ (layout.tickCount, row.ticks) << row.numerator << "/" << row.subdivision;
    }
}

TEST_F (BeatBarWidgetTest, TheLayoutStacksCellsTicksAndReadoutsInsideTheInset)
{
    // 458 x 81: inset 6, inner 446 x 69; readouts 15 px at the bottom, 3 px above them
    const auto withReadouts = BeatBarLayout::compute (458, 81, 7, 3, true);
    EXPECT_EQ (withReadouts.inset, 6);
    // 81 - 6 - 15 = 60 for the top, 458 - 2 x 6 = 446 for the width.
    EXPECT_EQ (withReadouts.readoutRow, juce::Rectangle<int> (6, 60, 446, 15));
    EXPECT_FLOAT_EQ (withReadouts.textSize, 12.0f);
    // ticks round (0.12 x 51) = 6 high, at 6 + 45, then a 3 px gap
    EXPECT_EQ (withReadouts.tickHeight, 6);
    EXPECT_EQ (withReadouts.tickTop, 51);
    // 69 - 15 - 3 leaves 51 for cells and ticks; 51 - 6 - 3 leaves 42 for the cells.
    EXPECT_EQ (withReadouts.cellsHeight, 42);
    EXPECT_FLOAT_EQ (withReadouts.tickPitch, 446.0f / 21.0f);
    // Tick 3 is the first click of the second beat, at 6 + 63.7 = 69.7. Ticks are spaced evenly
    // over the inner width and take no account of the gaps between cells.
    EXPECT_FLOAT_EQ (withReadouts.tick (3).getX(), 6.0f + 3.0f * 446.0f / 21.0f);
    EXPECT_FLOAT_EQ (withReadouts.tick (3).getWidth(), 0.5f * 446.0f / 21.0f);
    EXPECT_FLOAT_EQ (withReadouts.cellGap, 8.92f);
    // Seven cells have six gaps between them: (446 - 53.52) / 7 = 56.07. The gap of 8.92 is 2
    // percent of the inner width.
    EXPECT_FLOAT_EQ (withReadouts.cellWidth, (446.0f - 6.0f * 8.92f) / 7.0f);
    // The last cell ends exactly at the inset, 6 + 446, so no width is lost or overrun.
    EXPECT_FLOAT_EQ (withReadouts.cell (6).getRight(), 452.0f);

    // both readouts off and no subdivision: the cells take the whole inner height
    const auto bare = BeatBarLayout::compute (458, 81, 4, 1, false);
    EXPECT_TRUE (bare.readoutRow.isEmpty());
    EXPECT_EQ (bare.tickCount, 0);
    EXPECT_EQ (bare.cell (0), juce::Rectangle<float> (6.0f, 6.0f, bare.cellWidth, 69.0f));

    // too small for any of it: nothing is negative
    const auto tiny = BeatBarLayout::compute (5, 5, 16, 4, true);
    // The inset alone takes 12 of the 5 px, so the inner height would be -7 if it were not stopped
    // at 0.
    EXPECT_EQ (tiny.cellsHeight, 0);
    EXPECT_EQ (tiny.tickHeight, 0);
    EXPECT_GE (tiny.cell (15).getWidth(), 0.0f);
}

TEST_F (BeatBarWidgetTest, TheCurrentCellIsItsBeatColourDimmedThroughTheBeatAndTheOthersThePanel)
{
    // Needed before the rows: a stopped bar lights no cell.
    metronome().setRunning (true);
    const auto accent = theme().accent, green = juce::Colour (0xFF3DDC8A);
    struct Row { int beat; float phase; int u; juce::Colour expected; };
    // Brightness falls from 1 at the start of the beat to 0.65 at its end; halfway it is 1 - 0.35
    // x 0.5 = 0.825. The cell asked for may differ from the beat, which is how the unlit ones are
    // checked.
    const Row rows[] = {
        { 0, 0.0f, 0, accent },
        { 0, 0.0f, 1, theme().controlBackground },
        { 2, 0.0f, 2, green },
        { 2, 0.0f, 0, theme().controlBackground },
        { 2, 0.5f, 2, green.withMultipliedBrightness (0.825f) },
        { 0, 1.0f, 0, accent.withMultipliedBrightness (0.65f) },
        { 3, 2.0f, 3, green.withMultipliedBrightness (0.65f) },   // beyond the beat counts as its end
        { 3, std::numeric_limits<float>::quiet_NaN(), 3, green }, // a host's NaN as its start
        { 7, 0.0f, 3, theme().controlBackground },                // a beat past the cells lights none
    };
    for (const auto& row : rows)
    {
        metronome().beat = row.beat;
        metronome().fraction = row.phase;
        EXPECT_EQ (widget().cellFill (widget().readBeat(), row.u), row.expected) << row.beat << " " << row.phase << " " << row.u;
    }

    metronome().setRunning (false);
    metronome().beat = 0;
    EXPECT_EQ (widget().cellFill (widget().readBeat(), 0), theme().controlBackground) << "stopped";
    // The widget's own clock is still stopped here. The last row left the fraction at 0, so the
    // accent comes back undimmed.
    metronome().followingHost = true;
    EXPECT_EQ (widget().cellFill (widget().readBeat(), 0), accent) << "following the host counts as running";
}

TEST_F (BeatBarWidgetTest, ReadoutsShowBarDotBeatAndTheTempoInWholeBeatsPerMinute)
{
    metronome().bar = 2;
    metronome().beat = 1;
    metronome().shownBpm = 119.6;
    auto shown = widget().readBeat();
    // Both numbers are shown from one: bar 2 and beat 1 read as 3.2.
    EXPECT_EQ (shown.barText, "3.2");
    EXPECT_EQ (shown.bpmText, "120 BPM");

    struct Row { double bpm; const char* text; };
    // Rounded to the nearest whole number, so 87.49 gives 87. Values that are not finite show 0,
    // and huge ones stop at 1000000000 instead of overflowing the conversion.
    for (const auto row : { Row { 120.0, "120 BPM" }, Row { 87.49, "87 BPM" }, Row { std::numeric_limits<double>::infinity(), "0 BPM" },
                            Row { std::numeric_limits<double>::quiet_NaN(), "0 BPM" }, Row { 1.0e300, "1000000000 BPM" } })
    {
        metronome().shownBpm = row.bpm;
        EXPECT_EQ (widget().readBeat().bpmText, row.text) << row.bpm;
    }

    metronome().bar = std::numeric_limits<int>::max();
    // 2147483647 + 1 does not fit an int, so the sum has to be made in a wider type. The beat is
    // still 1 from above.
    EXPECT_EQ (widget().readBeat().barText, "2147483648.2") << "no overflow at the last bar";
}

TEST_F (BeatBarWidgetTest, StoppedItRepaintsOnceAndThenOnlyWhenTheBeatCounterMoves)
{
    // The counts below are running totals, never reset: 0, 3, 4, 5, 7, 8.
    auto& counter = RepaintCounter::attach (widget());
    harness.tick (3);
    EXPECT_EQ (counter.whole, 0) << "stopped from the start";

    metronome().setRunning (true);
    harness.tick (3);
    EXPECT_EQ (counter.whole, 3) << "every tick while running";

    metronome().setRunning (false);
    harness.tick (4);
    // One repaint is needed after stopping, to take away the lit cell; the other three ticks add
    // none.
    EXPECT_EQ (counter.whole, 4) << "once on the first stopped tick";

    // The counter can move without the clock running, and the readouts must then be brought up to
    // date once.
    ++metronome().beatCounter;
    harness.tick (3);
    EXPECT_EQ (counter.whole, 5) << "once for the moved counter";

    metronome().followingHost = true;
    harness.tick (2);
    EXPECT_EQ (counter.whole, 7) << "following the host animates with the own clock stopped";
    metronome().followingHost = false;
    harness.tick (2);
    // Leaving the host acts like stopping: one of the two ticks repaints.
    EXPECT_EQ (counter.whole, 8);
}

TEST_F (BeatBarWidgetTest, TheOptionsListTheirRowsAndApplyThem)
{
    int changes = 0;
    const auto editor = widget().createSettingsEditor ([&] { ++changes; });
    auto& rows = settingsrows::stackOf (*editor);
    EXPECT_EQ (settingsrows::captions (rows).joinIntoString ("|"), "[Look]|Style|Show BPM|Show bar");
    EXPECT_EQ (settingsrows::items (rows, "Style").joinIntoString ("|"), "Blocks|Dots");
    EXPECT_EQ (settingsrows::selected (rows, "Style"), 0);
    EXPECT_TRUE (settingsrows::isOn (rows, "Show BPM"));
    EXPECT_TRUE (settingsrows::isOn (rows, "Show bar"));

    // Attached after the editor is made, so the total at the end covers the three changes alone.
    auto& counter = RepaintCounter::attach (widget());
    settingsrows::choose (rows, "Style", 1);
    EXPECT_EQ (widget().getStyle(), BeatBarWidget::dots);
    settingsrows::flip (rows, "Show BPM", false);
    EXPECT_FALSE (widget().getShowBpm());
    settingsrows::flip (rows, "Show bar", false);
    EXPECT_FALSE (widget().getShowBar());
    // Each row calls the change callback once and repaints once.
    EXPECT_EQ (changes, 3);
    EXPECT_EQ (counter.whole, 3);

    // rows of a widget that is gone change nothing
    auto fresh = std::make_unique<WidgetHarness> ("beatBar");
    const auto orphan = fresh->widget().createSettingsEditor ({});
    // The editor outlives its widget here. The two calls below pass by doing no harm: the rows
    // have to notice that the widget is gone before they touch it.
    fresh.reset();
    settingsrows::choose (settingsrows::stackOf (*orphan), "Style", 1);
    settingsrows::flip (settingsrows::stackOf (*orphan), "Show bar", false);
}
