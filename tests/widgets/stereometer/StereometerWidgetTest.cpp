/*
 * Feeds synthetic signals to a stereometer in a test harness and checks what it measures, stores,
 * maps and paints. A small fixture owns the harness and plays audio in 50 ms windows, one tick
 * each, keeping the sample position so that a signal runs on from one call to the next. Tests of
 * measured values play first and read the widget afterwards, since correlation, smoothed peak and
 * dot colours change with the ticks. Point mapping, geometry, layout attributes and settings rows
 * are checked without any audio. Painted images are judged by counting the pixels that pass a
 * colour test.
 */
#include "canvas/kit/look/ColourMaps.h"
#include "tests/widgets/AttributeChecks.h"
#include "tests/widgets/AudioFeed.h"
#include "tests/widgets/SettingsRows.h"
#include "tests/widgets/WidgetTestSupport.h"
#include "widgets/stereometer/StereometerWidget.h"

#include <gtest/gtest.h>

using namespace widgettest;

namespace
{
struct Stereometer
{
    // The pixel checks count on this size: 300 px less two 6 px margins give a correlation bar 288
    // px wide.
    explicit Stereometer (Look look = {}) : harness ("stereometer", look) { harness.setSize (300, 300); }

    StereometerWidget& widget() { return harness.as<StereometerWidget>(); }

    /** Ticks with a fresh 50 ms window of the signal each time. */
    void play (const Signal& signal, int ticks)
    {
        // 2400 frames at 48 kHz make the 50 ms. The feed lives for one call, so the position is
        // handed in and taken back; starting from 0 each time would replay the same stretch of
        // signal.
        AudioFeed feed (harness, signal);
        feed.position = position;
        feed.ticks (ticks, 2400);
        position = feed.position;
    }

    WidgetHarness harness;
    int position = 0;
};

// Plays real blocks of zeros, so a tick measures a quiet window and not the end of the last tone.
Signal silence()
{
    return [] (int, int) { return 0.0f; };
}
} // namespace

TEST (StereometerWidget, AFreshStereometerIsScaledWithMultibandDotsAndAllItsDefaults)
{
    Stereometer meter;
    juce::XmlElement saved ("Widget");
    meter.widget().saveAttributes (saved);
    // Mode 3 is the scaled mode and dotMode 1 the multiband colouring, so neither default is the
    // zero value. The string also fixes the order in which the attributes are written.
    EXPECT_EQ (singleLine (saved), R"(<Widget mode="3" style="0" dotMode="1" stereoUnipolar="0" stereoGain="0" stereoCorrBar="1" )"
                                   R"(showBg="1" showGuides="1"/>)");
}

TEST (StereometerWidget, ValuesAreKeptUnclampedAndOldLayoutsNameTheGuidesLimits)
{
    struct Row
    {
        Attributes attributes;
        const char* key;
        const char* readBack;
    };
    // Numbers outside the known choices survive loading, so the code that uses them has to cope:
    // plotGain holds a gain that is too large to its top step, and the settings editor selects a
    // row it has. Text that is not a number turns into 0. stereoLimits stands in for showGuides
    // when that key is absent; with both present showGuides wins, whichever value it has.
    const Row rows[] = {
        { { { "mode", "9" } }, "mode", "9" },
        { { { "style", "-3" } }, "style", "-3" },
        { { { "dotMode", "12" } }, "dotMode", "12" },
        { { { "stereoGain", "6" } }, "stereoGain", "6" },
        { { { "stereoGain", "nan" } }, "stereoGain", "0" },
        { { { "stereoUnipolar", "1" } }, "stereoUnipolar", "1" },
        { { { "stereoCorrBar", "0" } }, "stereoCorrBar", "0" },
        { { { "stereoLimits", "0" } }, "showGuides", "0" },
        { { { "stereoLimits", "1" } }, "showGuides", "1" },
        { { { "stereoLimits", "0" }, { "showGuides", "1" } }, "showGuides", "1" },
        { { { "stereoLimits", "1" }, { "showGuides", "0" } }, "showGuides", "0" },
    };
    for (const auto& row : rows)
    {
        EXPECT_EQ (readBack ("stereometer", row.attributes, row.key), row.readBack) << singleLine (widgetElement (row.attributes));
        // An empty string means the key is absent, so a layout read with the old name is saved
        // with the new one.
        EXPECT_EQ (readBack ("stereometer", row.attributes, "stereoLimits"), "") << "never written";
    }
}

TEST (StereometerWidget, AllKeysRoundTripThroughACanvasLayoutInOrder)
{
    // Each value differs from its default, so a key lost in saving or loading would come back
    // changed. The order is the one saveAttributes writes.
    expectRoundTripInOrder ("stereometer", widgetElement ({ { "mode", "0" }, { "style", "1" }, { "dotMode", "7" }, { "stereoUnipolar", "1" },
                                                            { "stereoGain", "3" }, { "stereoCorrBar", "0" }, { "showBg", "0" },
                                                            { "showGuides", "0" } }));
}

TEST (StereometerWidget, CorrelationReadsTheRelationOfTheChannels)
{
    struct Row
    {
        const char* name;
        Signal signal;
        float low, high;
    };
    // The limits are tight where the result is exact: equal channels give 1, inverted ones -1. A
    // silent right channel has no energy to divide by and must give 0, not NaN. Noise scatters:
    // over 2400 independent pairs the spread is about 1 / sqrt (2400) = 0.02, inside the 0.05
    // allowed.
    const Row rows[] = {
        { "mono", sine (440.0, 0.5f), 0.999f, 1.0f },
        { "inverted", sine (440.0, 0.5f, 48000.0, true), -1.0f, -0.999f },
        { "independent noise", [] (int frame, int channel) { return 0.5f * noiseAt (frame, channel); }, -0.05f, 0.05f },
        { "right silent", [] (int frame, int channel) { return channel == 0 ? 0.5f * noiseAt (frame, 0) : 0.0f; }, 0.0f, 0.0f },
    };
    for (const auto& row : rows)
    {
        // A new meter for each row, as the correlation is smoothed and would carry over from the
        // last signal; 80 ticks let it settle.
        Stereometer meter;
        meter.play (row.signal, 80);
        const auto correlation = meter.widget().getCorrelation();
        // NaN would fail the range checks below as well, but this check names the cause.
        EXPECT_TRUE (std::isfinite (correlation)) << row.name;
        EXPECT_GE (correlation, row.low) << row.name;
        EXPECT_LE (correlation, row.high) << row.name;
    }
}

TEST (StereometerWidget, SilenceHalvesTheCorrelationEachTickAndRaisesTheAutomaticGainTo24)
{
    Stereometer meter;
    meter.play (sine (440.0, 0.5f), 80);
    ASSERT_NEAR (meter.widget().getCorrelation(), 1.0f, 1.0e-3f);
    const auto loudGain = meter.widget().plotGain();
    // The automatic gain brings the smoothed peak to 0.92 of full scale: 0.92 / 0.5 = 1.84.
    EXPECT_NEAR (loudGain, 0.92f / 0.5f, 0.05f) << "a sine of 0.5 in both channels peaks at 0.5";

    // Starts from the measured value, which smoothing leaves only close to 1. Silence then halves
    // it with each tick: 0.5, 0.25, 0.125, 0.0625, 0.03125.
    auto expected = meter.widget().getCorrelation();
    for (int tick = 0; tick < 5; ++tick)
    {
        meter.play (silence(), 1);
        expected *= 0.5f;
        EXPECT_FLOAT_EQ (meter.widget().getCorrelation(), expected) << "tick " << tick;
    }

    // the smoothed peak loses 1.5 % a tick; the gain stops at 24
    const auto before = meter.widget().getPeakSmoothed();
    meter.play (silence(), 1);
    EXPECT_FLOAT_EQ (meter.widget().getPeakSmoothed(), before * 0.985f);
    // The gain reaches 24 once the peak is down to 0.92 / 24 = 0.038. From 0.5 that takes about
    // 170 ticks at a factor of 0.985, so 300 are ample.
    meter.play (silence(), 300);
    EXPECT_EQ (meter.widget().plotGain(), 24.0f);
}

TEST (StereometerWidget, AChosenGainCountsOutsideScaledModeOnly)
{
    Stereometer meter;
    meter.play (sine (440.0, 0.5f), 40);
    // No tick runs after this, so the automatic gain stays put for the rows that expect it.
    const auto automatic = meter.widget().plotGain();

    struct Row
    {
        int mode, gain;
        float expected;
    };
    // The chosen steps double: 1 gives 1, 3 gives 4, 4 gives 8. A gain above 4 acts as 4 and a
    // negative one as 1, while 0 asks for the automatic gain. Scaled mode ignores the choice.
    const Row rows[] = {
        { StereometerWidget::lissajousMode, 3, 4.0f },
        { StereometerWidget::linearMode, 3, 4.0f },
        { StereometerWidget::linearMode, 4, 8.0f },
        { StereometerWidget::linearMode, 1, 1.0f },
        { StereometerWidget::linearMode, 9, 8.0f },
        { StereometerWidget::linearMode, -2, 1.0f },
        { StereometerWidget::scaledMode, 3, automatic },
        { StereometerWidget::linearMode, 0, automatic },
    };
    for (const auto& row : rows)
    {
        meter.widget().setMode (row.mode);
        meter.widget().setGain (row.gain);
        EXPECT_FLOAT_EQ (meter.widget().plotGain(), row.expected) << "mode " << row.mode << ", gain " << row.gain;
    }
}

TEST (StereometerWidget, PairsLandOnThePlotAsTheirBalanceAndLevelSay)
{
    Stereometer meter;
    auto& widget = meter.widget();
    // y grows downwards, so a point above the centre has a y below 100.
    const juce::Point<float> centre { 100.0f, 100.0f };
    constexpr float radius = 50.0f;

    struct Row
    {
        int mode;
        bool unipolar;
        float left, right;
        juce::Point<float> expected;
    };
    // Polar, worked: (0.5, 0.5) has the length 0.7071; times 0.7071 that is 0.5, and times the
    // radius 25 px straight up, so y = 75. Left only lies flat to the left at 0.35355 x 50 =
    // 17.6777 px. Equal sizes of opposite sign still point up; two negative values point down
    // unless unipolar folds them. Lissajous is x = 100 + 50 (L - R) / 2 and y = 100 - 50 (L + R) /
    // 2, so (1, 0) lands on (125, 75).
    const Row rows[] = {
        // polar: level 0.70710677 x |(L, R)| on the radius, balance as the angle from the vertical
        { StereometerWidget::scaledMode, false, 0.5f, 0.5f, { 100.0f, 75.0f } },
        { StereometerWidget::scaledMode, false, -0.5f, -0.5f, { 100.0f, 125.0f } },
        { StereometerWidget::linearMode, false, 0.5f, 0.0f, { 100.0f - 17.6777f, 100.0f } },
        { StereometerWidget::linearMode, false, 0.0f, 0.5f, { 100.0f + 17.6777f, 100.0f } },
        { StereometerWidget::linearMode, false, 0.5f, -0.5f, { 100.0f, 75.0f } },
        { StereometerWidget::linearMode, false, 4.0f, 4.0f, { 100.0f, 50.0f } },      // the radius at most
        { StereometerWidget::linearMode, true, -0.5f, -0.5f, { 100.0f, 75.0f } },     // folded up
        // Lissajous: full-scale mono at the top vertex, left only on the upper-right edge
        { StereometerWidget::lissajousMode, false, 1.0f, 1.0f, { 100.0f, 50.0f } },
        { StereometerWidget::lissajousMode, false, 1.0f, 0.0f, { 125.0f, 75.0f } },
        { StereometerWidget::lissajousMode, false, 0.5f, -0.5f, { 125.0f, 100.0f } },
        { StereometerWidget::lissajousMode, true, -1.0f, -1.0f, { 100.0f, 50.0f } },
    };
    for (const auto& row : rows)
    {
        widget.setMode (row.mode);
        widget.setUnipolar (row.unipolar);
        // A gain of 1 keeps the automatic gain out of it, so the point depends on the pair, the
        // mode and the polarity alone.
        const auto point = widget.mapPoint (row.left, row.right, centre, radius, 1.0f);
        EXPECT_NEAR (point.x, row.expected.x, 1.0e-3f) << "mode " << row.mode << " (" << row.left << ", " << row.right << ")";
        EXPECT_NEAR (point.y, row.expected.y, 1.0e-3f) << "mode " << row.mode << " (" << row.left << ", " << row.right << ")";
    }
}

TEST (StereometerWidget, ThePlotAndTheBarShareTheWidget)
{
    Stereometer meter;
    auto& widget = meter.widget();
    // Margins of 6 px leave 200 by 100. The bar takes the lowest 14 px with a gap of 4 px above
    // it, and the plot keeps 82, so half its shorter side is 41 and the radius 0.94 of that.
    meter.harness.setSize (212, 112);
    auto layout = widget.geometry();
    EXPECT_EQ (layout.bar, juce::Rectangle<float> (6.0f, 92.0f, 200.0f, 14.0f));
    EXPECT_EQ (layout.plot, juce::Rectangle<float> (6.0f, 6.0f, 200.0f, 82.0f));
    EXPECT_EQ (layout.centre, juce::Point<float> (106.0f, 47.0f));
    EXPECT_FLOAT_EQ (layout.scopeRadius, 0.94f * 41.0f);

    widget.setMode (StereometerWidget::linearMode);
    widget.setUnipolar (true);
    widget.setCorrelationBar (false);
    // Read again, as the earlier layout does not follow the setters. Without the bar the plot is
    // 100 px high. Folded points need only the upper half, so the centre drops to y = 103 and the
    // radius of 94 reaches up to y = 9, which leaves 3 px free at both ends.
    layout = widget.geometry();
    EXPECT_TRUE (layout.bar.isEmpty());
    EXPECT_EQ (layout.centre, juce::Point<float> (106.0f, 56.0f + 0.47f * 100.0f));
    EXPECT_FLOAT_EQ (layout.scopeRadius, 94.0f);

    // The two margins together are wider than 11 px; the radius has to stop at 0 and not turn
    // negative.
    meter.harness.setSize (11, 40);   // nothing but the centre
    EXPECT_FLOAT_EQ (widget.geometry().scopeRadius, 0.0f);
}

TEST (StereometerWidget, DotsTakeTheBalanceInRgbAndTheBandsInMultiband)
{
    Stereometer meter;
    auto& widget = meter.widget();
    widget.setDotMode (StereometerWidget::rgbDots);
    struct Row
    {
        float left, right;
        juce::Colour colour;
    };
    // Only the balance counts, not level or sign: left alone is red, right alone blue even at
    // -0.5, and equal channels are green at 0.85.
    for (const auto row : { Row { 0.5f, 0.0f, juce::Colour::fromFloatRGBA (1.0f, 0.0f, 0.0f, 1.0f) },
                            Row { 0.0f, -0.5f, juce::Colour::fromFloatRGBA (0.0f, 0.0f, 1.0f, 1.0f) },
                            Row { 0.3f, 0.3f, juce::Colour::fromFloatRGBA (0.0f, 0.85f, 0.0f, 1.0f) } })
    {
        meter.play ([row] (int, int channel) { return channel == 0 ? row.left : row.right; }, 1);
        // One colour for each frame of the window. The size is asserted first because front() on
        // an empty list is undefined.
        ASSERT_EQ (widget.getColours().size(), 2400u);
        EXPECT_EQ (widget.getColours().front(), row.colour) << row.left << ", " << row.right;
    }

    // Static dots keep the accent even while the colours of an earlier tick fit
    Stereometer rightOnly ({ .glow = false });
    rightOnly.widget().setDotMode (StereometerWidget::rgbDots);
    // Noise spreads the dots out; a constant would map each pair to the same spot and leave too
    // few pixels to count.
    rightOnly.play ([] (int frame, int channel) { return channel == 1 ? 0.5f * noiseAt (frame, 1) : 0.0f; }, 1);
    // Blue must lead red by more than 40. In the accent FF5B5B red leads, 255 against 91, so
    // static dots cannot pass.
    const auto bluish = [] (juce::Colour c) { return c.getAlpha() > 0 && c.getBlue() > c.getRed() + 40; };
    auto image = rightOnly.harness.paint();
    ASSERT_GT (countPixels (image, image.getBounds(), bluish), 100) << "right-heavy dots are blue";
    rightOnly.widget().setDotMode (StereometerWidget::staticDots);
    // The RGB colours of the last tick are still there, one for each dot, so painting has to go by
    // the dot mode and not by whether colours exist.
    ASSERT_EQ (rightOnly.widget().getColours().size(), 2400u);
    image = rightOnly.harness.paint();
    EXPECT_EQ (countPixels (image, image.getBounds(), bluish), 0);

    // a low tone reads red, a high one blue
    widget.setDotMode (StereometerWidget::multibandDots);
    // Three windows let the band split settle on the new tone, and back() takes the last frame,
    // the one furthest from the change.
    meter.play (sine (60.0, 0.5f), 3);
    const auto low = widget.getColours().back();
    EXPECT_GT (low.getRed(), 200);
    EXPECT_LT (low.getBlue(), 60);
    meter.play (sine (9000.0, 0.5f), 3);
    const auto high = widget.getColours().back();
    EXPECT_GT (high.getBlue(), 200);
    EXPECT_LT (high.getRed(), 60);

    // maps by level: silence at 0.32 of the map
    widget.setDotMode (3);
    meter.play (silence(), 1);
    EXPECT_EQ (widget.getColours().front(), colourMapColour (2, 0.32f));
}

TEST (StereometerWidget, CorrelationModeWritesTheNumberAndTheBarFillsToIt)
{
    // a phase shift of acos 0.873 between equal sines: whole periods in the window correlate 0.873
    const auto shift = std::acos (0.873);
    const Signal shifted = [shift] (int frame, int channel)
    {
        // A period of 1000 Hz takes 48 frames, so each window of 2400 holds exactly 50 of them and
        // the correlation equals the cosine of the shift.
        return 0.5f * (float) std::sin (2.0 * std::numbers::pi * 1000.0 * frame / 48000.0 + (channel == 1 ? shift : 0.0));
    };

    Stereometer meter ({ .glow = false });
    auto& widget = meter.widget();
    widget.setMode (StereometerWidget::correlationMode);
    meter.play (shifted, 80);
    EXPECT_NEAR (widget.getCorrelation(), 0.873f, 1.0e-3f);
    EXPECT_EQ (widget.correlationText(), "Correlation 0.87");

    // the track starts after the "-1" label and 2 px, and keeps 2 px and 16 px for "+1"
    const auto image = meter.harness.paint();
    const auto bar = widget.geometry().bar;
    // In numbers: the bar is 288 px wide, the track 252 px from x = 24, and its centre is at x =
    // 150. The fill should cover 126 x 0.873 = 110 px to the right of it.
    const auto track = juce::Rectangle<float> (bar.getX() + 18.0f, bar.getY() + 3.0f, bar.getWidth() - 36.0f, bar.getHeight() - 6.0f);
    const auto row = (int) track.getCentreY();
    const auto accent = juce::Colour (0xFFFF5B5B);
    const auto filled = countPixels (image, { 0, row, image.getWidth(), 1 }, [accent] (juce::Colour c) { return c == accent; });
    EXPECT_NEAR (filled, track.getWidth() / 2.0f * 0.873f, 1.5f);
    EXPECT_EQ (countPixels (image, { 0, row, (int) track.getCentreX(), 1 }, [accent] (juce::Colour c) { return c == accent; }), 0)
        << "a positive correlation fills to the right of the centre";

    // without the backdrop only the number marks the plot area, around its centre
    widget.loadAttributes (widgetElement ({ { "showBg", "0" } }));
    const auto plot = widget.geometry().plot.toNearestInt();
    const auto text = meter.harness.paint();
    const auto inked = [] (juce::Colour c) { return c.getAlpha() != 0; };
    // The plot is 270 px high here, so the number has to stay within 12 px above and below its
    // middle: rows 123 to 146 may hold ink, the rest none.
    EXPECT_GT (countPixels (text, plot, inked), 100);
    EXPECT_EQ (countPixels (text, plot.withHeight (plot.getHeight() / 2 - 12), inked), 0);
    EXPECT_EQ (countPixels (text, plot.withTrimmedTop (plot.getHeight() / 2 + 12), inked), 0);
}

TEST (StereometerWidget, TheAppWideColourMapPicksTheSameMapOrStaticDots)
{
    Stereometer meter;
    // Id 0 and a negative id both give static dots. Ids 1 and 5 are stored one higher, because dot
    // mode 1 is already the multiband colouring.
    for (const auto& [id, dotMode] : { std::pair { 0, 0 }, { -1, 0 }, { 1, 2 }, { 5, 6 } })
    {
        meter.widget().applyColourMap (id);
        EXPECT_EQ (meter.widget().getDotMode(), dotMode) << id;
    }
}

TEST (StereometerWidget, ModeAndGradientRowsMapThroughTheirOrderTables)
{
    Stereometer meter;
    auto& widget = meter.widget();
    int changes = 0;
    auto editor = widget.createSettingsEditor ([&] { ++changes; });
    // Points into the editor, so it is of use only as long as that editor lives.
    auto* rows = &settingsrows::stackOf (*editor);

    EXPECT_EQ (settingsrows::captions (*rows).joinIntoString ("|"),
               "[Display]|Mode|Polarity|Gain|Style|[Look]|Gradient|Correlation bar|Background|Guides");
    EXPECT_EQ (settingsrows::items (*rows, "Mode").joinIntoString ("|"), "Scaled|Linear|Lissajous|Correlation");
    EXPECT_EQ (settingsrows::items (*rows, "Gradient").joinIntoString ("|"), "Static|RGB|Multiband|Magma|Viridis|Ice|Mono|Neon");
    // Row numbers are not the stored values: mode 3 is row 0, dotMode 1 is row 2, and the default
    // polarity, not unipolar, is row 1.
    EXPECT_EQ (settingsrows::selected (*rows, "Mode"), 0);
    EXPECT_EQ (settingsrows::selected (*rows, "Gradient"), 2);
    EXPECT_EQ (settingsrows::selected (*rows, "Polarity"), 1);

    settingsrows::choose (*rows, "Mode", 2);
    EXPECT_EQ (widget.getMode(), StereometerWidget::lissajousMode);
    settingsrows::choose (*rows, "Gradient", 1);
    EXPECT_EQ (widget.getDotMode(), StereometerWidget::rgbDots);
    settingsrows::choose (*rows, "Polarity", 0);
    EXPECT_TRUE (widget.isUnipolar());
    settingsrows::choose (*rows, "Gain", 4);
    EXPECT_EQ (widget.getGain(), 4);
    settingsrows::choose (*rows, "Style", 1);
    EXPECT_EQ (widget.getStyle(), StereometerWidget::lineStyle);
    settingsrows::flip (*rows, "Correlation bar", false);
    EXPECT_FALSE (widget.showsCorrelationBar());
    settingsrows::flip (*rows, "Guides", false);
    EXPECT_FALSE (widget.getBackdrop().showGuides);
    // Five choices and two flips, each reported once.
    EXPECT_EQ (changes, 7);

    // values no row stores select the first rows
    widget.setMode (8);
    widget.setDotMode (-4);
    widget.setStyle (5);
    widget.setGain (11);
    // Replaces the first editor, so the rows have to be fetched again before they are used. The
    // callback can be empty as nothing is chosen below.
    editor = widget.createSettingsEditor ({});
    rows = &settingsrows::stackOf (*editor);
    EXPECT_EQ (settingsrows::selected (*rows, "Mode"), 0);
    EXPECT_EQ (settingsrows::selected (*rows, "Gradient"), 0);
    EXPECT_EQ (settingsrows::selected (*rows, "Style"), 0);
    // The gain goes to the other end: 11 selects row 4, the step to which plotGain holds it too.
    EXPECT_EQ (settingsrows::selected (*rows, "Gain"), 4);
}
