#include "engine/dsp/LoudnessHistory.h"

#include <gtest/gtest.h>

namespace
{
/** Records blocks as the loudness widget does: advance, write, count. */
void record (LoudnessHistory& history, double kWeighted, double plain)
{
    history.newest = (history.newest + 1) % LoudnessHistory::capacity;
    history.kWeightedPower[(size_t) history.newest] = kWeighted;
    history.plainPower[(size_t) history.newest] = plain;
    history.count = std::min (history.count + 1, LoudnessHistory::capacity);
}
} // namespace

TEST (LoudnessHistory, AveragesTheNewestBlocksThatExist)
{
    struct Row
    {
        int blocks; // recorded with powers 1, 2, 3, ...
        int n;
        double expectedLoudness;
    };
    const Row rows[] {
        { 0, 4, 0.0 },
        { 0, 30, 0.0 },
        { 5, 30, 3.0 },          // fewer entries than asked: the mean of those there are
        { 5, 4, 3.5 },           // 5, 4, 3, 2
        { 5, 0, 0.0 },
        { 5, -3, 0.0 },
        { 40, 30, 25.5 },        // 11 .. 40, wrapped round the ring
        { 40, 4, 38.5 },         // 37 .. 40
        { 40, 100, 25.5 },
    };

    for (const auto& row : rows)
    {
        LoudnessHistory history;
        for (int b = 1; b <= row.blocks; ++b)
            record (history, b, 10.0 * b);

        EXPECT_DOUBLE_EQ (history.meanLoudness (row.n), row.expectedLoudness) << row.blocks << " blocks, n " << row.n;
        EXPECT_DOUBLE_EQ (history.meanPower (row.n), 10.0 * row.expectedLoudness) << row.blocks << " blocks, n " << row.n;
    }
}
