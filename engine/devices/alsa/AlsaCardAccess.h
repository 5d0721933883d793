#pragma once
#include <juce_core/juce_core.h>

#include <optional>

// What ALSA itself says of an open of a sound card's PCM, which JUCE's "ALSA" device type does not
// tell: a device whose PCM refuses the open that reads its channels reports only "no channels".
// The PCM is found as the type finds it, among ALSA's hints, by the name the type gives it (see
// AlsaDeviceNames); only a sound card's PCMs are opened here, never one that a plugin puts before
// a sound server. Message thread.
namespace AlsaCardAccess
{
/** The error of a non-blocking open of the sound card's PCM that JUCE's "ALSA" type lists under
    the name, as ALSA returns it (a negative errno), or 0 when it opens; nothing for a name that
    is not a sound card's PCM. */
std::optional<int> openError (const juce::String& deviceName, bool forInput);
} // namespace AlsaCardAccess
