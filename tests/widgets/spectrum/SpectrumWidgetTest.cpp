/*
 * Checks the spectrum widget's levels, its falling and held peaks, highlight and readout, along
 * with its layout keys and settings rows. A test plays a signal long enough to fill the FFT, may
 * move the clocks on, and ticks; the tick turns the last samples and the time passed into the
 * analyser's bins, which painting and the readout then use. Time comes from two fields of the
 * fixture, so decay can be checked to a hundredth of a decibel. Tones whose level is checked sit
 * on exact bins, which keeps leakage out of the expected values.
 */
#include "tests/widgets/AttributeChecks.h"
#include "tests/widgets/AudioFeed.h"
#include "tests/widgets/SettingsRows.h"
#include "tests/widgets/WidgetTestSupport.h"
#include "widgets/spectrum/SpectrumAxis.h"
#include "widgets/spectrum/SpectrumWidget.h"

#include <gtest/gtest.h>

using namespace widgettest;

namespace
{
// At this rate a 2048-point FFT has bins 25 Hz apart: 500 Hz is bin 20, 2 kHz bin 80.
constexpr double binRate = 51200.0;
constexpr double sixtieth = 1000.0 / 60.0;

/** A spectrum 400 px wide (2048 points while Auto) on clocks the test moves. */
class SpectrumTest : public ::testing::Test
{
protected:
    SpectrumTest()
    {
        harness.setSize (400, 200);
        // The clocks read the fixture's fields whenever they are called, so a test moves time by
        // changing them and does not hang on the machine's speed.
        widget().setClocks ({ [this] { return highResolutionMs; }, [this] { return milliseconds; } });
    }

    SpectrumWidget& widget() { return harness.as<SpectrumWidget>(); }
    const FftAnalyser& bins() { return widget().getAnalyser(); }

    /** Moves both clocks on, then ticks. */
    void tickAfter (double ms)
    {
        highResolutionMs += ms;
        // The whole-millisecond clock rounds a sixtieth to 17 ms, so it runs ahead a little: 748
        // ms after 44 ticks, against 733.3.
        milliseconds += (juce::uint32) std::lround (ms);
        harness.tick();
    }

    // 16384 samples fill even the largest FFT, order 14, so nothing of an earlier signal stays in
    // the window.
    void play (const Signal& signal, double rate = binRate) { harness.audio (signal, 16384, rate); }

    WidgetHarness harness { "spectrum" };
    double highResolutionMs = 5000.0;
    juce::uint32 milliseconds = 5000;
};
} // namespace

TEST_F (SpectrumTest, TheFactoryMakesASpectrumWithItsDefaults)
{
    WidgetServices services = harness.services.get();
    EXPECT_NE (dynamic_cast<SpectrumWidget*> (createWidget ("spectrum", services).get()), nullptr);

    juce::XmlElement saved ("Widget");
    widget().saveAttributes (saved);
    EXPECT_EQ (singleLine (saved), R"(<Widget autoFFT="1" fftOrder="11" scale="0" spectrumShape="1" showNote="1" spectrumPeakHold="1" )"
                                   R"(spectrumSlope="0" spectrumFall="2.4" colorMap="1" highlight="0" highlightAmount="0.7" showBg="1" showGuides="1"/>)");
    // Peaks fall at 0.42 of the bins' rate: 1.008 dB a sixtieth, or 60.48 dB a second.
    EXPECT_FLOAT_EQ (bins().peakFallRate, 0.42f * 2.4f);
    EXPECT_TRUE (widget().showsFontAndGlow());
}

TEST_F (SpectrumTest, AFullScaleSineOnABinReadsZeroDecibels)
{
    play (sine (500.0, 1.0, binRate));
    tickAfter (sixtieth);
    EXPECT_NEAR (bins().level[20], 0.0f, 0.01f);
    EXPECT_NEAR (bins().fallingLevel[20], 0.0f, 0.01f) << "the attack is instant";
    EXPECT_LT (bins().level[40], -90.0f);
}

TEST_F (SpectrumTest, AutomaticSizeFollowsTheWidthAndAFixedOneDoesNot)
{
    struct Row
    {
        bool automatic;
        int order;
        int width;
        int points;
    };
    // Auto goes by the width, with a step between 450 and 451 px, and ignores the order 13 of the
    // third row. Fixed orders give 2^13 = 8192 and 2^14 = 16384 points whatever the width.
    for (const auto row : { Row { true, 11, 450, 2048 }, Row { true, 11, 451, 4096 }, Row { true, 13, 1200, 4096 },
                            Row { false, 13, 300, 8192 }, Row { false, 14, 451, 16384 } })
    {
        WidgetHarness fresh ("spectrum");
        fresh.setSize (row.width, 200);
        auto& spectrum = fresh.as<SpectrumWidget>();
        juce::XmlElement element ("Widget");
        element.setAttribute ("autoFFT", row.automatic ? 1 : 0);
        element.setAttribute ("fftOrder", row.order);
        spectrum.loadAttributes (element);
        fresh.tick();
        EXPECT_EQ (spectrum.getAnalyser().size, row.points) << row.width << " px, order " << row.order;
    }
}

TEST_F (SpectrumTest, BinsFallAt144DecibelsASecondAndPeaksHoldThreeQuartersOfASecondThenFallAt60)
{
    play (sine (500.0, 1.0, binRate));
    tickAfter (sixtieth);
    play (silence);

    // The fall of 2.4 is in decibels a sixtieth, so 144 a second; the floor of -100 dB is met at
    // tick 42 (42 * 2.4 = 100.8). The peaks still hold at tick 44, since 0.75 s is 45 sixtieths.
    for (int tick = 1; tick <= 44; ++tick)
    {
        tickAfter (sixtieth);
        ASSERT_NEAR (bins().fallingLevel[20], juce::jmax (-100.0f, -2.4f * (float) tick), 0.01f) << tick;
        ASSERT_NEAR (bins().peakLevel[20], 0.0f, 0.01f) << "held at " << tick << " sixtieths";
    }
    for (int tick = 45; tick <= 90; ++tick)
        tickAfter (sixtieth);
    // the hold ends within a tick of 0.75 s
    EXPECT_NEAR (bins().peakLevel[20], -60.48f * 0.75f, 1.01f);
    EXPECT_FLOAT_EQ (bins().fallingLevel[20], -100.0f);

    // a stalled clock counts as 0.1 s, a racing one as 1/240 s
    play (sine (500.0, 1.0, binRate));
    tickAfter (sixtieth);
    play (silence);
    // 3000 ms are cut to 0.1 s, giving 144 * 0.1 = 14.4 dB.
    tickAfter (3000.0);
    EXPECT_NEAR (bins().fallingLevel[20], -14.4f, 0.01f);
    // No time at all still counts as 1/240 s: 144 / 240 = 0.6 dB.
    tickAfter (0.0);
    EXPECT_NEAR (bins().fallingLevel[20], -14.4f - 0.6f, 0.01f);
}

TEST_F (SpectrumTest, LayoutValuesAreLimitedAsTheirRulesSay)
{
    // Key, value in the layout, value saved again. The order stays in 10 to 14, the highlight in 0
    // to 2, its amount in 0 to 1 and the fall at 0.01 or more; scale, shape and colour map pass as
    // they are. Values that are not finite give the default, and 1e999 overflows to infinity.
    expectReadBack ("spectrum", {
        { "fftOrder", "20", "14" },          { "fftOrder", "3", "10" },          { "fftOrder", "nan", "11" },
        { "highlight", "5", "2" },           { "highlight", "-1", "0" },         { "highlightAmount", "1.5", "1" },
        { "highlightAmount", "-2", "0" },    { "highlightAmount", "inf", "0.7" }, { "spectrumFall", "0", "0.01" },
        { "spectrumFall", "-3", "0.01" },    { "spectrumFall", "nan", "2.4" },   { "spectrumFall", "0.5", "0.5" },
        { "scale", "3", "3" },               { "scale", "-2", "-2" },            { "spectrumShape", "5", "5" },
        { "colorMap", "9", "9" },            { "spectrumSlope", "-12.5", "-12.5" }, { "spectrumSlope", "nan", "0" },
        { "spectrumSlope", "1e999", "0" },   { "autoFFT", "0", "0" },            { "showNote", "0", "0" },
        { "spectrumPeakHold", "0", "0" },    { "showBg", "0", "0" },             { "showGuides", "0", "0" },
    });

    // the peaks follow a loaded fall
    juce::XmlElement fall ("Widget");
    fall.setAttribute ("spectrumFall", "0");
    widget().loadAttributes (fall);
    EXPECT_FLOAT_EQ (bins().peakFallRate, 0.42f * 0.01f);
}

TEST_F (SpectrumTest, TheThirteenKeysRoundTripThroughALayoutInOrder)
{
    // No value here equals its default, so a key dropped on the way would not go unnoticed.
    expectRoundTripInOrder ("spectrum", widgetElement ({ { "autoFFT", "0" }, { "fftOrder", "13" }, { "scale", "2" }, { "spectrumShape", "2" },
                                                         { "showNote", "0" }, { "spectrumPeakHold", "0" }, { "spectrumSlope", "4.5" },
                                                         { "spectrumFall", "1.3" }, { "colorMap", "3" }, { "highlight", "1" },
                                                         { "highlightAmount", "0.35" }, { "showBg", "0" }, { "showGuides", "0" } }));
}

TEST_F (SpectrumTest, ALayoutOrderWithoutAnItemAnalysesAtItsSizeAndTheRowShowsTheFirstSize)
{
    juce::XmlElement element ("Widget");
    element.setAttribute ("autoFFT", 0);
    // Order 14 is within the limits, but the row's list ends at 8192 points, order 13.
    element.setAttribute ("fftOrder", 14);
    widget().loadAttributes (element);
    harness.tick();
    EXPECT_EQ (bins().size, 16384);

    const auto editor = widget().createSettingsEditor ({});
    const auto& rows = settingsrows::stackOf (*editor);
    EXPECT_EQ (settingsrows::items (rows, "FFT size"), juce::StringArray ({ "Auto", "1024", "2048", "4096", "8192" }));
    EXPECT_EQ (settingsrows::selected (rows, "FFT size"), 1);
}

TEST_F (SpectrumTest, TheSmoothingSliderRunsAgainstTheFall)
{
    juce::XmlElement element ("Widget");
    // Loaded as 0.01, slower than the slider reaches, so the slider rests at its end of 1.
    element.setAttribute ("spectrumFall", "0");
    widget().loadAttributes (element);

    int changes = 0;
    const auto editor = widget().createSettingsEditor ([&changes] { ++changes; });
    const auto& rows = settingsrows::stackOf (*editor);
    EXPECT_DOUBLE_EQ (settingsrows::value (rows, "Smoothing"), 1.0);

    settingsrows::slide (rows, "Smoothing", 0.0);
    EXPECT_FLOAT_EQ (widget().getFall(), 4.0f);
    EXPECT_FLOAT_EQ (bins().peakFallRate, 0.42f * 4.0f);
    // The fall runs straight down from 4 at 0 to 2.2 at 0.5, which leads to 0.4 at 1.
    settingsrows::slide (rows, "Smoothing", 0.5);
    EXPECT_FLOAT_EQ (widget().getFall(), 2.2f);
    EXPECT_EQ (changes, 2);
}

TEST_F (SpectrumTest, TheRowsSetTheirSettingsAndReportEachChange)
{
    int changes = 0;
    const auto editor = widget().createSettingsEditor ([&changes] { ++changes; });
    const auto& rows = settingsrows::stackOf (*editor);
    EXPECT_EQ (settingsrows::captions (rows),
               juce::StringArray ({ "[Analysis]", "FFT size", "Scale", "Mode", "Smoothing", "Slope", "[Look]", "Gradient", "Background",
                                    "Guides", "[Readouts]", "Show note", "Ghost (peak hold)", "Highlight", "Amount" }));
    EXPECT_EQ (settingsrows::selected (rows, "FFT size"), 0);
    EXPECT_EQ (settingsrows::selected (rows, "Gradient"), 1);
    // The amount has no effect without a highlight, so its control stays disabled until one is
    // chosen.
    EXPECT_FALSE (rows.getRow (settingsrows::find (rows, "Amount")).control->isEnabled());

    settingsrows::choose (rows, "FFT size", 4);
    EXPECT_FALSE (widget().getAutoFft());
    EXPECT_EQ (bins().order, 13);
    settingsrows::choose (rows, "FFT size", 0);
    EXPECT_TRUE (widget().getAutoFft());
    settingsrows::choose (rows, "Scale", 1);
    settingsrows::choose (rows, "Mode", 2);
    settingsrows::slide (rows, "Slope", 3.0);
    settingsrows::choose (rows, "Gradient", 4);
    settingsrows::flip (rows, "Background", false);
    settingsrows::flip (rows, "Guides", false);
    settingsrows::flip (rows, "Show note", false);
    settingsrows::flip (rows, "Ghost (peak hold)", false);
    settingsrows::choose (rows, "Highlight", 2);
    EXPECT_TRUE (rows.getRow (settingsrows::find (rows, "Amount")).control->isEnabled());
    settingsrows::slide (rows, "Amount", 0.25);
    // FFT size was chosen twice and ten other rows once.
    EXPECT_EQ (changes, 12);

    juce::XmlElement saved ("Widget");
    widget().saveAttributes (saved);
    // The order 13 picked before the return to Auto is still saved, beside an autoFFT of 1.
    EXPECT_EQ (singleLine (saved), R"(<Widget autoFFT="1" fftOrder="13" scale="1" spectrumShape="2" showNote="0" spectrumPeakHold="0" )"
                                   R"(spectrumSlope="3" spectrumFall="2.4" colorMap="4" highlight="2" highlightAmount="0.25" showBg="0" showGuides="0"/>)");

    settingsrows::choose (rows, "Highlight", 0);
    EXPECT_FALSE (rows.getRow (settingsrows::find (rows, "Amount")).control->isEnabled());
}

TEST_F (SpectrumTest, AScaleOfNoItemDrawsLogAndAShapeOfNoItemDrawsBarsCurveAndFill)
{
    play (chordWithNoise (48000.0), 48000.0);
    // The same samples stay in the feed, so the pictures differ by scale and shape alone.
    const auto pictureWith = [this] (int scale, int shape)
    {
        widget().setScale (scale);
        widget().setShape (shape);
        harness.tick();
        return harness.paint();
    };

    const auto log = pictureWith (0, 1), unknownScale = pictureWith (3, 1), mel = pictureWith (1, 1);
    EXPECT_EQ (differingPixels (log, unknownScale, log.getBounds()), 0);
    EXPECT_GT (differingPixels (log, mel, log.getBounds()), 1000);

    // The unknown shape 5 is drawn like 3, with bars, curve and fill together.
    const auto all = pictureWith (0, 5), other = pictureWith (0, 3);
    EXPECT_EQ (differingPixels (all, other, all.getBounds()), 0);
    for (const auto shape : { 0, 1, 2 })
        EXPECT_GT (differingPixels (all, pictureWith (0, shape), all.getBounds()), 500) << "shape " << shape;
}

TEST_F (SpectrumTest, TheSlopeTiltsTheCurveAboutOneKilohertzButNotTheReadout)
{
    // 500 Hz is the louder, 2 kHz the louder once tilted by 3 dB an octave
    play (mix (sine (500.0, std::pow (10.0, -20.0 / 20.0), binRate), sine (2000.0, std::pow (10.0, -23.0 / 20.0), binRate)));
    harness.tick();
    const auto plot = widget().plotArea();
    // the top of the curve within a few pixels of the frequency: the tone's own bin
    const auto yAt = [&] (double hertz)
    {
        // The points belong to the last painting, so painting again brings in the current slope.
        harness.paint();
        const auto x = plot.getX() + spectrumAxisPosition (hertz, binRate, 0) * plot.getWidth();
        // Smaller y is higher, so the search starts at the bottom, which is also the answer if no
        // point lies within 3 px.
        auto top = plot.getBottom();
        for (const auto point : widget().getLevelPoints())
            if (std::abs (point.x - x) < 3.0f)
                top = juce::jmin (top, point.y);
        return top;
    };

    const auto flat500 = yAt (500.0), flat2000 = yAt (2000.0);
    widget().setSlope (3.0f);
    // The plot's height spans 90 dB, so 3 dB are a thirtieth of it. 2 kHz, an octave above the
    // pivot, rises by that; 500 Hz, an octave below, sinks by it.
    const auto perDb = plot.getHeight() / 90.0f;
    EXPECT_NEAR (yAt (2000.0), flat2000 - 3.0f * perDb, 0.01f);
    EXPECT_NEAR (yAt (500.0), flat500 + 3.0f * perDb, 0.01f);
    // By slanted levels 2 kHz would win, -20 dB against -23; the readout goes by the unslanted
    // ones. 500 Hz is nearest to B4, about 493.9 Hz.
    EXPECT_EQ (widget().noteReadout(), "B4  500 Hz");
    EXPECT_NEAR (bins().fallingLevel[80], -23.0f, 0.05f) << "the levels themselves stay unslanted";
}

TEST_F (SpectrumTest, TheReadoutNamesTheStrongestBinAboveMinus82Decibels)
{
    // 22 Hz bins: 440 Hz is bin 20
    constexpr double rate = 45056.0;
    struct Row
    {
        double decibels;
        const char* text;
    };
    // -81 and -83 dB lie one decibel on either side of the limit; below it the text is empty.
    for (const auto row : { Row { -20.0, "A4  440 Hz" }, Row { -81.0, "A4  440 Hz" }, Row { -83.0, "" } })
    {
        WidgetHarness fresh ("spectrum");
        fresh.setSize (400, 200);
        fresh.audio (sine (440.0, std::pow (10.0, row.decibels / 20.0), rate), 4096, rate);
        fresh.tick();
        EXPECT_EQ (fresh.as<SpectrumWidget>().noteReadout(), row.text) << row.decibels << " dB";
    }

    // what the readout paints, against the same widget without it
    play (sine (500.0, 0.5, binRate));
    harness.tick();
    const auto with = harness.paint();
    // No tick comes in between, so the levels stay and the readout is the sole change, confined to
    // the right half of the top 30 px.
    widget().setShowNote (false);
    const auto without = harness.paint();
    EXPECT_GT (differingPixels (with, without, { 200, 0, 200, 30 }), 50);
    EXPECT_EQ (differingPixels (with, without, { 0, 30, 400, 170 }), 0);
}

TEST_F (SpectrumTest, SpectrumHighlightDimsBinsFortyFiveDecibelsDownAndDoublesTheReference)
{
    play (mix (sine (500.0, 1.0, binRate), sine (2000.0, std::pow (10.0, -45.0 / 20.0), binRate)));
    widget().setHighlight (1);
    widget().setHighlightAmount (1.0f);
    tickAfter (sixtieth);

    const auto& values = widget().getHighlightValues();
    ASSERT_EQ (values.size(), 1024u);
    EXPECT_NEAR (widget().getHighlightReference(), 0.0f, 0.01f);
    // The value falls from 1 at the reference to 0 at 45 dB below it.
    EXPECT_NEAR (values[20], 1.0f, 1.0e-3f);
    EXPECT_NEAR (values[80], 0.0f, 1.0e-3f);
    // At full amount the factor runs from 0.15 for a value of 0 to 2 for a value of 1.
    EXPECT_FLOAT_EQ (widget().highlightFactor (values[20]), 2.0f);
    EXPECT_FLOAT_EQ (widget().highlightFactor (values[80]), 0.15f);

    // off, or at no amount, the values go and every factor is 1
    widget().setHighlightAmount (0.0f);
    tickAfter (sixtieth);
    EXPECT_TRUE (widget().getHighlightValues().empty());
    EXPECT_FLOAT_EQ (widget().highlightFactor (0.0f), 1.0f);
}

TEST_F (SpectrumTest, ContrastLightsWhatRoseAboveItsSlowAverageAndStartsAfreshAfterAPause)
{
    widget().setHighlight (2);
    // An amplitude of 0.1 is -20 dB. A level equal to its average has not risen, which gives the
    // middle value 0.5.
    play (sine (500.0, 0.1, binRate));
    tickAfter (sixtieth);
    EXPECT_NEAR (widget().getHighlightValues()[20], 0.5f, 1.0e-3f) << "the first step takes the levels as their averages";

    play (sine (500.0, 1.0, binRate));
    tickAfter (sixtieth);
    EXPECT_GT (widget().getHighlightValues()[20], 0.98f) << "20 dB up against an average that barely moved";

    // The loud signal is still there, but a gap of 600 ms drops the averages; the step takes the
    // present levels as new ones, so nothing stands out.
    tickAfter (600.0);
    EXPECT_NEAR (widget().getHighlightValues()[20], 0.5f, 1.0e-3f);
}

TEST_F (SpectrumTest, TheReferenceFallsTwentyDecibelsASecondAndJumpsUp)
{
    widget().setHighlight (1);
    play (sine (500.0, 1.0, binRate));
    tickAfter (sixtieth);
    // 100 dB a sixtieth: the 100 ms below are six sixtieths, so the levels reach the floor while
    // the reference falls by 20 * 0.1 = 2 dB.
    widget().setFall (100.0f);   // the levels drop at once
    play (silence);
    tickAfter (100.0);
    EXPECT_NEAR (widget().getHighlightReference(), -2.0f, 0.01f);
    play (sine (500.0, 1.0, binRate));
    tickAfter (100.0);
    EXPECT_NEAR (widget().getHighlightReference(), 0.0f, 0.01f);
}

TEST_F (SpectrumTest, TheAppColourMapIsTakenAsItIs)
{
    // These ids differ from the default 1, so a call without effect would fail.
    for (const auto id : { 0, 3, 7 })
    {
        widget().applyColourMap (id);
        EXPECT_EQ (widget().getColourMap(), id);
    }
}
