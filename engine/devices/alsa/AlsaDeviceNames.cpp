#include "engine/devices/alsa/AlsaDeviceNames.h"

namespace
{
/** The default PCM and the pulse plugin's, by their own names, as a hint without a description
    lists them. */
constexpr const char* serverPcmNames[] = { "default", "pulse" };
/** JUCE's names for the default PCM where the hints do not list it; also the start of the names
    that servers' configurations give the default they route. */
constexpr const char* defaultNameStarts[] = { "Default ALSA Output", "Default ALSA Input" };
} // namespace

namespace AlsaDeviceNames
{
bool goesThroughPulseServer (const juce::String& deviceName)
{
    if (deviceName.isEmpty() || deviceName.containsIgnoreCase ("PulseAudio"))
        return true;
    for (const auto* name : serverPcmNames)
        if (deviceName == name)
            return true;
    for (const auto* start : defaultNameStarts)
        if (deviceName.startsWith (start))
            return true;
    return false;
}
} // namespace AlsaDeviceNames
