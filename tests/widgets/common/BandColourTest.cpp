/*
 * Checks how three band levels are mixed into one colour, and how a set of filters splits samples
 * into those bands. The filters carry state from sample to sample, so each test gives them a rate
 * through track before it feeds them, and the tone test leaves out the start of its signal.
 */
#include "widgets/common/BandColour.h"
#include "widgets/common/BandColourFilters.h"

#include <gtest/gtest.h>

TEST (BandColour, EachBandHasItsHueAndABalanceIsPale)
{
    struct Row { float low, mid, high, red, green, blue; };
    // Each level weights its band's hue, and the sum is scaled until its largest channel is 1.
    // Half low and half mid gives (0.575, 0.55, 0.14), and dividing by 0.575 yields (1, 0.957,
    // 0.243).
    const Row rows[] = {
        { 1, 0, 0, 1.0f, 0.1f, 0.08f },
        { 0, 1, 0, 0.15f, 1.0f, 0.2f },
        { 0, 0, 1, 0.1f, 0.35f, 1.0f },
        { 1.0f / 3, 1.0f / 3, 1.0f / 3, 0.862f, 1.0f, 0.883f },
        { 0.5f, 0.5f, 0, 1.0f, 0.957f, 0.243f },
        { 0, 0, 0, 0, 0, 0 },                 // silence: black, nothing scaled
        { 2, 0, 0, 1.0f, 0.1f, 0.08f },       // fractions need not sum to 1
    };
    for (const auto& row : rows)
    {
        const auto colour = bandColour (row.low, row.mid, row.high);
        EXPECT_EQ (colour.getAlpha(), 255);
        EXPECT_NEAR (colour.getFloatRed(), row.red, 0.004f) << row.low << " " << row.mid << " " << row.high;
        EXPECT_NEAR (colour.getFloatGreen(), row.green, 0.004f) << row.low << " " << row.mid << " " << row.high;
        EXPECT_NEAR (colour.getFloatBlue(), row.blue, 0.004f) << row.low << " " << row.mid << " " << row.high;
    }
    // The exact bytes show the rounding: 0.1 * 255 = 25.5 goes up to 0x1A, and 0.08 * 255 = 20.4
    // goes down to 0x14.
    EXPECT_EQ (bandColour (1, 0, 0), juce::Colour (0xFFFF1A14));
    EXPECT_EQ (bandColour (0, 1, 0), juce::Colour (0xFF26FF33));
    EXPECT_EQ (bandColour (0, 0, 1), juce::Colour (0xFF1A59FF));
}

TEST (BandColourFilters, FollowTheRateOnlyWhenItMovesByMoreThanHalfAHertz)
{
    BandColourFilters filters;
    EXPECT_EQ (filters.getPreparedRate(), 0.0);

    struct Step { double rate, preparedFor; };
    // The distance is taken from the prepared rate, not from the last rate given: 48000.5 to
    // 47999.6 is a move of 0.9, yet both lie within 0.5 of 48000. Exactly 0.5 does not count as a
    // move, while 0.51 does.
    const Step steps[] = { { 48000.0, 48000.0 }, { 48000.5, 48000.0 }, { 47999.6, 48000.0 }, { 44100.0, 44100.0 },
                           { 44100.51, 44100.51 } };
    for (const auto& step : steps)
    {
        filters.track (step.rate);
        EXPECT_EQ (filters.getPreparedRate(), step.preparedFor) << step.rate;
    }
}

TEST (BandColourFilters, ATrackClearsTheStateAndSilenceIsBlack)
{
    BandColourFilters filters;
    filters.track (48000.0);
    for (int i = 0; i < 64; ++i)
        filters.split (1.0f);
    // Shows that there is state left to clear; without it, the black after the next track would
    // prove nothing.
    EXPECT_NE (filters.colourOf (0.0f), juce::Colour (0xFF000000)) << "the filters still ring";

    filters.track (44100.0);
    EXPECT_EQ (filters.colourOf (0.0f), juce::Colour (0xFF000000)) << "a new design starts from rest";

    BandColourFilters fresh;
    fresh.track (0.0);   // designed for 48 kHz
    BandColourFilters at48;
    at48.track (48000.0);
    for (int i = 0; i < 32; ++i)
    {
        const auto x = std::sin (0.3f * (float) i);
        const auto a = fresh.split (x), b = at48.split (x);
        EXPECT_FLOAT_EQ (a.low, b.low) << i;
        EXPECT_FLOAT_EQ (a.high, b.high) << i;
    }
}

TEST (BandColourFilters, LowTonesReadRedMidTonesGreenAndHighTonesBlue)
{
    // per sample the balance moves with the filters' phase; over a window the band's hue leads
    for (const auto& [hz, channel] : { std::pair { 60.0, 0 }, std::pair { 900.0, 1 }, std::pair { 12000.0, 2 } })
    {
        BandColourFilters filters;
        filters.track (48000.0);
        std::array<double, 3> sums {};
        for (int i = 0; i < 9600; ++i)
        {
            const auto colour = filters.colourOf ((float) std::sin (2.0 * juce::MathConstants<double>::pi * hz * i / 48000.0));
            // The first 4800 samples, 0.1 s, let the filters settle. The other 4800 hold whole
            // cycles of each tone (6, 90 and 1200), so no phase counts more than another.
            if (i >= 4800)
                sums = { sums[0] + colour.getFloatRed(), sums[1] + colour.getFloatGreen(), sums[2] + colour.getFloatBlue() };
        }
        EXPECT_EQ (std::distance (sums.begin(), std::max_element (sums.begin(), sums.end())), channel) << hz << " Hz";
    }
}
