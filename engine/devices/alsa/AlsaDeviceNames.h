#pragma once
#include <juce_core/juce_core.h>

// What the names that JUCE's "ALSA" device type gives its devices tell of them. The type names a
// device by its ALSA hint's description, its lines joined by "; " (by the PCM's own name where it
// has none), and lists the default PCM first and the pulse plugin's PCM second, naming them "Default
// ALSA Output" / "Default ALSA Input" and "Pulseaudio output" / "Pulseaudio input" where the hints
// do not. The pulse plugin's PCM describes itself as "PulseAudio Sound Server", and a default that
// a sound server's ALSA configuration routes through the plugin as "Playback/recording through the
// PulseAudio sound server" or "Default ALSA Output (currently PulseAudio Sound Server)"; a sound
// card's PCMs are described by the card and what they reach ("HDA Intel PCH, ALC892 Analog; Front
// output / input"), which never mention the server. Any thread.
namespace AlsaDeviceNames
{
/** Whether the device goes through the PulseAudio protocol's server: the default, and what the
    pulse plugin backs. An empty name is the type's default. */
bool goesThroughPulseServer (const juce::String& deviceName);
} // namespace AlsaDeviceNames
