/*
 * Sends generated audio through a harness and checks what the oscilloscope makes of it. Audio is
 * fed first, a tick then lets the widget take it in, and only after that are samples, trace start,
 * band filters or painted pixels read. The widget holds two windows of samples: the trace covers
 * one, and the older part gives the trigger room to look back for a crossing. The remaining tests
 * cover the settings, as they pass through XML, the settings rows and the app's colour map.
 */
#include "canvas/kit/ColourMaps.h"
#include "tests/widgets/AttributeChecks.h"
#include "tests/widgets/AudioFeed.h"
#include "tests/widgets/SettingsRows.h"
#include "tests/widgets/WidgetTestSupport.h"
#include "widgets/common/BandColour.h"
#include "widgets/oscilloscope/OscilloscopeWidget.h"

#include <gtest/gtest.h>

using namespace widgettest;

namespace
{
/** A square wave of that height on both channels, 100 Hz at 48 kHz. */
Signal square (float height)
{
    // Integer division numbers the half periods: frames 0 to 239 give +height, 240 to 479 give
    // -height, and 48000 / 480 is 100 Hz.
    return [height] (int frame, int) { return (frame / 240) % 2 == 0 ? height : -height; };
}

class OscilloscopeTest : public ::testing::Test
{
protected:
    // The pixel checks depend on this size: a height of 200 puts the centre line at 100 and full
    // scale 90 px above and below it.
    OscilloscopeTest() { harness.setSize (400, 200); }

    OscilloscopeWidget& widget() { return harness.as<OscilloscopeWidget>(); }

    WidgetHarness harness { "oscilloscope" };
};
} // namespace

TEST_F (OscilloscopeTest, TheFactoryMakesAnOscilloscopeWithItsDefaults)
{
    WidgetServices services = harness.services.get();
    EXPECT_NE (dynamic_cast<OscilloscopeWidget*> (createWidget ("oscilloscope", services).get()), nullptr);

    juce::XmlElement saved ("Widget");
    widget().saveAttributes (saved);
    // The exact text pins the attributes' names, their order and their defaults, on which saved
    // layouts depend.
    EXPECT_EQ (singleLine (saved), R"(<Widget timeMs="20" trigger="1" colorMode="0" showBg="1" showGuides="1"/>)");
}

TEST_F (OscilloscopeTest, TheWindowIsLimitedTo64To16384SamplesBeforeItIsRounded)
{
    struct Row
    {
        const char* timeMs;
        double rate;
        int window;
    };
    // At 48 kHz 20 ms are 960 samples; 5 ms at 8 kHz would be 40 and rise to 64; 100 ms at 192 kHz
    // would be 19200 and drop to 16384. 3.4e38 ms fits no int, so the limit has to come before the
    // rounding. "nan" falls back to the default 20 ms.
    const Row rows[] = {
        { "20", 48000.0, 960 },     { "5", 8000.0, 64 },     { "100", 192000.0, 16384 }, { "15", 48000.0, 720 },
        { "1e9", 48000.0, 16384 },  { "0", 48000.0, 64 },    { "-5", 44100.0, 64 },      { "3.4e38", 384000.0, 16384 },
        { "nan", 48000.0, 960 },    { "1.3", 48000.0, 64 },  { "10", 44100.0, 441 },
    };
    for (const auto& row : rows)
    {
        WidgetHarness fresh ("oscilloscope");
        fresh.setSize (400, 200);
        auto& scope = fresh.as<OscilloscopeWidget>();
        scope.loadAttributes (widgetElement ({ { "timeMs", row.timeMs } }));
        // The silent frames matter only for the rate they bring; the tick then works out the
        // window from it.
        fresh.audio (silence, 64, row.rate);
        fresh.tick();
        EXPECT_EQ (scope.getWindowSamples(), row.window) << row.timeMs << " ms at " << row.rate;
        EXPECT_EQ (scope.getSamples().size(), 2 * row.window) << row.timeMs << " ms at " << row.rate;
    }

    // 15 ms from a layout windows 15 ms while the row shows its first item
    widget().loadAttributes (widgetElement ({ { "timeMs", "15" } }));
    const auto editor = widget().createSettingsEditor ({});
    EXPECT_EQ (settingsrows::selected (settingsrows::stackOf (*editor), "Window"), 0);
}

TEST_F (OscilloscopeTest, TheTriggerHoldsASineOnItsRisingZeroCrossingFrameAfterFrame)
{
    // 100 Hz at 48 kHz is 480 samples a period; 700 new frames a tick keep moving its phase. The
    // crossings fall between samples, so that rounding cannot pick either side of one.
    const Signal signal = [] (int f, int) { return 0.8f * (float) std::sin (2.0 * std::numbers::pi * (f + 0.3) / 480.0); };
    int frame = 0;
    const auto advance = [&] (int frames)
    {
        // Frame numbers begin at 0 in each block, so the start is added to let the sine run on
        // without a jump between blocks.
        const auto start = frame;
        harness.audio ([&] (int f, int c) { return signal (start + f, c); }, frames);
        frame += frames;
        harness.tick();
    };

    advance (4000);
    const auto first = harness.paint();
    for (int tick = 0; tick < 5; ++tick)
    {
        // 700 frames are one period and 220 samples, so without a trigger the picture would shift
        // by 220 samples a tick.
        advance (700);
        const auto& samples = widget().getSamples();
        const auto start = widget().traceStart();
        // The sample before the start is read next, so a start of 0 has to end the test here.
        ASSERT_GE (start, 1);
        EXPECT_LE (samples[start - 1], 0.0f);
        EXPECT_GT (samples[start], 0.0f);
        // The buffer holds 1920 samples and the newest window starts at 960. The crossing must lie
        // after 1920 - 960 - 480 = 480, less than one period before that window.
        EXPECT_GT (start, samples.size() - 960 - 480) << "the crossing nearest to the newest window";
        EXPECT_LE (differingPixels (first, harness.paint(), first.getBounds()), 40) << "still, tick " << tick;
    }

    widget().setTrigger (false);
    advance (700);
    // With the trigger off the trace starts at the newest window whatever the phase, so the next
    // 700 frames visibly move it.
    EXPECT_EQ (widget().traceStart(), 960);
    const auto drifting = harness.paint();
    advance (700);
    EXPECT_GT (differingPixels (drifting, harness.paint(), first.getBounds()), 400);
}

TEST_F (OscilloscopeTest, WithoutASignalTheTraceLiesOnTheCentreLine)
{
    // Guides and glow are switched off so that the bright pixels counted belong to the trace.
    widget().getBackdrop().showGuides = false;
    harness.tick();
    EXPECT_EQ (widget().traceStart(), widget().getWindowSamples()) << "no crossing: the newest window";
    widget().setGlow (0, 1.0f);
    const auto image = harness.paint();
    EXPECT_GT (countPixels (image, { 0, 99, 400, 2 }, [] (juce::Colour c) { return c.getRed() > 200; }), 350);
    EXPECT_EQ (countPixels (image, { 0, 0, 400, 95 }, [] (juce::Colour c) { return c.getRed() > 200; }), 0);
}

TEST_F (OscilloscopeTest, FullScaleReachesNinetyPercentOfTheHalfHeightAndLouderIsClipped)
{
    widget().setGlow (0, 1.0f);
    // Without background and guides the image is transparent except for the trace, so alpha alone
    // tells where it was drawn.
    widget().getBackdrop() = { false, false };
    harness.audio (square (1.0f), 4000);
    harness.tick();
    const auto fullScale = harness.paint();
    // 4000 frames replace the 1920 samples held, and the block starts at the same phase as the
    // first, so the height is the only difference between the two signals.
    harness.audio (square (2.0f), 4000);
    harness.tick();
    const auto twice = harness.paint();
    EXPECT_EQ (differingPixels (fullScale, twice, fullScale.getBounds()), 0);

    // centre 100, amplitude 90: the trace's flat tops at y 10 and bottoms at y 190
    const auto rowInk = [&] (int y) { return countPixels (fullScale, { 0, y, 400, 1 }, [] (juce::Colour c) { return c.getAlpha() > 128; }); };
    EXPECT_GT (rowInk (10), 100);
    EXPECT_GT (rowInk (190), 100);
    // Rows 7 and 193 lie 3 px beyond the peaks, which leaves room for the thickness of the line.
    EXPECT_EQ (rowInk (7), 0);
    EXPECT_EQ (rowInk (193), 0);
}

TEST_F (OscilloscopeTest, MultiBandDrawsTintedSegmentsWithoutGlowAndFollowsTheRateOnlyWhenItMoves)
{
    const auto chord = chordWithNoise (48000.0);
    widget().getBackdrop() = { false, false };
    harness.audio (chord, 8000);
    harness.tick();
    const auto accent = harness.paint();
    EXPECT_EQ (widget().getBandFilters().getPreparedRate(), 0.0) << "nothing prepared outside Multi-band";
    EXPECT_TRUE (widget().getSampleColours().empty());

    widget().setColourMode (OscilloscopeWidget::bandColours);
    // No new audio is needed: the tick splits the samples already held and gives each a colour, 2
    // x 960 = 1920 of them.
    harness.tick();
    EXPECT_EQ (widget().getBandFilters().getPreparedRate(), 48000.0);
    ASSERT_EQ (widget().getSampleColours().size(), 1920u);
    const auto bands = harness.paint();

    // segments in the samples' band colours: hardly any pixel is the accent
    const auto accentColour = juce::Colour (0xFFFF5B5B);
    // Only nearly opaque pixels count as trace. The check on lit keeps the ratio after it from
    // passing on an empty picture.
    int lit = 0, accented = 0;
    for (int y = 0; y < 200; ++y)
        for (int x = 0; x < 400; ++x)
            if (const auto c = bands.getPixelAt (x, y); c.getAlpha() > 200)
            {
                ++lit;
                accented += canvastest::coloursNear (c.withAlpha (1.0f), accentColour, 30) ? 1 : 0;
            }
    EXPECT_GT (lit, 300);
    EXPECT_LT (accented, lit / 20);

    // no glow: far from the trace nothing is lit, where the accent's glow is
    const auto glowArea = [] (const juce::Image& image)
    {
        // Faint pixels, alpha 1 to 59, stand for glow. The soft edges of the trace can fall in
        // that range too, so the band picture is held to a tenth and not to zero.
        return countPixels (image, image.getBounds(), [] (juce::Colour c) { return c.getAlpha() > 0 && c.getAlpha() < 60; });
    };
    EXPECT_GT (glowArea (accent), 2000);
    EXPECT_LT (glowArea (bands), glowArea (accent) / 10);

    // half a hertz more keeps the filters; a new device rate designs them again
    harness.audio (chord, 100, 48000.5);
    harness.tick();
    EXPECT_EQ (widget().getBandFilters().getPreparedRate(), 48000.0);
    harness.audio (chord, 100, 44100.0);
    harness.tick();
    EXPECT_EQ (widget().getBandFilters().getPreparedRate(), 44100.0);

    // the colours follow the band split sample by sample
    EXPECT_EQ (widget().getSampleColours().size(), (size_t) 2 * 882);
}

TEST_F (OscilloscopeTest, AColourMapDrawsAGradientTraceBrightestAtTheTopAndBottom)
{
    widget().setColourMode (3);   // Viridis
    widget().setGlow (0, 1.0f);
    widget().getBackdrop() = { false, false };
    harness.audio (square (1.0f), 4000);
    harness.tick();
    const auto image = harness.paint();

    // the flat top is Viridis' end; the vertical edges through the centre are its middle
    EXPECT_TRUE (canvastest::coloursNear (image.getPixelAt (200, 10).withAlpha (1.0f), colourMapColour (2, 1.0f), 40));
    int middle = 0;
    for (int x = 0; x < 400; ++x)
        if (const auto c = image.getPixelAt (x, 100); c.getAlpha() > 100)
            middle += canvastest::coloursNear (c.withAlpha (1.0f), colourMapColour (2, 0.5f), 40) ? 1 : 0;
    EXPECT_GT (middle, 0);
}

TEST_F (OscilloscopeTest, TheAppColourMapPicksAColourModeButNeverBands)
{
    struct Row
    {
        int map;
        int mode;
    };
    // Maps from 1 up become the mode one higher, 1 to 2 and 5 to 6, which steps over Multi-band at
    // mode 1. Map 0 and the negative -1 both give the accent, mode 0.
    for (const auto row : { Row { 0, 0 }, Row { 1, 2 }, Row { 2, 3 }, Row { 5, 6 }, Row { -1, 0 } })
    {
        widget().applyColourMap (row.map);
        EXPECT_EQ (widget().getColourMode(), row.mode) << row.map;
    }
}

TEST_F (OscilloscopeTest, TheFiveKeysRoundTripAndBadValuesAreRead)
{
    // Mode 9 lies past the seven gradients the settings offer and still has to be written back
    // unchanged.
    expectRoundTripInOrder ("oscilloscope", widgetElement ({ { "timeMs", "50" }, { "trigger", "0" }, { "colorMode", "9" }, { "showBg", "0" }, { "showGuides", "0" } }));

    // Each entry is a key, the stored text and the text written back. 1e999 is infinite and gives
    // the default like "nan", while 1e300 is finite and becomes the largest float. -4 is kept,
    // since the limit applies to the window in samples and not to the setting.
    expectReadBack ("oscilloscope", { { "timeMs", "nan", "20" }, { "timeMs", "1e999", "20" }, { "timeMs", "1e300", "3.4028235e+38" },
                                      { "timeMs", "-4", "-4" }, { "colorMode", "-3", "-3" }, { "trigger", "no", "0" } });
}

TEST_F (OscilloscopeTest, TheRowsSetTheirSettingsAndReportEachChange)
{
    int changes = 0;
    const auto editor = widget().createSettingsEditor ([&changes] { ++changes; });
    const auto& rows = settingsrows::stackOf (*editor);
    EXPECT_EQ (settingsrows::captions (rows),
               juce::StringArray ({ "[Display]", "Window", "Trigger", "[Look]", "Gradient", "Background", "Guides" }));
    EXPECT_EQ (settingsrows::items (rows, "Window"), juce::StringArray ({ "5 ms", "10 ms", "20 ms", "50 ms", "100 ms" }));
    EXPECT_EQ (settingsrows::items (rows, "Gradient"), juce::StringArray ({ "Accent", "Multi-band", "Magma", "Viridis", "Ice", "Mono", "Neon" }));
    EXPECT_EQ (settingsrows::selected (rows, "Window"), 2);

    // Items are chosen by index, so 4 is "100 ms" and the 1 for Gradient is "Multi-band". Every
    // call moves a setting off its default, and five calls must give five reports.
    settingsrows::choose (rows, "Window", 4);
    settingsrows::flip (rows, "Trigger", false);
    settingsrows::choose (rows, "Gradient", 1);
    settingsrows::flip (rows, "Background", false);
    settingsrows::flip (rows, "Guides", false);
    EXPECT_EQ (changes, 5);

    juce::XmlElement saved ("Widget");
    widget().saveAttributes (saved);
    EXPECT_EQ (singleLine (saved), R"(<Widget timeMs="100" trigger="0" colorMode="1" showBg="0" showGuides="0"/>)");
}
