/*
 * Writes numbered frames into a multichannel history ring and reads them back, so a sample's value
 * tells its channel and frame. readLatest ends its output at the newest frame, while readFrom
 * continues from a position that the caller keeps and the ring advances. Both return how many
 * recorded frames they delivered. The ring stores nothing until resize has been called.
 */
#include "engine/realtime/HistoryRing.h"

#include <gtest/gtest.h>
#include <vector>

namespace
{
// Channel c of frame i holds 1000 * c + i + 1, so every frame is told apart from silence.
struct Frames
{
    // A non-zero first continues the numbering of an earlier block: with first = 50, channel 1
    // starts at 1000 + 50 + 0 + 1 = 1051.
    Frames (int numChannels, int count, int first = 0)
        : data ((size_t) numChannels, std::vector<float> ((size_t) count))
    {
        for (int c = 0; c < numChannels; ++c)
            for (int i = 0; i < count; ++i)
                data[(size_t) c][(size_t) i] = (float) (1000 * c + first + i + 1);
        for (auto& channel : data)
            pointers.push_back (channel.data());
    }

    std::vector<std::vector<float>> data;
    std::vector<float*> pointers;
};

void writeFrames (HistoryRing& ring, int numChannels, int count, int first = 0)
{
    // These samples die on return, so what a test reads back later must have been copied by
    // write().
    Frames frames (numChannels, count, first);
    ring.write (frames.pointers.data(), numChannels, count);
}
} // namespace

TEST (HistoryRing, SizesItsCapacityFromSecondsAndRate)
{
    struct Case { double rate; double seconds; int capacity; };
    // 44100 Hz for 700 s is 30870000 frames, which 2^25 = 33554432 holds. The capacity may exceed
    // the next power of two: 16000 frames would fit in 16384 but get 32768.
    for (const auto& c : { Case { 44100.0, 1.0, 65536 }, Case { 44100.0, 0.5, 65536 },
                           Case { 44100.0, 700.0, 33554432 }, Case { 16000.0, 1.0, 32768 },
                           Case { 0.0, 10.0, 32768 } })
    {
        HistoryRing ring;
        ring.resize (c.rate, c.seconds, 1);
        EXPECT_EQ (ring.getCapacity(), c.capacity) << c.rate << " Hz, " << c.seconds << " s";
    }
}

TEST (HistoryRing, IgnoresEveryCallUntilResized)
{
    HistoryRing ring;
    writeFrames (ring, 2, 100);
    Frames out (2, 10);
    juce::int64 position = 0;
    EXPECT_EQ (ring.readLatest (out.pointers.data(), 2, 10), 0);
    EXPECT_EQ (ring.readFrom (position, out.pointers.data(), 2, 10), 0);
    EXPECT_EQ (ring.getTotalWritten(), 0);
}

TEST (HistoryRing, PadsTheNewestFramesWithLeadingZeros)
{
    HistoryRing ring;
    ring.resize (4000.0, 20.0, 2);
    writeFrames (ring, 2, 3 * 4000);

    Frames out (2, 10 * 4000);
    // The result counts the 12000 recorded frames, not the 28000 zeros put in front of them.
    EXPECT_EQ (ring.readLatest (out.pointers.data(), 2, 10 * 4000), 3 * 4000);
    for (int i = 0; i < 7 * 4000; ++i)
        ASSERT_EQ (out.data[1][(size_t) i], 0.0f) << i;
    for (int i = 0; i < 3 * 4000; ++i)
        ASSERT_EQ (out.data[1][(size_t) (7 * 4000 + i)], (float) (1000 + i + 1)) << i;
}

TEST (HistoryRing, ReaderThatFellBehindRestartsAtTheOldestFrame)
{
    HistoryRing ring;
    ring.resize (16000.0, 2.0, 1);
    const auto capacity = ring.getCapacity();
    writeFrames (ring, 1, 20000);
    writeFrames (ring, 1, 20000, 20000);

    // This comes to -2000. With a capacity of 32768 the oldest frame is 40000 - 32768 = 7232,
    // which holds 7233, and reading 100 frames moves the position to 7332.
    juce::int64 position = 40000 - 2 * 16000 - 10000; // further behind than the ring reaches
    Frames out (1, 100);
    EXPECT_EQ (ring.readFrom (position, out.pointers.data(), 1, 100), 100);
    EXPECT_EQ (out.data[0][0], (float) (40000 - capacity + 1));
    EXPECT_EQ (position, 40000 - capacity + 100);
}

TEST (HistoryRing, ReadFromFollowsTheWriterAndStopsWhenNothingIsNew)
{
    HistoryRing ring;
    ring.resize (16000.0, 1.0, 2);
    juce::int64 position = 0;
    // Channel 2 starts out as 2001 and up, so a zero there later was written by the ring.
    Frames out (3, 64);

    writeFrames (ring, 2, 50);
    EXPECT_EQ (ring.readFrom (position, out.pointers.data(), 3, 64), 50);
    EXPECT_EQ (out.data[0][49], 50.0f);
    EXPECT_EQ (out.data[2][0], 0.0f); // a channel the ring does not have
    EXPECT_EQ (ring.readFrom (position, out.pointers.data(), 3, 64), 0);

    writeFrames (ring, 2, 10, 50);
    EXPECT_EQ (ring.readFrom (position, out.pointers.data(), 3, 64), 10);
    EXPECT_EQ (out.data[1][0], 1051.0f);
    EXPECT_EQ (position, 60);
}

TEST (HistoryRing, WritesOnlyItsOwnChannelsButAdvancesByTheWholeBlock)
{
    HistoryRing ring;
    ring.resize (16000.0, 1.0, 2);
    writeFrames (ring, 4, 100);
    EXPECT_EQ (ring.getTotalWritten(), 100);

    Frames out (4, 1);
    EXPECT_EQ (ring.readLatest (out.pointers.data(), 4, 1), 1);
    EXPECT_EQ (out.data[0][0], 100.0f);
    EXPECT_EQ (out.data[1][0], 1100.0f);
    EXPECT_EQ (out.data[2][0], 0.0f);
    EXPECT_EQ (out.data[3][0], 0.0f);
}

TEST (HistoryRing, ResetEmptiesTheHistory)
{
    HistoryRing ring;
    ring.resize (16000.0, 1.0, 1);
    writeFrames (ring, 1, 100);
    ring.reset();
    Frames out (1, 10);
    // The output held 1 to 10 before this call, so the zero below shows that an empty ring still
    // clears it.
    EXPECT_EQ (ring.readLatest (out.pointers.data(), 1, 10), 0);
    EXPECT_EQ (out.data[0][9], 0.0f);
}
