/*
 * Tests a three-band splitter at three depths: the coefficients of its two low-pass sections, the
 * gain of its bands for sines, and the sum of the bands sample by sample. The gain test passes one
 * of the small selector functions to gainDb(), which runs a fresh filter and compares output power
 * with input power. prepare() comes before split() throughout, as it sets the coefficients for the
 * rate.
 */
#include "engine/dsp/BandSplitFilters.h"

#include <cmath>
#include <gtest/gtest.h>
#include <numbers>
#include <random>
#include <string>

namespace
{
using Bands = BandSplitFilters::Bands;

double low (const Bands& b) { return b.low; }
double mid (const Bands& b) { return b.mid; }
double high (const Bands& b) { return b.high; }
// With the three bands adding up to the input, low plus mid is the input without the high band,
// which shows the 2500 Hz section's own output and lets its corner be measured.
double below2500 (const Bands& b) { return b.low + b.mid; }

/** Gain in dB of one output for a unit sine, measured over the second of two seconds (whole cycles). */
double gainDb (double sampleRate, double frequency, double (*output) (const Bands&))
{
    BandSplitFilters filters;
    filters.prepare (sampleRate);

    // The first second lets the filters settle and is not summed. The second one, 48000 samples at
    // 48 kHz, holds whole cycles of a whole-numbered frequency, so no partial cycle skews the
    // sums.
    const int total = (int) (2.0 * sampleRate);
    double sumIn = 0.0, sumOut = 0.0;
    for (int i = 0; i < total; ++i)
    {
        const double x = std::sin (2.0 * std::numbers::pi * frequency * i / sampleRate);
        const double y = output (filters.split (x));
        if (i >= total / 2)
        {
            sumIn += x * x;
            sumOut += y * y;
        }
    }
    // The sums are powers, hence 10 and not 20: half the power gives -3.01 dB.
    return 10.0 * std::log10 (sumOut / sumIn);
}
} // namespace

TEST (BandSplitFilters, DesignsButterworthLowPassesAt250And2500Hz)
{
    // Computed separately (bc, 20 digits) from the cookbook low-pass with alpha = sin w0 / 1.41421356.
    struct Row
    {
        double sampleRate;
        size_t section;
        double b0, b1, a1, a2;
    };
    // Section 0 has its corner at 250 Hz and section 1 at 2500 Hz. Rates of 0 and -1 expect the
    // 48000 Hz coefficients, so a rate that is not positive falls back to that one.
    const Row rows[] {
        { 44100.0, 0, 0.00030935424659960585, 0.00061870849319921171, -1.94963743579882002372, 0.95087485278521844715 },
        { 44100.0, 1, 0.02517611454604510703, 0.05035222909209021407, -1.50369534080012262033, 0.60439979898430304848 },
        { 48000.0, 0, 0.00026165269505596177, 0.00052330539011192356, -1.95372794906664212995, 0.95477455984686597708 },
        { 48000.0, 1, 0.02162071836977798994, 0.04324143673955597990, -1.54312113075783319470, 0.62960400423694515450 },
        { 0.0, 0, 0.00026165269505596177, 0.00052330539011192356, -1.95372794906664212995, 0.95477455984686597708 },
        { -1.0, 1, 0.02162071836977798994, 0.04324143673955597990, -1.54312113075783319470, 0.62960400423694515450 },
    };

    for (const auto& row : rows)
    {
        SCOPED_TRACE ("rate " + std::to_string (row.sampleRate) + ", section " + std::to_string (row.section));
        BandSplitFilters filters;
        // Dirties the state first, so that the zeros checked below prove that prepare() clears it.
        filters.sections[row.section].z1 = filters.sections[row.section].z2 = 0.5;
        filters.prepare (row.sampleRate);

        const auto& s = filters.sections[row.section];
        EXPECT_NEAR (s.b0, row.b0, 1.0e-12);
        EXPECT_NEAR (s.b1, row.b1, 1.0e-12);
        EXPECT_NEAR (s.b2, row.b0, 1.0e-12);
        EXPECT_NEAR (s.a1, row.a1, 1.0e-12);
        EXPECT_NEAR (s.a2, row.a2, 1.0e-12);
        EXPECT_EQ (s.z1, 0.0);
        EXPECT_EQ (s.z2, 0.0);
    }
}

// The high band falls slowly because it is what the low-pass leaves of the input, phase shift
// included: at 20 Hz about 1.414 * 20 / 2500 = 0.0113 remains, near -39 dB. The same effect lifts
// the mid band slightly above 0 dB at 800 Hz.
TEST (BandSplitFilters, SectionsAreThreeDecibelsDownAtTheirCornersAndBandsSplitAround)
{
    struct Row
    {
        double sampleRate, frequency;
        double (*output) (const Bands&);
        const char* outputName;
        double expectedDb;
    };
    // Expected gains from the transfer functions of the designed sections, computed separately.
    const Row rows[] {
        { 44100.0, 250.0, low, "250 Hz section", -3.0103 },
        { 48000.0, 250.0, low, "250 Hz section", -3.0103 },
        { 44100.0, 2500.0, below2500, "2500 Hz section", -3.0103 },
        { 48000.0, 2500.0, below2500, "2500 Hz section", -3.0103 },
        { 48000.0, 20.0, low, "low band", -0.0002 },
        { 48000.0, 8000.0, low, "low band", -61.9021 },
        { 48000.0, 800.0, mid, "mid band", 0.4791 },
        { 48000.0, 20.0, high, "high band", -39.0058 },
        { 48000.0, 16000.0, high, "high band", 0.0779 },
    };

    for (const auto& row : rows)
    {
        SCOPED_TRACE (std::string (row.outputName) + ", " + std::to_string (row.frequency) + " Hz at "
                      + std::to_string (row.sampleRate));
        EXPECT_NEAR (gainDb (row.sampleRate, row.frequency, row.output), row.expectedDb, 0.01);
    }
}

TEST (BandSplitFilters, TheThreeBandsAddUpToTheInput)
{
    BandSplitFilters filters;
    filters.prepare (44100.0);
    std::mt19937 random (1);
    std::uniform_real_distribution<double> uniform (-1.0, 1.0);
    for (int i = 0; i < 1000; ++i)
    {
        const double x = uniform (random);
        const auto bands = filters.split (x);
        // The bound leaves room for rounding alone, so the sum may have neither delay nor phase
        // shift against the input.
        ASSERT_NEAR (bands.low + bands.mid + bands.high, x, 1.0e-12) << "sample " << i;
    }
}
