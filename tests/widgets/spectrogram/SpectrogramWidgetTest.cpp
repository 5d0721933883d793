/*
 * Checks the spectrogram from FFT size and row powers to the drawn pixels, its saved layout and
 * its settings rows. The tests feed audio to the harness; a tick then analyses what was heard
 * last, writes one line into a ring and moves its next column on, and painting shows the newest
 * line at the right or the bottom. The fixture's widget has its size before a test starts, so
 * tests about size, orientation or the state before a resize build a fresh one. Smoothing carries
 * row powers from tick to tick, which is why the fixture turns it off.
 */
#include "canvas/kit/look/ColourMaps.h"
#include "tests/widgets/AttributeChecks.h"
#include "tests/widgets/AudioFeed.h"
#include "tests/widgets/SettingsRows.h"
#include "tests/widgets/WidgetTestSupport.h"
#include "widgets/spectrogram/SpectrogramWidget.h"

#include <gtest/gtest.h>

using namespace widgettest;

namespace
{
/** A spectrogram 600 x 300 (300 rows, 4096 points while Auto) without smoothing or tilt. */
class SpectrogramTest : public ::testing::Test
{
protected:
    // A smoothing of 1 gives the new spectrum full weight, so a tick's row powers hold nothing of
    // earlier ticks. Without tilt, levels can be compared with the signal's own decibels.
    SpectrogramTest()
    {
        harness.setSize (600, 300);
        widget().setSmoothing (1.0f);
        widget().setTilt (0.0f);
    }

    SpectrogramWidget& widget() { return harness.as<SpectrogramWidget>(); }

    /** The row nearest to a frequency on the axis in use. */
    int rowOf (double hertz)
    {
        const auto axis = widget().axis();
        // Row 0 is the top frequency and the last row 20 Hz, evenly spaced in the logarithm. With
        // 300 rows up to 20 kHz, 1 kHz gives log (20) * 299 / log (1000) = 129.7, so row 130.
        const auto rows = std::log (axis.topFrequency / hertz) * (axis.rows - 1) / std::log (axis.topFrequency / 20.0);
        return juce::roundToInt (rows);
    }

    WidgetHarness harness { "spectrogram" };
};

/** The share of all row power in rows first .. first + count - 1. */
double shareOf (const std::vector<float>& powers, int first, int count)
{
    double inside = 0.0, all = 0.0;
    for (int i = 0; i < (int) powers.size(); ++i)
    {
        all += powers[(size_t) i];
        if (i >= first && i < first + count)
            inside += powers[(size_t) i];
    }
    // Silent rows sum to 0; the share is then 0 instead of a division by zero.
    return all > 0.0 ? inside / all : 0.0;
}
} // namespace

TEST_F (SpectrogramTest, TheFactoryMakesASpectrogramThatSavesTheOrderAskedForBeforeItsFirstResize)
{
    WidgetServices services = harness.services.get();
    auto made = createWidget ("spectrogram", services);
    auto* spectrogram = dynamic_cast<SpectrogramWidget*> (made.get());
    ASSERT_NE (spectrogram, nullptr);
    EXPECT_FALSE (spectrogram->isPrepared());
    EXPECT_EQ (spectrogram->getOrderInUse(), -1);

    // nothing has run yet: the order kept is the one asked for, not the -1 of no order in use
    juce::XmlElement saved ("Widget");
    spectrogram->saveAttributes (saved);
    EXPECT_EQ (singleLine (saved), R"(<Widget reassign="0" smoothAlpha="0.75" autoFft="1" fftOrder="12" tilt="3" colorMap="1" )"
                                   R"(spectroOrient="0" spectroCurve="0" spectroBoost="0" showBg="1" showGuides="1"/>)");

    // a layout read before any resize keeps its fixed order through a save
    spectrogram->loadAttributes (widgetElement ({ { "autoFft", "0" }, { "fftOrder", "11" } }));
    juce::XmlElement again ("Widget");
    spectrogram->saveAttributes (again);
    EXPECT_EQ (again.getStringAttribute ("fftOrder"), "11");
}

TEST_F (SpectrogramTest, TheAutomaticOrderFollowsTheFrequencyAxisLength)
{
    struct Row
    {
        int orientation;
        int width, height;
        int order;
    };
    // The axis is the height when horizontal and the width when vertical. The sizes lie on both
    // sides of the two steps: up to 239 px order 11, from 240 order 12, from 420 order 13.
    const Row rows[] = {
        { 0, 600, 239, 11 }, { 0, 600, 240, 12 }, { 0, 600, 419, 12 }, { 0, 600, 420, 13 }, { 0, 100, 3, 11 },
        { 1, 239, 600, 11 }, { 1, 240, 600, 12 }, { 1, 419, 600, 12 }, { 1, 420, 600, 13 },
    };
    for (const auto& row : rows)
    {
        WidgetHarness fresh ("spectrogram");
        auto& spectrogram = fresh.as<SpectrogramWidget>();
        spectrogram.setOrientation (row.orientation);
        fresh.setSize (row.width, row.height);
        EXPECT_EQ (spectrogram.getOrderInUse(), row.order) << row.width << " x " << row.height << ", orientation " << row.orientation;
    }
}

TEST_F (SpectrogramTest, FixedOrdersAreLimitedAndAutomaticOnesIgnoreTheLayoutsOrder)
{
    widget().loadAttributes (widgetElement ({ { "autoFft", "0" }, { "fftOrder", "20" } }));
    // Fixed orders stay within 10 to 14, that is 1024 to 16384 points.
    EXPECT_EQ (widget().getOrderInUse(), 14);

    widget().loadAttributes (widgetElement ({ { "autoFft", "0" }, { "fftOrder", "3" } }));
    EXPECT_EQ (widget().getOrderInUse(), 10);

    // switched back to Auto, the axis's order comes at once, whatever the layout says
    widget().loadAttributes (widgetElement ({ { "autoFft", "1" }, { "fftOrder", "14" } }));
    // 300 rows lie between 240 and 419, hence 12; saving then writes that order and not the 14
    // from the layout.
    EXPECT_EQ (widget().getOrderInUse(), 12);
    juce::XmlElement saved ("Widget");
    widget().saveAttributes (saved);
    EXPECT_EQ (saved.getStringAttribute ("fftOrder"), "12");
}

TEST_F (SpectrogramTest, SharpPutsASinesEnergyIntoTheTwoRowsAroundItAndClassicSpreadsIt)
{
    // 1024 points: bins 47 Hz apart, rows about 23 Hz apart around 1 kHz
    widget().loadAttributes (widgetElement ({ { "autoFft", "0" }, { "fftOrder", "10" } }));
    harness.audio (sine (1000.0, 0.5, 48000.0), 16384);
    const auto axis = widget().axis();
    // The sine falls between two rows, at 129.7, so rows 129 and 130 should share its power.
    const auto exact = std::log (axis.topFrequency / 1000.0) * (axis.rows - 1) / std::log (axis.topFrequency / 20.0);
    const auto below = (int) std::floor (exact);
    const auto litRows = [this]
    {
        int lit = 0;
        // Half amplitude reads about -12 dB in the classic mode, so -30 dB counts the rows within
        // some 18 dB of the peak.
        for (const auto level : widget().getRowLevels())
            lit += level > -30.0f ? 1 : 0;
        return lit;
    };

    widget().setReassign (true);
    harness.tick();
    EXPECT_GT (shareOf (widget().getRowPowers(), below, 2), 0.97);
    EXPECT_LE (litRows(), 2);

    // The audio is the same; with smoothing at 1, the next tick leaves nothing of the sharp
    // spectrum in the rows.
    widget().setReassign (false);
    harness.tick();
    // The Hann main lobe is four bins wide, 4 x 47 = 188 Hz, or about eight rows here.
    EXPECT_LT (shareOf (widget().getRowPowers(), below, 2), 0.6);
    EXPECT_GE (litRows(), 6) << "every row that touches the Hann main lobe";
}

TEST_F (SpectrogramTest, LevelsReachTheMapsEndAtMinus6DecibelsOrMinus62WithFullBrightness)
{
    struct Row
    {
        float level;
        int curve;
        float boost;
        int index;
    };
    // Without boost the scale runs from -90 dB to -6 dB: -48 dB gives 42 / 84 * 255 = 127.5, so
    // 128. Full boost brings the top down to -62 dB, and -63 dB gives 27 / 28 * 255 = 246. Curve 1
    // follows amplitude: -26 dB is 20 dB below the top, a tenth, so 25.5 becomes 26. The unknown
    // curve 7 reads like 0.
    const Row rows[] = {
        { -6.0f, 0, 0.0f, 255 },   { 0.0f, 0, 0.0f, 255 },   { -7.0f, 0, 0.0f, 252 },  { -90.0f, 0, 0.0f, 0 },
        { -100.0f, 0, 0.0f, 0 },   { -62.0f, 0, 1.0f, 255 }, { -63.0f, 0, 1.0f, 246 }, { -48.0f, 0, 0.0f, 128 },
        { -6.0f, 1, 0.0f, 255 },   { -26.0f, 1, 0.0f, 26 },  { -6.0f, 0, -1.0f, 0 },   { -48.0f, 7, 0.0f, 128 },
    };
    for (const auto& row : rows)
        EXPECT_EQ (SpectrogramWidget::intensityIndex (row.level, row.curve, row.boost), row.index)
            << row.level << " dB, curve " << row.curve << ", boost " << row.boost;

    // a full-scale sine on a bin (85 of 4096 at 48 kHz) reads -6 dB on the Hann spectrum: its row
    // is drawn in the map's last colour
    constexpr double onBin = 85.0 * 48000.0 / 4096.0;
    harness.audio (sine (onBin, 1.0, 48000.0), 16384);
    harness.tick();
    const auto row = rowOf (onBin);
    // The row nearest by rounding need not carry the highest level, so its neighbours count too.
    EXPECT_NEAR (juce::jmax (widget().getRowLevels()[(size_t) row - 1], widget().getRowLevels()[(size_t) row],
                             widget().getRowLevels()[(size_t) row + 1]),
                 -6.02f, 0.01f);
    const auto image = harness.paint();
    const auto newest = image.getWidth() - 1;
    int endColour = 0;
    for (int y = row - 2; y <= row + 2; ++y)
        endColour += image.getPixelAt (newest, y) == colourMapColour (1, 1.0f) ? 1 : 0;
    EXPECT_GE (endColour, 1);
}

TEST_F (SpectrogramTest, TheTiltRaisesRowsAboveOneKilohertzBySixDecibelsAnOctave)
{
    harness.tick();
    // A copy, because the next tick writes new levels.
    const auto flat = widget().getRowLevels();
    widget().setTilt (6.0f);
    harness.tick();
    const auto& tilted = widget().getRowLevels();

    // rows are about 2.3 % apart, so the nearest row lies within a tenth of a decibel
    EXPECT_NEAR (tilted[(size_t) rowOf (2000.0)] - flat[(size_t) rowOf (2000.0)], 6.0f, 0.15f);
    // 4 kHz lies two octaves above 1 kHz, so 2 x 6 = 12 dB.
    EXPECT_NEAR (tilted[(size_t) rowOf (4000.0)] - flat[(size_t) rowOf (4000.0)], 12.0f, 0.15f);
    // Rows below 1 kHz stay as they are. Even 999 Hz qualifies: its nearest row, 130, stands for
    // about 992 Hz.
    for (const auto hertz : { 999.0, 500.0, 20.0 })
        EXPECT_FLOAT_EQ (tilted[(size_t) rowOf (hertz)], flat[(size_t) rowOf (hertz)]) << hertz;
}

TEST_F (SpectrogramTest, MediumSmoothingHalvesAStoppedTonesPowerEachTick)
{
    widget().setSmoothing (0.5f);
    harness.audio (sine (1000.0, 0.5, 48000.0), 16384);
    // With a weight of a half, the gap to the steady power halves per tick, so after 30 ticks the
    // row has settled.
    harness.tick (30);
    const auto row = (size_t) rowOf (1000.0);
    auto before = widget().getRowPowers()[row];
    ASSERT_GT (before, 0.0f);

    // Enough silence to push the tone out of the whole FFT window; a remainder would add power and
    // spoil the ratio of 0.5.
    harness.audio (silence, 16384);
    for (int tick = 0; tick < 3; ++tick)
    {
        harness.tick();
        const auto now = widget().getRowPowers()[row];
        EXPECT_NEAR (now / before, 0.5f, 1.0e-4f) << tick;
        before = now;
    }
}

TEST_F (SpectrogramTest, ASmoothingOfZeroOrBelowCountsAsAbsent)
{
    // 0 would hold every row at -100 dB for ever, a negative weight would make the powers run away
    struct Row
    {
        const char* value;
        float smoothing;
        int item;   // Off, Light, Medium
    };
    // Zero, negative values and nan fall back to the default 0.75. The others are kept even
    // without a matching item: 0.6 and 1.5 then show Light.
    for (const auto& row : { Row { "0", 0.75f, 1 }, Row { "-0.5", 0.75f, 1 }, Row { "nan", 0.75f, 1 }, Row { "0.6", 0.6f, 1 },
                             Row { "0.5", 0.5f, 2 }, Row { "0.995", 0.995f, 0 }, Row { "1.5", 1.5f, 1 } })
    {
        WidgetHarness fresh ("spectrogram");
        fresh.setSize (300, 200);
        auto& spectrogram = fresh.as<SpectrogramWidget>();
        spectrogram.loadAttributes (widgetElement ({ { "smoothAlpha", row.value } }));
        EXPECT_FLOAT_EQ (spectrogram.getSmoothing(), row.smoothing) << row.value;

        const auto editor = spectrogram.createSettingsEditor ({});
        EXPECT_EQ (settingsrows::selected (settingsrows::stackOf (*editor), "Smoothing"), row.item) << row.value;

        fresh.audio (sine (1000.0, 0.5, 48000.0), 16384);
        fresh.tick (3);
        // The rows must follow the sound. At weight 0.5, three ticks reach 1 - 0.5^3 = 87.5 % of
        // the power, 0.6 dB short of the whole.
        EXPECT_GT (*std::max_element (spectrogram.getRowLevels().begin(), spectrogram.getRowLevels().end()), -20.0f) << row.value;
    }

    widget().setSmoothing (0.0f);
    widget().setSmoothing (-2.0f);
    EXPECT_FLOAT_EQ (widget().getSmoothing(), 1.0f) << "the setter ignores them too";
}

TEST_F (SpectrogramTest, EachTickWritesOneColumnAndTheNewestIsDrawnAtTheRightOrTheBottom)
{
    for (const auto vertical : { false, true })
    {
        WidgetHarness fresh ("spectrogram");
        auto& spectrogram = fresh.as<SpectrogramWidget>();
        spectrogram.setOrientation (vertical ? 1 : 0);
        fresh.setSize (200, 200);
        // Silence first, so that the lines just before the tone are written and dark, unlike the
        // never written ones at the oldest end.
        fresh.audio (silence, 16384);
        fresh.tick (50);
        EXPECT_EQ (spectrogram.getRing().getNextColumn(), 50);
        fresh.audio (sine (1000.0, 1.0, 48000.0), 16384);
        fresh.tick();
        EXPECT_EQ (spectrogram.getRing().getNextColumn(), 51);

        // the one loud line is the last: at x 199 (y 199 when vertical), never before it
        const auto image = fresh.paint();
        // 200 rows from 20 kHz down to 20 Hz: 0.4337 * 199 = 86.3, so row 86, counted along x when
        // vertical.
        const auto row = juce::roundToInt (std::log (20000.0 / 1000.0) * 199.0 / std::log (1000.0));
        const auto at = [&] (int line) { return vertical ? image.getPixelAt (row, line) : image.getPixelAt (line, row); };
        EXPECT_GT (at (199).getBrightness(), 0.8f) << (vertical ? "vertical" : "horizontal");
        EXPECT_LT (at (198).getBrightness(), 0.1f) << (vertical ? "vertical" : "horizontal");
        EXPECT_EQ (at (0), juce::Colours::black) << "never written";

        // high frequencies at the top, or at the left when vertical
        const auto highRow = vertical ? image.getPixelAt (5, 199) : image.getPixelAt (199, 5);
        EXPECT_LT (highRow.getBrightness(), 0.1f);
    }
}

TEST_F (SpectrogramTest, AResizeStretchesTheHistoryAndWritingGoesOnAtTheOldestEnd)
{
    WidgetHarness fresh ("spectrogram");
    auto& spectrogram = fresh.as<SpectrogramWidget>();
    spectrogram.setSmoothing (1.0f);
    fresh.setSize (400, 200);
    // the older half loud, the newer half silent
    fresh.audio (sine (1000.0, 1.0, 48000.0), 16384);
    fresh.tick (200);
    fresh.audio (silence, 16384);
    fresh.tick (200);
    // 400 ticks fill the 400 columns exactly, so the next one to write is 0 again, the oldest.
    ASSERT_EQ (spectrogram.getRing().getNextColumn(), 0);

    // Stretched by two, the edge between loud and silent moves from column 200 to 400. Pixel 300
    // is therefore loud, though in the old width it was silent.
    fresh.setSize (800, 200);
    EXPECT_EQ (spectrogram.getRing().getNextColumn(), 0);
    const auto row = juce::roundToInt (std::log (20000.0 / 1000.0) * 199.0 / std::log (1000.0));
    const auto image = fresh.paint();
    EXPECT_GT (image.getPixelAt (300, row).getBrightness(), 0.8f);
    EXPECT_LT (image.getPixelAt (500, row).getBrightness(), 0.1f);

    // the next line replaces the oldest, so the picture moves one pixel to the left
    fresh.tick();
    // The edge is now at 399; 395 and 403 lie a few pixels off on either side, so blending at the
    // edge would not matter.
    const auto moved = fresh.paint();
    EXPECT_GT (moved.getPixelAt (395, row).getBrightness(), 0.8f);
    EXPECT_LT (moved.getPixelAt (403, row).getBrightness(), 0.1f);
    EXPECT_GT (image.getPixelAt (0, row).getBrightness(), 0.8f);
    EXPECT_LT (moved.getPixelAt (799, row).getBrightness(), 0.1f) << "the new silent line at the right";
}

TEST_F (SpectrogramTest, BeforeItsFirstResizeItPaintsOnlyItsBackground)
{
    WidgetHarness fresh ("spectrogram");
    auto& spectrogram = fresh.as<SpectrogramWidget>();
    fresh.tick();
    juce::Image image (juce::Image::ARGB, 20, 20, true);
    {
        juce::Graphics g (image);
        spectrogram.paint (g);
    }
    EXPECT_EQ (image.getPixelAt (10, 10), juce::Colour (0xFF0A0A0C));

    spectrogram.getBackdrop().showBg = false;
    // Cleared to transparent, so that a pixel still transparent afterwards shows that nothing was
    // painted.
    image.clear (image.getBounds());
    {
        juce::Graphics g (image);
        spectrogram.paint (g);
    }
    EXPECT_EQ (image.getPixelAt (10, 10), juce::Colour());
    EXPECT_EQ (spectrogram.getRing().getNextColumn(), 0) << "ticks wait for the first resize";
}

TEST_F (SpectrogramTest, LayoutValuesAreReadAsTheirRulesSay)
{
    // Key, value in the layout, value saved again. A colour map of 9 or an orientation of 5 passes
    // unlimited, while values that are not finite fall back to the default.
    expectReadBack ("spectrogram", {
        { "reassign", "1", "1" },        { "tilt", "4.5", "4.5" },         { "tilt", "nan", "3" },         { "colorMap", "9", "9" },
        { "spectroOrient", "5", "5" },   { "spectroCurve", "3", "3" },     { "spectroBoost", "2.5", "2.5" }, { "spectroBoost", "-1", "-1" },
        { "spectroBoost", "inf", "0" },  { "showBg", "0", "0" },           { "showGuides", "0", "0" },     { "autoFft", "0", "0" },
    });
}

TEST_F (SpectrogramTest, TheElevenKeysRoundTripThroughALayoutInOrder)
{
    // Each value differs from its default, so a key that failed to load or save would show up.
    expectRoundTripInOrder ("spectrogram", widgetElement ({ { "reassign", "1" }, { "smoothAlpha", "0.5" }, { "autoFft", "0" }, { "fftOrder", "13" },
                                                            { "tilt", "6" }, { "colorMap", "3" }, { "spectroOrient", "1" }, { "spectroCurve", "1" },
                                                            { "spectroBoost", "0.35" }, { "showBg", "0" }, { "showGuides", "0" } }));
}

TEST_F (SpectrogramTest, TheRowsSetTheirSettingsAndReportEachChange)
{
    widget().loadAttributes (widgetElement ({ { "tilt", "4.5" } }));
    int changes = 0;
    const auto editor = widget().createSettingsEditor ([&changes] { ++changes; });
    const auto& rows = settingsrows::stackOf (*editor);
    EXPECT_EQ (settingsrows::captions (rows), juce::StringArray ({ "[Analysis]", "Mode", "Curve", "Smoothing", "FFT size", "Tilt", "[Look]",
                                                                   "Orientation", "Gradient", "Brightness", "Background" }));
    EXPECT_EQ (settingsrows::items (rows, "FFT size"), juce::StringArray ({ "Auto", "1024", "2048", "4096", "8192", "16384" }));
    EXPECT_EQ (settingsrows::selected (rows, "Tilt"), 0) << "4.5 has no item";

    settingsrows::choose (rows, "Mode", 1);
    settingsrows::choose (rows, "Curve", 1);
    settingsrows::choose (rows, "Smoothing", 2);
    // Item 5 is 16384 points; past Auto, the order is the item plus 9.
    settingsrows::choose (rows, "FFT size", 5);
    EXPECT_EQ (widget().getOrderInUse(), 14);
    settingsrows::choose (rows, "Tilt", 2);
    settingsrows::choose (rows, "Gradient", 4);
    settingsrows::slide (rows, "Brightness", 0.5);
    settingsrows::flip (rows, "Background", false);
    // One report for each of the eight rows touched since the editor was made.
    EXPECT_EQ (changes, 8);

    juce::XmlElement saved ("Widget");
    widget().saveAttributes (saved);
    EXPECT_EQ (singleLine (saved), R"(<Widget reassign="1" smoothAlpha="0.5" autoFft="0" fftOrder="14" tilt="6" colorMap="4" )"
                                   R"(spectroOrient="0" spectroCurve="1" spectroBoost="0.5" showBg="0" showGuides="1"/>)");

    // Auto: the axis's order at once; a new orientation rebuilds the picture
    settingsrows::choose (rows, "FFT size", 0);
    EXPECT_EQ (widget().getOrderInUse(), 12);
    // Moves the ring on to column 5, so that the 0 below proves a restart.
    harness.tick (5);
    settingsrows::choose (rows, "Orientation", 1);
    EXPECT_TRUE (widget().isVertical());
    EXPECT_EQ (widget().getRing().getNextColumn(), 0);
    EXPECT_EQ (widget().getOrderInUse(), 13) << "600 px across";
    EXPECT_EQ (changes, 10);
}

TEST_F (SpectrogramTest, TheAppColourMapIsTakenAsItIs)
{
    for (const auto id : { 0, 3, 7 })
    {
        widget().applyColourMap (id);
        EXPECT_EQ (widget().getColourMap(), id);
    }
}
