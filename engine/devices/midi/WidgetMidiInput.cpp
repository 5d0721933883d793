/*
 * Listens to one wanted MIDI input and holds the latest velocity of each note for others to read.
 * A timer ticking once a second closes the port when its device disappears and tries to open it
 * again while it is closed. Incoming messages write to atomic velocities that getVelocity reads
 * without a lock, and a counter rises after each change.
 */
#include "engine/devices/midi/WidgetMidiInput.h"

WidgetMidiInput::WidgetMidiInput()
{
    startTimer (1000);
}

WidgetMidiInput::~WidgetMidiInput()
{
    // The timer goes first, so that no tick can reopen the port after it was closed.
    stopTimer();
    close();
}

void WidgetMidiInput::setWantedDevice (const juce::String& identifier, const juce::String& name)
{
    wantedId = identifier;
    wantedName = name;
    close();
    if (wantedId.isNotEmpty())
        open();
}

bool WidgetMidiInput::open()
{
    auto& devices = MidiDevices::get();
    const auto available = devices.getInputs();

    juce::String chosen;
    for (const auto& info : available)
        if (info.identifier == wantedId)
            chosen = info.identifier;

    // Falls back to the name when the wanted identifier is absent; the first input of that name
    // wins. The identifier opened may then differ from the wanted one, which is why openId is kept
    // for the timer's check.
    if (chosen.isEmpty() && wantedName.isNotEmpty())
    {
        for (const auto& info : available)
        {
            if (info.name == wantedName)
            {
                chosen = info.identifier;
                break;
            }
        }
    }

    if (chosen.isEmpty())
        return false;

    auto opened = devices.openInput (chosen, this);
    if (opened == nullptr)
        return false;

    if (device != nullptr)
        device->stop();
    device = std::move (opened);
    device->start();
    openId = chosen;
    isOpen = true;
    return true;
}

void WidgetMidiInput::close()
{
    // stopped before it is released, so that no callback runs into a released port
    if (device != nullptr)
        device->stop();
    device.reset();
    openId.clear();
    isOpen = false;
    // Notes held at this moment will get no note-off from the stopped port, so they would
    // otherwise sound on in the readings. Clearing after the stop means no callback can write a
    // velocity back.
    clearVelocities();
    changeCounter.fetch_add (1);
}

int WidgetMidiInput::getVelocity (int note) const noexcept
{
    // A note outside 0 to 127 reads as 0, just like a released one.
    return juce::isPositiveAndBelow (note, 128) ? (int) velocities[(size_t) note].load (std::memory_order_relaxed) : 0;
}

void WidgetMidiInput::timerCallback()
{
    if (wantedId.isEmpty())
        return;

    if (isOpen)
    {
        bool stillThere = false;
        for (const auto& info : MidiDevices::get().getInputs())
            stillThere = stillThere || info.identifier == openId;

        if (! stillThere)
            close();
    }

    // Tested again after the close above, so a device that returned under a new identifier but its
    // old name is reopened within the same tick.
    if (! isOpen)
        open();
}

void WidgetMidiInput::handleIncomingMidiMessage (juce::MidiInput*, const juce::MidiMessage& message)
{
    // JUCE counts a note-on with velocity 0 as a note-off, so it lands in the next branch.
    // Channels share one slot per note: note 60 struck at 100 on channel 1 drops to 0 on a
    // note-off for 60 from channel 2.
    if (message.isNoteOn())
        velocities[(size_t) message.getNoteNumber()].store (message.getVelocity(), std::memory_order_relaxed);
    else if (message.isNoteOff())
        velocities[(size_t) message.getNoteNumber()].store (0, std::memory_order_relaxed);
    else if (message.isAllNotesOff() || message.isAllSoundOff())
        clearVelocities();
    else
        return;

    // Raised after the velocities are stored; messages of other kinds returned above and leave it
    // unchanged.
    changeCounter.fetch_add (1);
}

void WidgetMidiInput::clearVelocities() noexcept
{
    for (auto& velocity : velocities)
        velocity.store (0, std::memory_order_relaxed);
}
