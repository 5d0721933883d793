/*
 * Sorts a failed open into a kind from the sound server's state, then the system error, then
 * whether the device was listed. That error is read from the end of the message, or for ALSA asked
 * of the card.
 */
#include "engine/devices/DeviceOpenFailure.h"
#include "engine/devices/alsa/AlsaCardAccess.h"
#include "engine/devices/SoundServerCheck.h"

#include <cerrno>

namespace
{
bool refusesAccess (int errnoValue)
{
    return errnoValue == EACCES || errnoValue == EPERM;
}

/** The system error behind the device's failed open, where anything tells it; 0 otherwise. */
int errnoOfOpen (const juce::String& deviceTypeName, const juce::String& deviceName, const juce::String& error, bool forInput)
{
    if (const auto atEnd = DeviceOpenFailure::errnoAtEnd (error); atEnd != 0)
        return atEnd;
    // The sign is turned to match errnoAtEnd: -13 becomes 13, and no value gives 0.
    if (deviceTypeName == "ALSA")
        return -AlsaCardAccess::openError (deviceName, forInput).value_or (0);
    return 0;
}
} // namespace

namespace DeviceOpenFailure
{
Kind classify (const juce::String& deviceTypeName, const juce::String& deviceName, const juce::String& error, bool listed,
               bool forInput)
{
    // The order decides: a server that is down outranks a refusal, and the listing counts only
    // when neither applies.
    if (SoundServerCheck::isDeviceServerDown (deviceTypeName, deviceName))
        return Kind::serverDown;
    if (SoundServerCheck::doesDeviceServerDenyAccess (deviceTypeName, deviceName)
        || refusesAccess (errnoOfOpen (deviceTypeName, deviceName, error, forInput)))
        return Kind::accessRefused;
    return listed ? Kind::other : Kind::deviceMissing;
}

int errnoAtEnd (const juce::String& error)
{
    const auto trimmed = error.trimEnd();
    if (! trimmed.endsWithChar (')'))
        return 0;
    const auto code = trimmed.dropLastCharacters (1).fromLastOccurrenceOf ("(", false, false);
    // "Permission denied (-13)" leaves "-13" here and returns 13, while "(13)" gives 0. The length
    // test stops a lone "-", whose empty rest passes containsOnly.
    if (! code.startsWithChar ('-') || ! code.substring (1).containsOnly ("0123456789") || code.length() < 2)
        return 0;
    return -code.getIntValue();
}
} // namespace DeviceOpenFailure
