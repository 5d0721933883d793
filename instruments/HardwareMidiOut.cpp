/*
 * Keeps the interface without a device: opening always fails and messages go nowhere.
 */
#include "instruments/HardwareMidiOut.h"

void HardwareMidiOut::prepare (double)
{
}

void HardwareMidiOut::stop()
{
}

bool HardwareMidiOut::openDevice (const juce::String&)
{
    return false;
}

void HardwareMidiOut::enqueue (const juce::MidiMessage&)
{
}
