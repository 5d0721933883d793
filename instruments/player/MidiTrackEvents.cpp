#include "instruments/player/MidiTrackEvents.h"

#include <juce_audio_basics/juce_audio_basics.h>

namespace
{
/** Reads a variable-length number at the position, moving past it; false when the bytes end
    inside it or it runs past four bytes, the most that JUCE (and the format) allow. */
bool readVariableLength (const juce::uint8* data, size_t size, size_t& position, size_t& value)
{
    value = 0;
    for (int i = 0; i < 4 && position < size; ++i)
    {
        const auto byte = data[position++];
        value = (value << 7) | (byte & 0x7f);
        if (byte < 0x80)
            return true;
    }
    return false;
}
} // namespace

bool MidiTrackEvents::readNext (size_t size) noexcept
{
    auto at = position;
    size_t delta = 0, length = 0;
    if (! readVariableLength (data, size, at, delta) || at >= size)
        return false;

    auto status = data[at];
    if (status >= 0x80)
        ++at;
    else if (runningStatus != 0)
        status = runningStatus;
    else
        return false;

    auto isEndOfTrack = false;
    if (status == 0xff)
    {
        if (at >= size)
            return false;
        isEndOfTrack = data[at++] == 0x2f;
        if (! readVariableLength (data, size, at, length))
            return false;
    }
    else if (status == 0xf0 || status == 0xf7)
    {
        if (! readVariableLength (data, size, at, length))
            return false;
    }
    else
    {
        length = (size_t) juce::MidiMessage::getMessageLengthFromFirstByte (status) - 1;
    }
    if (length > size - at)
        return false;

    if (status < 0xf0)
        runningStatus = status;
    position = at + length;
    lastDelta = delta;
    lastStatus = status;
    endOfTrack = isEndOfTrack;
    return true;
}
