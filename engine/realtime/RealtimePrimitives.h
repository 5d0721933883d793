#pragma once
#include <juce_core/juce_core.h>

#include <array>
#include <atomic>
#include <bit>

// The lock-free pieces shared between the audio thread and the other threads. Each says which
// thread writes and which reads; none of them allocates, locks or waits after construction.

//==============================================================================
/** A fixed-size queue of records with one producer thread and one consumer thread.
    The producer calls push, the consumer pop; each publishes its index after copying.
    Holds at most Capacity - 1 records. */
template <typename Record, int Capacity>
class SingleProducerFifo
{
public:
    /** Producer: false, dropping the record, when the queue is full. */
    bool push (const Record& record) noexcept
    {
        const auto scope = fifo.write (1);
        if (scope.blockSize1 < 1)
            return false;
        records[(size_t) scope.startIndex1] = record;
        return true;
    }

    /** Consumer: false when the queue is empty. */
    bool pop (Record& record) noexcept
    {
        const auto scope = fifo.read (1);
        if (scope.blockSize1 < 1)
            return false;
        record = records[(size_t) scope.startIndex1];
        return true;
    }

    /** Consumer: calls fn with every record ready, oldest first (in at most two runs through the
        storage), then frees them all at once; returns how many. */
    template <typename Fn>
    int popAll (Fn&& fn)
    {
        const auto scope = fifo.read (fifo.getNumReady());
        for (int i = 0; i < scope.blockSize1; ++i)
            fn (records[(size_t) (scope.startIndex1 + i)]);
        for (int i = 0; i < scope.blockSize2; ++i)
            fn (records[(size_t) (scope.startIndex2 + i)]);
        return scope.blockSize1 + scope.blockSize2;
    }

    int getNumReady() const noexcept { return fifo.getNumReady(); }

    /** Only while neither side runs. */
    void reset() noexcept { fifo.reset(); }

private:
    juce::AbstractFifo fifo { Capacity };
    std::array<Record, (size_t) Capacity> records {};
};

//==============================================================================
/** 128 note flags packed in two 64-bit words: notes 0 to 63 in word 0 (bit n = note n), 64 to
    127 in word 1. The audio thread stores whole words; other threads read them without a lock
    and may see the two words of different blocks. */
class NoteMask
{
public:
    /** Audio thread: bit n is set when isSet (n) is true. */
    template <typename IsSet>
    void store (IsSet&& isSet) noexcept
    {
        for (int w = 0; w < 2; ++w)
        {
            juce::uint64 bits = 0;
            for (int n = 0; n < 64; ++n)
                bits |= (juce::uint64) (isSet (w * 64 + n) ? 1 : 0) << n;
            words[(size_t) w].store (bits, std::memory_order_relaxed);
        }
    }

    /** Any thread: the word w (0 or 1). */
    juce::uint64 word (int w) const noexcept { return words[(size_t) w].load (std::memory_order_relaxed); }

    /** Any thread but the audio thread: the set notes in ascending order. */
    juce::Array<int> notes() const
    {
        juce::Array<int> list;
        for (int w = 0; w < 2; ++w)
            for (auto bits = word (w); bits != 0; bits &= bits - 1)
                list.add (w * 64 + std::countr_zero (bits));
        return list;
    }

private:
    std::array<std::atomic<juce::uint64>, 2> words {};
};
