/*
 * Feeds buildBarTimes tables of tempi and time signatures and compares the bar start times it
 * returns, in seconds, exactly. A row's last tick decides where its list ends. The second test
 * holds the list to 4096 entries, whether the bars come from one signature or from thousands.
 */
#include "instruments/player/BarTimes.h"

#include <gtest/gtest.h>

namespace
{
TempoEvent bpm (double tick, double beatsPerMinute)
{
    // A TempoEvent holds seconds per quarter note, so 120 BPM becomes 0.5.
    return { tick, 60.0 / beatsPerMinute };
}
} // namespace

TEST (BarTimes, FollowTheSignaturesAndTempi)
{
    constexpr double ppq = 480.0;
    struct Row
    {
        const char* name;
        std::vector<TempoEvent> tempi;
        std::vector<TimeSignatureEvent> signatures;
        double lastTick;
        std::vector<float> bars;
    };
    // A 4/4 bar is 4 x 480 = 1920 ticks, 2 s at 120 BPM. With 60 BPM from tick 960, the first half
    // of bar 1 takes 1 s and the second half 2 s, so bar 2 starts at 3 s and bar 3 at 7 s.
    const Row rows[] {
        { "4/4 at 120 by default", {}, {}, 4 * 1920.0, { 0.0f, 2.0f, 4.0f, 6.0f, 8.0f } },
        { "the last bar may start on the last tick", {}, {}, 3840.0, { 0.0f, 2.0f, 4.0f } },
        { "3/4 from bar 5 lists bar 5 twice", {}, { { 0.0, 4, 2 }, { 4 * 1920.0, 3, 2 } }, 4 * 1920.0 + 2 * 1440.0,
          { 0.0f, 2.0f, 4.0f, 6.0f, 8.0f, 8.0f, 9.5f, 11.0f } },
        { "a signature after the start keeps 4/4 before it", {}, { { 1920.0, 6, 3 } }, 1920.0 + 1440.0,
          { 0.0f, 2.0f, 2.0f, 3.5f } },
        { "a tempo at tick 0 replaces 120", { bpm (0.0, 60.0) }, {}, 3840.0, { 0.0f, 4.0f, 8.0f } },
        { "a tempo change inside a bar", { bpm (960.0, 60.0) }, {}, 3840.0, { 0.0f, 3.0f, 7.0f } },
        { "the first of two tempi at one tick holds", { bpm (960.0, 60.0), bpm (960.0, 240.0) }, {}, 3840.0, { 0.0f, 3.0f, 7.0f } },
        { "tempi of no length are skipped", { { 960.0, 0.0 }, { 960.0, -1.0 } }, {}, 3840.0, { 0.0f, 2.0f, 4.0f } },
        { "numerator 0 is 1", {}, { { 0.0, 0, 2 } }, 1440.0, { 0.0f, 0.5f, 1.0f, 1.5f } },
        { "numerator above 32 is 32", {}, { { 0.0, 200, 2 } }, 32 * 480.0, { 0.0f, 16.0f } },
        { "denominator above 64 is 64", {}, { { 0.0, 8, 9 } }, 480.0, { 0.0f, 0.25f, 0.5f } },
        { "negative ticks count from 0", { bpm (-50.0, 60.0) }, { { -10.0, 2, 2 } }, 1920.0, { 0.0f, 2.0f, 4.0f } },
        { "no last tick, no bars", {}, {}, 0.0, {} },
    };

    for (const auto& row : rows)
        EXPECT_EQ (buildBarTimes (row.tempi, row.signatures, ppq, row.lastTick), row.bars) << row.name;

    EXPECT_TRUE (buildBarTimes ({}, {}, 0.0, 3840.0).empty()) << "no ticks per quarter note";
    EXPECT_TRUE (buildBarTimes ({}, {}, -96.0, 3840.0).empty()) << "negative ticks per quarter note";
}

TEST (BarTimes, StopAt4096)
{
    // Power 6 makes a bar one 64th note: 30 ticks, or 0.03125 s. The last tick would allow over 33
    // million of them, so it is the limit that ends the list.
    const auto bars = buildBarTimes ({}, { { 0.0, 1, 6 } }, 480.0, 1.0e9);
    ASSERT_EQ (bars.size(), 4096u);
    EXPECT_FLOAT_EQ (bars.back(), 4095 * 0.0625f * 0.5f);

    // across many signatures too
    std::vector<TimeSignatureEvent> signatures;
    for (int i = 0; i < 5000; ++i)
        signatures.push_back ({ 1920.0 * i, 4, 2 });
    EXPECT_EQ (buildBarTimes ({}, signatures, 480.0, 1.0e7).size(), 4096u);
}
