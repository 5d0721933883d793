#pragma once
#include <juce_core/juce_core.h>

// Why an audio device did not open, as far as the device layer and the sound servers tell: the
// device waits for a server or for itself to be there, and opens by itself once it is; or the
// program's access was refused, by the device (EACCES, EPERM) or by its sound server; or it failed
// otherwise, for the reason its error gives. Message thread.
namespace DeviceOpenFailure
{
enum class Kind
{
    none,
    serverSilent,  // a sound server that the open would wait on does not answer
    serverDown,    // the device's sound server is not running: not there yet, or gone
    deviceMissing, // no device type lists the device
    accessRefused,
    other
};

/** The kinds that wait, quietly, for a server or a device to be there. */
constexpr bool waits (Kind kind)
{
    return kind == Kind::serverSilent || kind == Kind::serverDown || kind == Kind::deviceMissing;
}

/** Why the device of the type (an empty name: the type's default; an empty type: no type lists
    it) failed to open with the error, asked after its sound server has answered. The device's own
    refusal is the system error at the end of its error, as JUCE's ALSA device ends it, or, for a
    sound card's PCM of JUCE's "ALSA" type, the one ALSA gives its open. */
Kind classify (const juce::String& deviceTypeName, const juce::String& deviceName, const juce::String& error, bool listed,
               bool forInput);

/** The system error at the end of a device's error, as JUCE's ALSA device writes it
    ("...: Permission denied (-13)"), as a positive errno; 0 when it ends with none. */
int errnoAtEnd (const juce::String& error);
} // namespace DeviceOpenFailure
