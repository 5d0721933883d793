#include "instruments/midiout/HardwareMidiOut.h"

#include <algorithm>

// The message thread's side: opening, closing, the poll, preparing and stopping. The queue's two
// ends (the audio thread and the drainer) are in HardwareMidiOutQueue.cpp.

namespace
{
bool isListed (const juce::Array<juce::MidiDeviceInfo>& devices, const juce::String& identifier)
{
    return std::any_of (devices.begin(), devices.end(),
                        [&identifier] (const juce::MidiDeviceInfo& info) { return info.identifier == identifier; });
}
} // namespace

HardwareMidiOut::HardwareMidiOut()
{
    startTimer (pollPeriodMs);
}

HardwareMidiOut::~HardwareMidiOut()
{
    stopTimer();
    drainer.stopTimer();
    closeDevice();
}

//==============================================================================
bool HardwareMidiOut::openDevice (const juce::String& identifier)
{
    wantedId.set (identifier);
    closeDevice();
    if (identifier.isEmpty())
        return false;

    auto port = MidiDevices::get().openOutput (identifier);
    if (port == nullptr)
        return false;

    {
        const juce::ScopedLock sl (deviceLock);
        device = std::move (port);
        device->startBackgroundThread();
        currentId = identifier;
        open = true;
    }

    if (! isTimerRunning())
        startTimer (pollPeriodMs);
    return true;
}

// The port's thread is stopped before the notes are ended: it drops what it still holds, so a
// note handed over a moment earlier cannot leave after its all-notes-off and hang. What is still
// queued was meant for this port and never reaches the next one.
void HardwareMidiOut::closeDevice()
{
    const juce::ScopedLock sl (deviceLock);
    if (device != nullptr)
    {
        device->stopBackgroundThread();
        sendAllNotesOff();
        device.reset();
    }
    currentId = {};
    open = false;
    emptyQueue();
}

void HardwareMidiOut::sendAllNotesOff()
{
    for (int channel = 1; channel <= 16; ++channel)
    {
        device->sendMessageNow (juce::MidiMessage::controllerEvent (channel, 64, 0));
        device->sendMessageNow (juce::MidiMessage::controllerEvent (channel, 123, 0));
    }
}

void HardwareMidiOut::emptyQueue()
{
    const juce::SpinLock::ScopedLockType sl (queueLock);
    queue.clear();
    queuedMessages = 0;
}

//==============================================================================
void HardwareMidiOut::timerCallback()
{
    const auto wanted = wantedId.get();
    juce::String current;
    {
        const juce::ScopedLock sl (deviceLock);
        if (open)
            current = currentId;
    }
    // With nothing chosen and nothing open there is nothing to follow: no device listing.
    if (current.isEmpty() && wanted.isEmpty())
        return;

    const auto outputs = MidiDevices::get().getOutputs();
    if (current.isNotEmpty() && ! isListed (outputs, current))
        closeDevice();
    if (! open && wanted.isNotEmpty() && isListed (outputs, wanted))
        openDevice (wanted);
}

//==============================================================================
void HardwareMidiOut::prepare (double rate)
{
    sampleRate = rate;
    {
        // The drain buffer is the drainer's, which touches it only while it holds the device lock.
        const juce::ScopedLock dl (deviceLock);
        const juce::SpinLock::ScopedLockType sl (queueLock);
        if (reservedBytes < queueRoomBytes)
        {
            queue.ensureSize (queueReserveBytes);
            drainBuffer.ensureSize (queueReserveBytes);
            reservedBytes = queueReserveBytes;
        }
    }
    if (! drainer.isTimerRunning())
        drainer.startTimer (drainPeriodMs);
}

void HardwareMidiOut::stop()
{
    drainer.stopTimer();
    const juce::ScopedLock sl (deviceLock);
    if (device != nullptr)
    {
        device->stopBackgroundThread();
        sendAllNotesOff();
        device->startBackgroundThread();
    }
    emptyQueue();
}
