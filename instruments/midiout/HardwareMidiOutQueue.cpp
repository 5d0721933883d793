#include "instruments/midiout/HardwareMidiOut.h"

// The queue's two ends, neither of which may wait: the audio thread appends under the spin lock
// only; the drainer only tries the device lock and skips its tick while the message thread holds
// it.

namespace
{
/** What one event takes in a juce::MidiBuffer: its sample position, its size, its bytes. */
constexpr int eventBytes (int numBytes) noexcept
{
    return (int) (sizeof (juce::int32) + sizeof (juce::uint16)) + numBytes;
}
} // namespace

void HardwareMidiOut::enqueue (const juce::uint8* data, int numBytes) noexcept
{
    if (! open.load (std::memory_order_relaxed) || numBytes <= 0)
        return;

    const juce::SpinLock::ScopedLockType sl (queueLock);
    // Tested again under the lock: closing empties the queue, and nothing may follow that.
    if (! open.load (std::memory_order_relaxed) || queuedMessages >= maxQueuedMessages)
        return;
    // Growing the queue would allocate: a message too long for the reserved room (a long SysEx)
    // is dropped instead.
    if (queue.data.size() + eventBytes (numBytes) > reservedBytes)
        return;

    queue.addEvent (data, numBytes, 0);
    ++queuedMessages;
}

void HardwareMidiOut::Drainer::hiResTimerCallback()
{
    const juce::ScopedTryLock dl (owner.deviceLock);
    if (! dl.isLocked() || owner.device == nullptr)
        return;

    {
        // Both buffers have the same reserved room: swapping them moves the queue without copying.
        const juce::SpinLock::ScopedLockType sl (owner.queueLock);
        if (owner.queuedMessages == 0)
            return;
        owner.queue.swapWith (owner.drainBuffer);
        owner.queuedMessages = 0;
    }

    owner.device->sendBlockOfMessages (owner.drainBuffer, juce::Time::getMillisecondCounterHiRes() + 1.0,
                                       owner.sampleRate.load());
    owner.drainBuffer.clear();
}
