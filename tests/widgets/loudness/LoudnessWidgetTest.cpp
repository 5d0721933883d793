/*
 * Feeds synthetic audio tick by tick to a loudness widget in a harness and checks its readings,
 * its texts, its painted pixels and its saved settings. Frames gather into 100 ms blocks, blocks
 * fill a history of at most 30, and the readings average what that history holds. The peak in the
 * caption is kept apart from the blocks, so it shows before the first block is complete and
 * outlasts the history. Most expectations therefore rest on counting ticks: at 48 kHz, six ticks
 * of 800 frames make one block.
 */
#include "tests/widgets/AttributeChecks.h"
#include "tests/widgets/AudioFeed.h"
#include "tests/widgets/SettingsRows.h"
#include "tests/widgets/WidgetTestSupport.h"
#include "widgets/loudness/LoudnessWidget.h"

#include <gtest/gtest.h>

using namespace widgettest;

namespace
{
// The infinity sign takes three UTF-8 bytes, which juce::String's plain char constructor does not
// accept, hence fromUTF8.
const juce::String minusInfinity = juce::String::fromUTF8 ("-\xe2\x88\x9e");

struct Loudness
{
    explicit Loudness (Look look = {}) : harness ("loudness", look) { harness.setSize (275, 242); }

    LoudnessWidget& widget() { return harness.as<LoudnessWidget>(); }

    WidgetHarness harness;
};
} // namespace

TEST (LoudnessWidget, SilenceReadsMinusInfinityWithAnEmptyBar)
{
    Loudness meter ({ .glow = false });
    EXPECT_EQ (meter.widget().valueText(), minusInfinity);
    EXPECT_EQ (meter.widget().captionText(), "LUFS-M   peak " + minusInfinity);

    // Sixty ticks complete ten blocks, so from here on the reading comes from measured silence and
    // not from an empty history.
    AudioFeed (meter.harness, [] (int, int) { return 0.0f; }).ticks (60);
    EXPECT_EQ (meter.widget().getHistory().count, 10);
    for (const auto mode : { 0, 1, 2, 3 })
        EXPECT_EQ (meter.widget().readingFor (mode), LoudnessWidget::silentReading) << mode;
    EXPECT_EQ (meter.widget().valueText(), minusInfinity);
    EXPECT_EQ (meter.widget().captionText(), "LUFS-M   peak " + minusInfinity);

    // the bar's well holds no accent
    const auto image = meter.harness.paint();
    const auto accent = juce::Colour (0xFFFF5B5B);
    // Only pixels of exactly this colour count; a blended shade of the accent would not be
    // noticed.
    EXPECT_EQ (countPixels (image, image.getBounds(), [accent] (juce::Colour c) { return c == accent; }), 0);
}

TEST (LoudnessWidget, AMinus20DecibelSineReadsMinus20LufsAndMinus23DecibelsRms)
{
    Loudness meter;
    // 200 ticks are 160000 frames or 33 whole blocks, enough to fill the 30 that the short-term
    // reading spans.
    AudioFeed (meter.harness, sine (1000.0, 0.1f)).ticks (200);
    struct Row
    {
        int mode;
        double reading;
        const char* caption;
    };
    // A sine of amplitude 0.1 has a mean square of 0.005 in each channel, which is -23.01 dB.
    // Loudness adds the two channels up to 0.01, hence -20. The peak is the amplitude itself, so
    // it stays the same in each mode.
    for (const auto row : { Row { 0, -20.0, "LUFS-M" }, Row { 1, -20.0, "LUFS-S" }, Row { 2, -23.01, "RMS" }, Row { 3, -23.01, "RMS" } })
    {
        meter.widget().setMode (row.mode);
        EXPECT_NEAR (meter.widget().readingFor (row.mode), row.reading, 0.1) << row.mode;
        EXPECT_EQ (meter.widget().captionText(), juce::String (row.caption) + "   peak -20.0") << row.mode;
    }
    meter.widget().setMode (0);
    EXPECT_EQ (meter.widget().valueText(), juce::String (meter.widget().readingFor (0), 1));
}

TEST (LoudnessWidget, BlocksOf100MillisecondsFillTheHistoryAndTheReadingAveragesWhatThereIs)
{
    Loudness meter;
    AudioFeed feed (meter.harness, sine (1000.0, 0.1f));
    // Five ticks are 4000 frames, 800 short of a block.
    feed.ticks (5);
    EXPECT_EQ (meter.widget().getHistory().count, 0);
    EXPECT_EQ (meter.widget().valueText(), minusInfinity);
    feed.ticks (1);
    EXPECT_EQ (meter.widget().getHistory().count, 1) << "six ticks of 800 frames make a block";
    EXPECT_NE (meter.widget().valueText(), minusInfinity);
    // Forty more blocks make 41 in all, yet the count stops at 30 because the oldest ones drop
    // out.
    feed.ticks (6 * 40);
    EXPECT_EQ (meter.widget().getHistory().count, 30);
}

TEST (LoudnessWidget, ARateChangeRestartsTheMeterUntilItsFirstNewBlock)
{
    Loudness meter;
    AudioFeed before (meter.harness, sine (1000.0, 0.5f, 44100.0), 44100.0);
    before.ticks (60, 735);
    ASSERT_EQ (meter.widget().getHistory().count, 10);
    ASSERT_EQ (meter.widget().getBlockLength(), 4410);

    AudioFeed after (meter.harness, sine (1000.0, 0.1f), 48000.0);
    // The first tick at the new rate already empties the history and sets the new block length;
    // five ticks more complete the first block.
    after.ticks (1);
    EXPECT_EQ (meter.widget().getBlockLength(), 4800);
    EXPECT_EQ (meter.widget().getHistory().count, 0);
    after.ticks (4);
    EXPECT_EQ (meter.widget().valueText(), minusInfinity);
    EXPECT_EQ (meter.widget().captionText(), "LUFS-M   peak -20.0") << "the loud peak went with the old rate";
    after.ticks (1);
    EXPECT_NE (meter.widget().valueText(), minusInfinity);
    EXPECT_EQ (meter.widget().getHistory().count, 1);

    // a move of half a hertz is no change
    AudioFeed (meter.harness, sine (1000.0, 0.1f, 48000.4), 48000.4).ticks (1);
    // A restart would give 0 here, and a single tick is too short to add a block, so 1 means the
    // history was kept.
    EXPECT_EQ (meter.widget().getHistory().count, 1);
}

TEST (LoudnessWidget, TheReadingStaysFiniteAtRatesWhereTheShelfWouldBeAboveNyquist)
{
    struct Row
    {
        double rate;
        double frequency;
    };
    // The rows 3363.9 and 3364.0 put the Nyquist frequency at 1681.95 and 1682 Hz, so they differ
    // by only a twentieth of a hertz there.
    const Row rows[] = {
        { 1234.5678, 100.0 }, { 2000.0, 100.0 }, { 3000.0, 440.0 }, { 3363.9, 440.0 },
        { 3364.0, 440.0 },    { 8000.0, 1000.0 }, { 192000.0, 1000.0 },
    };
    for (const auto& row : rows)
    {
        Loudness meter;
        AudioFeed (meter.harness, sine (row.frequency, 0.5f, row.rate), row.rate).ticks (60 * 5);
        for (const auto mode : { 0, 1 })
        {
            const auto reading = meter.widget().readingFor (mode);
            EXPECT_TRUE (std::isfinite (reading)) << row.rate << " Hz";
            // a sine of 0.5 in both channels: -6 dB less a little K-weighting at low tones
            EXPECT_GT (reading, -9.0) << row.rate << " Hz";
            EXPECT_LT (reading, -3.0) << row.rate << " Hz";
        }
    }
}

TEST (LoudnessWidget, ThePeakStaysAfterATransient)
{
    Loudness meter;
    // One negative sample in the second channel shows that the peak takes magnitudes and looks
    // beyond the first channel; 0.5 is -6.02 dB.
    AudioFeed feed (meter.harness, [] (int frame, int channel) { return frame == 400 && channel == 1 ? -0.5f : 0.0f; });
    feed.ticks (1);
    // Ten seconds push the block with the transient out of the three-second history, so the value
    // falls back to silence while the peak stays.
    feed.ticks (600);
    EXPECT_EQ (meter.widget().captionText(), "LUFS-M   peak -6.0");
    EXPECT_EQ (meter.widget().valueText(), minusInfinity);
}

TEST (LoudnessWidget, AWidgetWithoutRoomForItsBandsDrawsItsBackgroundOnly)
{
    Loudness loud, empty;
    for (auto* meter : { &loud, &empty })
        meter->harness.setSize (200, 15);
    AudioFeed (loud.harness, sine (1000.0, 0.5f)).ticks (30);
    // One meter has five blocks of a loud tone and the other has none, so equal pictures mean that
    // nothing drawn depends on the audio.
    EXPECT_EQ (differingPixels (loud.harness.paint(), empty.harness.paint(), { 0, 0, 200, 15 }), 0);
}

TEST (LoudnessWidget, ModeAndBackdropRoundTripAndAnUnknownModeReadsAsMomentary)
{
    Loudness meter;
    juce::XmlElement saved ("Widget");
    meter.widget().saveAttributes (saved);
    EXPECT_EQ (singleLine (saved), R"(<Widget mode="0" showBg="1" showGuides="1"/>)");

    expectRoundTripInOrder ("loudness", widgetElement ({ { "mode", "1" }, { "showBg", "0" }, { "showGuides", "0" } }));

    meter.widget().loadAttributes (widgetElement ({ { "mode", "7" } }));
    // The unknown number is kept as loaded, not clamped; the readings, the caption and the
    // settings row each fall back to momentary.
    EXPECT_EQ (meter.widget().getMode(), 7);
    AudioFeed (meter.harness, sine (1000.0, 0.1f)).ticks (30);
    EXPECT_EQ (meter.widget().readingFor (7), meter.widget().readingFor (0));
    EXPECT_TRUE (meter.widget().captionText().startsWith ("LUFS-M"));

    int changes = 0;
    const auto editor = meter.widget().createSettingsEditor ([&] { ++changes; });
    const auto& rows = settingsrows::stackOf (*editor);
    // The guides are saved as an attribute but have no row here.
    EXPECT_EQ (settingsrows::captions (rows).joinIntoString ("|"), "[Display]|Mode|[Look]|Background");
    EXPECT_EQ (settingsrows::items (rows, "Mode").joinIntoString ("|"), "LUFS Momentary|LUFS Short-term|RMS Fast|RMS Slow");
    EXPECT_EQ (settingsrows::selected (rows, "Mode"), 0);
    settingsrows::choose (rows, "Mode", 3);
    EXPECT_EQ (meter.widget().getMode(), 3);
    EXPECT_EQ (changes, 1);
}
