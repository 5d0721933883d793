/*
 * Checks how the waveform widget turns audio into a wrapping history of columns, and how that
 * history is coloured, painted, saved and edited. A test builds a Waveform, sets its options,
 * supplies audio as a function of frame and channel or through an AudioFeed, and ticks. A tick
 * writes as many columns as the speed owes, starting at the write index, which wraps at the column
 * count, so entries are read relative to that index. Order matters: a changed source or size
 * clears the history, while a changed colour mode keeps it.
 */
#include "canvas/kit/look/ColourMaps.h"
#include "tests/widgets/AttributeChecks.h"
#include "tests/widgets/AudioFeed.h"
#include "tests/widgets/SettingsRows.h"
#include "tests/widgets/WidgetTestSupport.h"
#include "widgets/waveform/WaveformWidget.h"

#include <gtest/gtest.h>

using namespace widgettest;

namespace
{
// One waveform widget in its own harness. The constructor sets the size because the column count
// follows the width, so a test can tick at once with a known history length, 400 by default.
struct Waveform
{
    explicit Waveform (Look look = {}, int width = 400, int height = 120) : harness ("waveform", look)
    {
        harness.setSize (width, height);
    }

    WaveformWidget& widget() { return harness.as<WaveformWidget>(); }

    /** The history entry written k columns before the newest. */
    float maxBefore (int k, int lane = 0)
    {
        // The index is taken back from the write index, and 2 * columns is added so that the left
        // side of % stays non-negative for k below that amount. With 400 columns, a write index of
        // 0 and k = 0 this gives 799 % 400 = 399, the last entry.
        const auto columns = widget().getColumns();
        return widget().getTrack (lane).maxs[(size_t) ((widget().getWriteIndex() - 1 - k + 2 * columns) % columns)];
    }

    float minBefore (int k, int lane = 0)
    {
        // The same index as in maxBefore, so equal k and lane give the two ends of one column.
        const auto columns = widget().getColumns();
        return widget().getTrack (lane).mins[(size_t) ((widget().getWriteIndex() - 1 - k + 2 * columns) % columns)];
    }

    WidgetHarness harness;
};
} // namespace

TEST (WaveformWidget, AFreshWaveformIsSlowMultibandOnTheLeftChannel)
{
    Waveform waveform;
    juce::XmlElement saved ("Widget");
    waveform.widget().saveAttributes (saved);
    // The element is compared as one string, so a renamed key, a changed default or another order
    // of keys fails here.
    EXPECT_EQ (singleLine (saved), R"(<Widget speed="1" colorMode="1" wfSource1="1" wfSource2="0" showBg="1" showGuides="1"/>)");
    EXPECT_EQ (waveform.widget().getColumns(), 400);
    EXPECT_EQ (waveform.widget().laneCount(), 1);
}

TEST (WaveformWidget, SpeedIsHeldWithinReachAndOtherValuesAreKept)
{
    // Each row holds a key, the text loaded and the text expected back. Speed is held within
    // 0..32768 and nan falls back to the default 1, while a mode or source outside its list is
    // kept as it stands.
    expectReadBack ("waveform", {
        { "speed", "1e30", "32768" },    // the owed columns would overflow
        { "speed", "-3", "0" },
        { "speed", "nan", "1" },
        { "speed", "0.5", "0.5" },
        { "speed", "4", "4" },
        { "colorMode", "9", "9" },
        { "colorMode", "-1", "-1" },
        { "wfSource1", "7", "7" },
        { "wfSource2", "-2", "-2" },
        { "showGuides", "0", "0" },
    });

    // the fastest speed fills at most the width each tick
    Waveform fastest;
    fastest.widget().loadAttributes (widgetElement ({ { "speed", "1e30" } }));
    AudioFeed (fastest.harness, sine (440.0, 0.5f)).ticks (2);
    // A tick that writes 400 columns into 400 places ends where it began, since 400 % 400 is 0.
    // The index alone could also mean that nothing was written, which the peak near 0.5 rules out.
    EXPECT_EQ (fastest.widget().getWriteIndex(), 0);
    const auto& maxs = fastest.widget().getTrack (0).maxs;
    EXPECT_NEAR (*std::max_element (maxs.begin(), maxs.end()), 0.5f, 0.01f);
}

TEST (WaveformWidget, AllKeysRoundTripThroughACanvasLayoutInOrder)
{
    expectRoundTripInOrder ("waveform", widgetElement ({ { "speed", "0.5" }, { "colorMode", "4" }, { "wfSource1", "3" }, { "wfSource2", "4" },
                                                         { "showBg", "0" }, { "showGuides", "0" } }));
}

TEST (WaveformWidget, EachTickAddsAsManyColumnsAsTheSpeedOwes)
{
    struct Row
    {
        float speed;
        std::vector<int> writeIndices;   // after each tick
    };
    // The fraction that a tick cannot use is carried to the next one. At 0.5 the owed amount runs
    // 0.5, 1.0, 0.5, 1.0, so columns appear on the second and fourth ticks. At 0 the history
    // stands still.
    const Row rows[] = {
        { 1.0f, { 1, 2, 3, 4 } },
        { 2.0f, { 2, 4, 6, 8 } },
        { 4.0f, { 4, 8, 12, 16 } },
        { 0.5f, { 0, 1, 1, 2 } },
        { 0.0f, { 0, 0, 0, 0 } },
    };
    for (const auto& row : rows)
    {
        Waveform waveform;
        waveform.widget().setSpeed (row.speed);
        for (const auto expected : row.writeIndices)
        {
            waveform.harness.tick();
            EXPECT_EQ (waveform.widget().getWriteIndex(), expected) << "speed " << row.speed;
        }
    }
}

TEST (WaveformWidget, ATickSplitsItsFramesIntoEqualSlices)
{
    // 800 frames a tick at 48 kHz; at speed 4 each column covers 200 of them
    Waveform waveform;
    waveform.widget().setSpeed (4.0f);
    // Frames 0..199 hold 0.1, frames 200..399 hold 0.2, and so on up to 0.4, so a value tells
    // which slice it came from. The newest column, k = 0, must then hold 0.4 and k = 3 must hold
    // 0.1.
    waveform.harness.audio ([] (int frame, int) { return 0.1f * (float) (1 + frame / 200); }, 800);
    waveform.harness.tick();
    for (int k = 0; k < 4; ++k)
    {
        const auto value = 0.1f * (float) (4 - k);
        EXPECT_FLOAT_EQ (waveform.maxBefore (k), value) << "column " << k;
        EXPECT_FLOAT_EQ (waveform.minBefore (k), value) << "an all-positive slice keeps its minimum";
    }

    // at speed 1 a column covers all 800 frames
    waveform.widget().setSpeed (1.0f);
    // No new audio is supplied, so this tick measures the same 800 frames again, now as one slice
    // that runs from 0.1 to 0.4.
    waveform.harness.tick();
    EXPECT_FLOAT_EQ (waveform.maxBefore (0), 0.4f);
    EXPECT_FLOAT_EQ (waveform.minBefore (0), 0.1f);

    // negative slices keep their maximum
    waveform.harness.audio ([] (int, int) { return -0.3f; }, 800);
    waveform.harness.tick();
    // A search for the peak that began at zero would give 0 here instead of -0.3.
    EXPECT_FLOAT_EQ (waveform.maxBefore (0), -0.3f);
    EXPECT_FLOAT_EQ (waveform.minBefore (0), -0.3f);
}

TEST (WaveformWidget, SourcesPickTheChannelOrTheirMidAndSideAndASecondOneAddsALane)
{
    struct Row
    {
        int source;
        float value;
    };
    // With 0.6 on the left and -0.2 on the right, mid is (0.6 - 0.2) / 2 = 0.2 and side is (0.6 +
    // 0.2) / 2 = 0.4. Source 9 is outside the list and reads as mid.
    const Row rows[] = { { 1, 0.6f }, { 2, -0.2f }, { 3, 0.2f }, { 4, 0.4f }, { 9, 0.2f } };
    for (const auto& row : rows)
    {
        Waveform waveform;
        waveform.widget().setFirstSource (row.source);
        waveform.harness.audio ([] (int, int channel) { return channel == 0 ? 0.6f : -0.2f; }, 800);
        waveform.harness.tick();
        EXPECT_FLOAT_EQ (waveform.maxBefore (0), row.value) << "source " << row.source;
    }

    // a second source clears the history and writes its own track
    Waveform waveform;
    waveform.harness.audio ([] (int, int channel) { return channel == 0 ? 0.6f : -0.2f; }, 800);
    waveform.harness.tick (3);
    waveform.widget().setSecondSource (WaveformWidget::rightSource);
    EXPECT_EQ (waveform.widget().getWriteIndex(), 0);
    EXPECT_EQ (waveform.widget().laneCount(), 2);
    // The three ticks wrote entries 0 to 2, so a zero in entry 2 shows that the values were
    // cleared and not just the index moved back.
    EXPECT_FLOAT_EQ (waveform.widget().getTrack (0).maxs[2], 0.0f);
    waveform.harness.tick();
    EXPECT_FLOAT_EQ (waveform.maxBefore (0, 0), 0.6f);
    EXPECT_FLOAT_EQ (waveform.maxBefore (0, 1), -0.2f);
}

TEST (WaveformWidget, OneLaneFillsTheHeightAndTwoLanesShareIt)
{
    // a full-scale square: each column spans its lane from top to bottom
    const Signal square = [] (int frame, int) { return frame % 2 == 0 ? 1.0f : -1.0f; };
    for (const auto lanes : { 1, 2 })
    {
        // Without glow the columns have exactly the accent colour, so their pixels can be counted
        // by equality.
        Waveform quiet ({ .glow = false }, 200, 100), loud ({ .glow = false }, 200, 100);
        for (auto* waveform : { &quiet, &loud })
        {
            waveform->widget().setColourMode (WaveformWidget::accentColumns);
            waveform->widget().setSecondSource (lanes == 2 ? WaveformWidget::rightSource : WaveformWidget::noSource);
        }
        AudioFeed (loud.harness, square).ticks (50);
        // The silent twin ticks just as often, which leaves the signal as the one difference
        // between the two pictures.
        quiet.harness.tick (50);

        const auto accent = juce::Colour (0xFFFF5B5B);
        const auto isAccent = [accent] (juce::Colour c) { return c == accent; };
        const auto image = loud.harness.paint();
        const auto silentImage = quiet.harness.paint();
        // the newest 50 columns, at the right
        const juce::Rectangle<int> written { 150, 0, 50, 100 };
        // A full-scale column reaches 0.95 of half its lane. One lane gives 0.95 * 100 / 2 = 47.5
        // each way, or 95 pixels; two lanes give 23.75 each way, again 95 in all. The tolerance of
        // two pixels a lane leaves room for the column ends.
        const auto amplitude = 0.95f * 100.0f / (2.0f * (float) lanes);
        EXPECT_NEAR (countPixels (image, written.withWidth (1).withX (175), isAccent), lanes * 2.0f * amplitude, 2.0f * lanes) << lanes;
        EXPECT_LE (countPixels (silentImage, written.withWidth (1).withX (175), isAccent), lanes) << "silence: one line a lane";
        EXPECT_EQ (countPixels (image, { 0, 0, 150, 100 }, isAccent), countPixels (silentImage, { 0, 0, 150, 100 }, isAccent))
            << "older columns are still silent";
    }
}

TEST (WaveformWidget, AResizeClearsTheHistoryAndANarrowWidgetKeepsOneColumn)
{
    Waveform waveform;
    AudioFeed (waveform.harness, sine (440.0, 0.5f)).ticks (10);
    ASSERT_EQ (waveform.widget().getWriteIndex(), 10);

    waveform.harness.setSize (1, 50);
    EXPECT_EQ (waveform.widget().getColumns(), 1);
    EXPECT_EQ (waveform.widget().getWriteIndex(), 0);
    waveform.harness.tick (3);
    // With a single column the index wraps on each tick, as (0 + 1) % 1 is 0.
    EXPECT_EQ (waveform.widget().getWriteIndex(), 0);

    waveform.harness.setSize (300, 50);
    EXPECT_EQ (waveform.widget().getColumns(), 300);
    EXPECT_EQ (waveform.widget().getWriteIndex(), 0);
    // Both extremes must be zero in all 300 entries, so that neither the tone nor the one-column
    // history shows after the resize.
    for (const auto* values : { &waveform.widget().getTrack (0).maxs, &waveform.widget().getTrack (0).mins })
        EXPECT_EQ (std::count (values->begin(), values->end(), 0.0f), 300);
}

TEST (WaveformWidget, ColumnsTakeTheirColourFromTheGradient)
{
    Waveform waveform;
    auto& widget = waveform.widget();
    // The newest column, one before the write index. The column count is added before 1 is taken
    // off, so an index of 0 leads to entry 399 and not to -1.
    const auto column = [&] { return widget.getTrack (0).colours[(size_t) (widget.getWriteIndex() + widget.getColumns() - 1) % (size_t) widget.getColumns()]; };

    // Multi-band in silence: black at the least brightness is still black
    waveform.harness.tick();
    EXPECT_EQ (column(), juce::Colour (0xFF000000));

    // a low tone reads red, at a brightness that follows its energy
    AudioFeed feed (waveform.harness, sine (60.0, 0.5f));
    feed.ticks (20);
    EXPECT_GT (column().getRed(), 200);
    EXPECT_LT (column().getBlue(), 40);

    // a map by the slice's peak: -6 dBFS sits at 0.9 of it
    widget.setColourMode (3);
    feed.ticks (1);
    // Mode 3 stands for map 2, as the mode is one above the map's id.
    EXPECT_TRUE (canvastest::coloursNear (column(), colourMapColour (2, 0.9f), 2));

    // Accent stores transparent columns; so do modes drawn as Accent
    for (const auto mode : { 0, 9 })
    {
        widget.setColourMode (mode);
        feed.ticks (1);
        // A default juce::Colour is transparent black, which differs from the opaque black that
        // multi-band stores for silence.
        EXPECT_EQ (column(), juce::Colour()) << mode;
    }
}

TEST (WaveformWidget, AGradientOutsideTheListIsDrawnAndOfferedAsAccent)
{
    Waveform accent ({ .glow = false }), unknown ({ .glow = false });
    accent.widget().setColourMode (WaveformWidget::accentColumns);
    unknown.widget().setColourMode (12);
    for (auto* waveform : { &accent, &unknown })
        AudioFeed (waveform->harness, sine (440.0, 0.5f)).ticks (30);
    // Both widgets had the same tone for the same number of ticks, so a differing pixel could come
    // only from the mode.
    EXPECT_EQ (differingPixels (accent.harness.paint(), unknown.harness.paint(), { 0, 0, 400, 120 }), 0);

    const auto editor = unknown.widget().createSettingsEditor ({});
    EXPECT_EQ (settingsrows::selected (settingsrows::stackOf (*editor), "Gradient"), 0);
    // The editor shows the first row without writing it back, so the unknown mode is still there
    // to be saved.
    EXPECT_EQ (unknown.widget().getColourMode(), 12);
}

TEST (WaveformWidget, TheAppWideColourMapSelectsTheSameMap)
{
    Waveform waveform;
    AudioFeed (waveform.harness, sine (440.0, 0.5f)).ticks (5);
    // Ids 2 and 5 select modes 3 and 6, one above the id, with mode 1 taken by multi-band. Id 0
    // and the negative id select Accent, mode 0.
    for (const auto& [id, mode] : { std::pair { 2, 3 }, { 0, 0 }, { -1, 0 }, { 5, 6 } })
    {
        waveform.widget().applyColourMap (id);
        EXPECT_EQ (waveform.widget().getColourMode(), mode) << id;
    }
    EXPECT_EQ (waveform.widget().getWriteIndex(), 5) << "the history stays";
}

TEST (WaveformWidget, RowsSetSourcesHistoryGradientAndBackdrop)
{
    Waveform waveform;
    auto& widget = waveform.widget();
    int changes = 0;
    auto editor = widget.createSettingsEditor ([&] { ++changes; });
    auto* rows = &settingsrows::stackOf (*editor);

    EXPECT_EQ (settingsrows::captions (*rows).joinIntoString ("|"),
               "[Source]|Channel 1|Channel 2|[Display]|History|[Look]|Gradient|Background|Guides");
    EXPECT_EQ (settingsrows::items (*rows, "History").joinIntoString ("|"), "Off|Fast|Slow");
    EXPECT_EQ (settingsrows::selected (*rows, "History"), 2);
    EXPECT_EQ (settingsrows::selected (*rows, "Gradient"), 1);

    struct Row
    {
        int history;
        float speed;
    };
    // History starts on row 2, so choosing rows 0, 1 and 2 in this order changes the speed each
    // time, and the three choices count towards the 6 changes below.
    for (const auto row : { Row { 0, 4.0f }, Row { 1, 2.0f }, Row { 2, 1.0f } })
    {
        settingsrows::choose (*rows, "History", row.history);
        EXPECT_EQ (widget.getSpeed(), row.speed);
    }

    // The loop left the speed at 1, so three ticks bring the index to 3, and the 0 expected after
    // the choice cannot be a leftover from the start.
    AudioFeed (waveform.harness, sine (440.0, 0.5f)).ticks (3);
    settingsrows::choose (*rows, "Channel 1", 2);
    EXPECT_EQ (widget.getFirstSource(), WaveformWidget::midSource);
    EXPECT_EQ (widget.getWriteIndex(), 0) << "a new source starts a new history";
    // This list has a row for no source in front, so row 4 is source 4, while in the Channel 1
    // list row 2 is source 3.
    settingsrows::choose (*rows, "Channel 2", 4);
    EXPECT_EQ (widget.getSecondSource(), WaveformWidget::sideSource);
    settingsrows::choose (*rows, "Gradient", 6);
    EXPECT_EQ (widget.getColourMode(), 6);
    // Three choices of History, one for each channel and one of Gradient, each reported once.
    EXPECT_EQ (changes, 6);

    // a speed no row stands for selects the first row
    widget.setSpeed (3.0f);
    // A new editor is needed to see which row it selects for this speed. The assignment destroys
    // the old editor, so rows has to be fetched again before it is used.
    editor = widget.createSettingsEditor ({});
    rows = &settingsrows::stackOf (*editor);
    EXPECT_EQ (settingsrows::selected (*rows, "History"), 0);
}

// The kept picture moves along with every new column; it must look as the whole history painted
// afresh looks (which a change of look forces), at any speed and with the glow at its widest.
TEST (WaveformWidget, TheKeptPictureMovesAlongAsTheHistoryPaintedAfreshLooks)
{
    struct Case
    {
        int colourMode, secondSource;
        float speed, glowAmount;
    };
    // In 300 columns, 450 ticks write 450 columns at speed 1 and 1350 at speed 3, so both
    // histories wrap. At speed 0.5 they write 225, which leaves the oldest part silent.
    for (const auto& c : { Case { WaveformWidget::multibandColumns, WaveformWidget::rightSource, 1.0f, 1.0f },
                           Case { WaveformWidget::accentColumns, WaveformWidget::noSource, 3.0f, 2.0f },
                           Case { 3, WaveformWidget::noSource, 0.5f, 1.0f } })
    {
        const auto where = ::testing::Message() << "mode " << c.colourMode << ", speed " << c.speed << ", glow " << c.glowAmount;
        Waveform moved ({ .glowAmount = c.glowAmount }, 300, 120), afresh ({ .glowAmount = c.glowAmount }, 300, 120);
        for (auto* waveform : { &moved, &afresh })
        {
            auto& widget = waveform->harness.as<WaveformWidget>();
            widget.setColourMode (c.colourMode);
            widget.setSecondSource (c.secondSource);
            widget.setSpeed (c.speed);
        }

        // one painted after every tick, as the heartbeat paints it; the other only at the end
        AudioFeed movedFeed (moved.harness, chordWithNoise (48000.0, 2.0)), afreshFeed (afresh.harness, chordWithNoise (48000.0, 2.0));
        for (int tick = 0; tick < 450; ++tick)
        {
            movedFeed.ticks (1);
            moved.harness.paint();
        }
        afreshFeed.ticks (450);

        // another look and back makes the second picture again from the whole history
        auto& again = afresh.harness.as<WaveformWidget>();
        // The passing mode must differ from the case's own, hence 5 where that is 4. The paint
        // between the two changes matters: without it the mode would be back before a picture was
        // made in the other look.
        again.setColourMode (c.colourMode == 4 ? 5 : 4);
        afresh.harness.paint();
        again.setColourMode (c.colourMode);

        const auto canvas = theme().canvasBackground;
        EXPECT_LE (largestDifference (moved.harness.paint (canvas), afresh.harness.paint (canvas)), 3) << where;
    }
}
