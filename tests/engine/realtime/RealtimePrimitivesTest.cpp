/*
 * Checks a fixed-size queue when full, empty and wrapping, and a set of note numbers kept as bits
 * in 64-bit words.
 */
#include "engine/realtime/RealtimePrimitives.h"

#include <gtest/gtest.h>

TEST (SingleProducerFifo, DropsWhatArrivesWhenFullAndKeepsTheOrder)
{
    SingleProducerFifo<int, 8> fifo;
    for (int i = 0; i < 7; ++i)
        EXPECT_TRUE (fifo.push (i)) << i;
    // Seven items fill a queue of size 8, and the refused 99 must not displace one of them.
    EXPECT_FALSE (fifo.push (99));
    EXPECT_EQ (fifo.getNumReady(), 7);

    int value = -1;
    for (int i = 0; i < 7; ++i)
    {
        ASSERT_TRUE (fifo.pop (value));
        EXPECT_EQ (value, i);
    }
    EXPECT_FALSE (fifo.pop (value));
    EXPECT_TRUE (fifo.push (7)) << "room again, across the wrap";
}

TEST (NoteMask, ListsItsNotesInAscendingOrder)
{
    NoteMask mask;
    // Notes 63 and 64 lie on either side of the word boundary.
    mask.store ([] (int note) { return note == 0 || note == 63 || note == 64 || note == 127; });
    EXPECT_EQ (mask.notes(), juce::Array<int> ({ 0, 63, 64, 127 }));
    EXPECT_EQ (mask.word (0), 1ull | (1ull << 63));

    mask.store ([] (int) { return false; });
    EXPECT_TRUE (mask.notes().isEmpty());
}
