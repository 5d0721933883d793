/*
 * Checks the VU meter from its level arithmetic up to its painted pixels. The rise, fall and peak
 * hold are tested first on a bare state through the static applyBallistics, then the same numbers
 * are expected from a widget that gets audio blocks and ticks. The fixture sends one full window
 * before each tick, so a tick measures only the signal just given. Level, held peak and clip light
 * live on in the meter state between ticks, which is why the order and number of windows matter.
 * Other tests cover attributes, labels, settings rows and painting.
 */
#include "tests/widgets/AttributeChecks.h"
#include "tests/widgets/AudioFeed.h"
#include "tests/widgets/SettingsRows.h"
#include "tests/widgets/WidgetTestSupport.h"
#include "widgets/vuMeter/VuMeterWidget.h"

#include <gtest/gtest.h>

using namespace widgettest;

namespace
{
using MeterState = VuMeterWidget::MeterState;

/** A full window (50 ms at 48 kHz) of one value in each channel. */
Signal constant (float left, float right)
{
    // The RMS of a constant is its own size, so the expected decibels follow from the value: 0.5
    // reads -6.02 dB.
    return [=] (int, int channel) { return channel == 0 ? left : right; };
}

struct VuMeter
{
    explicit VuMeter (Look look = {}) : harness ("vuMeter", look) { harness.setSize (120, 300); }

    VuMeterWidget& widget() { return harness.as<VuMeterWidget>(); }

    /** A new 50 ms window of the signal, then a tick. */
    void window (const Signal& signal, int ticks = 1)
    {
        for (int i = 0; i < ticks; ++i)
        {
            // Audio has to come before the tick, which measures what has arrived by then.
            harness.audio (signal, 2400);
            harness.tick();
        }
    }

    WidgetHarness harness;
};
} // namespace

TEST (VuMeterWidget, AFreshMeterIsStereoFastAccentAndEmpty)
{
    VuMeter meter;
    auto& widget = meter.widget();
    EXPECT_EQ (widget.getChannel(), 0);
    EXPECT_TRUE (widget.isFast());
    // -120 is the state before any tick; measured silence settles at -100 instead.
    EXPECT_EQ (widget.getMeterA().level, -120.0f);
    EXPECT_EQ (widget.getMeterB().peak, -120.0f);
    EXPECT_FALSE (widget.getMeterA().clip);

    juce::XmlElement saved ("Widget");
    widget.saveAttributes (saved);
    EXPECT_EQ (singleLine (saved), R"(<Widget channel="0" fast="1" colorMap="0" showBg="1" showGuides="1"/>)");
}

TEST (VuMeterWidget, TheChannelIsHeldToItsListAndOtherValuesAreKept)
{
    // The channel is held to 0 to 4, so 7 becomes 4 and -2 becomes 0; text that is not a number
    // gives 0. A colour map outside the list keeps its number through loading and saving.
    expectReadBack ("vuMeter", {
        { "channel", "7", "4" },       // outside the list no tick would measure
        { "channel", "-2", "0" },
        { "channel", "nan", "0" },
        { "channel", "3", "3" },
        { "colorMap", "9", "9" },      // kept; drawn through the Accent map
        { "colorMap", "-4", "-4" },
        { "fast", "0", "0" },
        { "showBg", "0", "0" },
        { "showGuides", "0", "0" },
    });

    // channel 7 becomes Side: it measures and is labelled S
    VuMeter side;
    side.widget().loadAttributes (widgetElement ({ { "channel", "7" } }));
    // Side is (L - R) / 2, here 0.5 or -6.02 dB, while mid would be silent. Ten fast ticks
    // suffice: of the 114 dB up from -120, 0.4^10 or about 0.012 dB is left.
    side.window (constant (0.5f, -0.5f), 10);
    EXPECT_NEAR (side.widget().getMeterA().level, -6.02f, 0.05f);
    EXPECT_EQ (side.widget().meterLabel (0), "S");
}

TEST (VuMeterWidget, AllFiveKeysRoundTripThroughACanvasLayout)
{
    // Each value differs from its default, so a key that is dropped on the way would show.
    expectRoundTripInOrder ("vuMeter", widgetElement ({ { "channel", "2" }, { "fast", "0" }, { "colorMap", "5" }, { "showBg", "0" },
                                                        { "showGuides", "0" } }));
}

TEST (VuMeterWidget, BallisticsRiseAndFallAsTheirFactorsSay)
{
    struct Row
    {
        bool fast;
        std::vector<float> levels;   // after each tick of 0 dB, from a meter at -100 dB
    };
    // A tick covers a fixed share of the distance in decibels, 0.6 fast and 0.35 slow. From -100
    // to 0 the fast meter has 40, 16 and then 6.4 dB left to go, the slow one 65, 42.25 and
    // 27.4625.
    const Row rows[] = {
        { true, { -40.0f, -16.0f, -6.4f } },
        { false, { -65.0f, -42.25f, -27.4625f } },
    };
    for (const auto& row : rows)
    {
        MeterState meter;
        meter.level = -100.0f;
        for (const auto expected : row.levels)
        {
            VuMeterWidget::applyBallistics (meter, 0.0f, 0.0f, row.fast);
            EXPECT_NEAR (meter.level, expected, 1.0e-3f) << (row.fast ? "fast" : "slow");
        }
    }

    // slow: about -3.2 dB after eight ticks; falling: fast 0.3, slow 0.1 of the way
    MeterState slow;
    slow.level = -100.0f;
    // 0.65^8 = 0.0319 of the 100 dB remain.
    for (int i = 0; i < 8; ++i)
        VuMeterWidget::applyBallistics (slow, 0.0f, 0.0f, false);
    EXPECT_NEAR (slow.level, -3.19f, 0.01f);

    // Over the same 100 dB a falling meter moves 30 or 10 dB in its first tick, where a rising one
    // moves 60 or 35.
    for (const auto& [fast, expected] : { std::pair { true, -30.0f }, std::pair { false, -10.0f } })
    {
        MeterState falling;
        falling.level = 0.0f;
        VuMeterWidget::applyBallistics (falling, -100.0f, -100.0f, fast);
        EXPECT_NEAR (falling.level, expected, 1.0e-4f);
    }
}

TEST (VuMeterWidget, AJumpFromSilenceToFullScaleReadsTheTableThroughTheScope)
{
    for (const bool fast : { true, false })
    {
        VuMeter meter;
        meter.widget().setChannel (VuMeterWidget::leftChannel);
        meter.widget().setFast (fast);

        // silence (no block yet reads as zeros): the level settles at the floor, the bar stays empty
        meter.harness.tick (60);
        EXPECT_NEAR (meter.widget().getMeterA().level, -100.0f, 1.0e-3f);
        EXPECT_EQ (meter.widget().getMeterA().peak, -100.0f);

        const auto& expected = fast ? std::array { -40.0f, -16.0f, -6.4f } : std::array { -65.0f, -42.25f, -27.4625f };
        for (const auto level : expected)
        {
            // Left at full scale sets a target of 0 dB from the first tick on, because the window
            // holds nothing of the silence before.
            meter.window (constant (1.0f, 0.0f));
            EXPECT_NEAR (meter.widget().getMeterA().level, level, 1.0e-3f) << (fast ? "fast" : "slow");
        }
    }
}

TEST (VuMeterWidget, TheHeldPeakWaits48TicksThenFalls06DecibelsATick)
{
    MeterState meter;
    // Level and peak are passed separately. The peak of 0 exceeds that of the fresh state and
    // starts the hold.
    VuMeterWidget::applyBallistics (meter, -10.0f, 0.0f, true);
    EXPECT_EQ (meter.peak, 0.0f);

    for (int tick = 1; tick <= 48; ++tick)
    {
        VuMeterWidget::applyBallistics (meter, -30.0f, -20.0f, true);
        ASSERT_EQ (meter.peak, 0.0f) << "tick " << tick;
    }
    // 33 falls of 0.6 reach -19.8; the next would give -20.4 and so stops at the current peak of
    // -20.
    for (int tick = 1; tick <= 33; ++tick)
    {
        VuMeterWidget::applyBallistics (meter, -30.0f, -20.0f, true);
        ASSERT_NEAR (meter.peak, -0.6f * (float) tick, 1.0e-3f) << "tick " << tick;
    }
    VuMeterWidget::applyBallistics (meter, -30.0f, -20.0f, true);
    EXPECT_EQ (meter.peak, -20.0f) << "never below the current peak";

    // a new peak at or above the held one holds again
    VuMeterWidget::applyBallistics (meter, -30.0f, -20.0f, true);
    EXPECT_EQ (meter.holdTicks, 48);
}

TEST (VuMeterWidget, ASampleWithinATenthOfADecibelOfFullScaleLightsTheDotFor90Ticks)
{
    const auto withOneSample = [] (float amplitude)
    {
        // One sample near 1 among 2400 has an RMS of about 0.02, or -34 dB, so the clip has to be
        // found from the sample peak and not from the level.
        return [amplitude] (int frame, int) { return frame == 1200 ? amplitude : 0.0f; };
    };

    VuMeter meter;
    meter.widget().setChannel (VuMeterWidget::leftChannel);
    // The quieter sample goes first: once lit, the dot would stay on and hide a wrong trigger.
    meter.window (withOneSample (juce::Decibels::decibelsToGain (-0.2f)));
    EXPECT_FALSE (meter.widget().getMeterA().clip) << "-0.2 dBFS does not clip";

    meter.window (withOneSample (juce::Decibels::decibelsToGain (-0.05f)));
    EXPECT_TRUE (meter.widget().getMeterA().clip);
    for (int tick = 1; tick <= 90; ++tick)
    {
        // Silence replaces the loud sample, so the dot is kept lit by its countdown alone, through
        // 90 more ticks and off at the 91st.
        meter.window (constant (0.0f, 0.0f));
        ASSERT_TRUE (meter.widget().getMeterA().clip) << "tick " << tick;
    }
    meter.window (constant (0.0f, 0.0f));
    EXPECT_FALSE (meter.widget().getMeterA().clip);
}

TEST (VuMeterWidget, StereoMeasuresEachSideAndOneChannelLeavesTheSecondMeterAlone)
{
    VuMeter meter;
    meter.window (sine (1000.0, 0.5f), 30);
    EXPECT_NEAR (meter.widget().getMeterA().level, -9.03f, 0.05f);   // 0.5 peak: RMS -9.03 dB
    EXPECT_NEAR (meter.widget().getMeterB().level, -9.03f, 0.05f);

    // Thirty ticks are enough for the right meter to fall from -9.03 to the floor: 91 x 0.7^30
    // leaves about 0.002 dB.
    meter.window (constant (0.25f, 0.0f), 30);
    EXPECT_NEAR (meter.widget().getMeterA().level, -12.04f, 0.05f);
    EXPECT_NEAR (meter.widget().getMeterB().level, -100.0f, 0.05f);

    // a single channel measures into the first meter; the second keeps its state
    struct Row
    {
        int channel;
        float left, right, level;
        const char* label;
    };
    // Mid is (0.5 + 0.1) / 2 = 0.3, or -10.46 dB, and side (0.5 - 0.1) / 2 = 0.2, or -13.98 dB.
    // Unequal channels give four different levels, so a mix-up would show.
    const Row rows[] = {
        { VuMeterWidget::leftChannel, 0.5f, 0.1f, -6.02f, "L" },
        { VuMeterWidget::rightChannel, 0.5f, 0.1f, -20.0f, "R" },
        { VuMeterWidget::midChannel, 0.5f, 0.1f, -10.46f, "M" },
        { VuMeterWidget::sideChannel, 0.5f, 0.1f, -13.98f, "S" },
    };
    for (const auto& row : rows)
    {
        const auto before = meter.widget().getMeterB().level;
        meter.widget().setChannel (row.channel);
        meter.window (constant (row.left, row.right), 40);
        EXPECT_NEAR (meter.widget().getMeterA().level, row.level, 0.05f) << row.label;
        // Compared exactly: a second meter that went on measuring would be pulled from -100
        // towards the -20 dB of the right channel.
        EXPECT_EQ (meter.widget().getMeterB().level, before) << row.label;
        EXPECT_EQ (meter.widget().meterLabel (0), row.label);
    }
}

TEST (VuMeterWidget, AFullScaleSineLightsTheDotHoldsZeroAndFillsAbout95PercentOfTheColumn)
{
    VuMeter meter ({ .glow = false });
    meter.harness.setSize (60, 300);
    meter.widget().setChannel (VuMeterWidget::leftChannel);
    meter.window (sine (1000.0, 1.0f), 40);

    const auto& state = meter.widget().getMeterA();
    EXPECT_TRUE (state.clip);
    EXPECT_NEAR (state.peak, 0.0f, 0.01f);
    // The RMS of a full-scale sine is 1 / sqrt (2), or -3.01 dB, although its peak is at 0 dB.
    EXPECT_NEAR (state.level, -3.01f, 0.02f);

    // the column: inside the 3 px inset and the well's 2 px, above the 14 px label band
    const auto image = meter.harness.paint();
    const int columnTop = 5, columnHeight = 300 - 10 - 14;
    const auto accent = juce::Colour (0xFFFF5B5B);
    // x = 7 is inside the column but clear of the clip dot, 6 px wide around x = 30, whose accent
    // would count as bar. The column is 276 px high, so 0.95 is about 262 px and the tolerance
    // about 1.4 px.
    const auto lit = countPixels (image, { 7, columnTop, 1, columnHeight }, [accent] (juce::Colour c) { return c == accent; });
    EXPECT_NEAR ((double) lit / columnHeight, 0.95, 0.005);

    // the dot: accent at the column's centre, just below its top
    EXPECT_EQ (image.getPixelAt (30, columnTop + 5), accent);
}

TEST (VuMeterWidget, AMeterTooNarrowForItsInsetDrawsNoBarPeakOrGlow)
{
    // (only a clip dot, 6 px wide whatever the meter's width, would show)
    VuMeter meter;
    meter.harness.setSize (9, 200);
    // A peak of 0.5 is far below the clip limit, so the dot stays dark and the image can be fully
    // empty.
    meter.window (sine (1000.0, 0.5f), 5);
    const auto image = meter.harness.paint();
    EXPECT_EQ (countPixels (image, image.getBounds(), [] (juce::Colour c) { return c.getAlpha() != 0; }), 0);
}

TEST (VuMeterWidget, TheAppWideColourMapIsTakenAsItsId)
{
    VuMeter meter;
    // The id is stored as it is, without the shift by one that the stereometer's dot modes need.
    meter.widget().applyColourMap (3);
    EXPECT_EQ (meter.widget().getColourMap(), 3);
}

TEST (VuMeterWidget, RowsSetChannelBallisticsGradientAndBackground)
{
    VuMeter meter;
    auto& widget = meter.widget();
    int changes = 0;
    const auto editor = widget.createSettingsEditor ([&] { ++changes; });
    const auto& rows = settingsrows::stackOf (*editor);

    EXPECT_EQ (settingsrows::captions (rows).joinIntoString ("|"), "[Source]|Channel|[Display]|Ballistics|[Look]|Gradient|Background");
    EXPECT_EQ (settingsrows::items (rows, "Channel").joinIntoString ("|"), "Stereo|Left|Right|Mid|Side");
    EXPECT_EQ (settingsrows::items (rows, "Gradient").joinIntoString ("|"), "Accent|Magma|Viridis|Ice|Mono|Neon");

    // Row numbers are the stored values for Channel and Gradient; Ballistics row 1 is the slow
    // setting, stored as fast = 0.
    settingsrows::choose (rows, "Channel", 3);
    settingsrows::choose (rows, "Ballistics", 1);
    settingsrows::choose (rows, "Gradient", 2);
    settingsrows::flip (rows, "Background", false);
    EXPECT_EQ (widget.getChannel(), 3);
    EXPECT_FALSE (widget.isFast());
    EXPECT_EQ (widget.getColourMap(), 2);
    EXPECT_FALSE (widget.getBackdrop().showBg);
    EXPECT_EQ (changes, 4);
}
