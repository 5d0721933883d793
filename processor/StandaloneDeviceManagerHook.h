#pragma once
#include <juce_audio_devices/juce_audio_devices.h>

// The standalone wrapper's audio device manager, for shared code. Set only by the standalone
// program before the application starts; null in the plug-in. Returns null when there is none.
// Message thread only.
extern juce::AudioDeviceManager* (*standaloneDeviceManagerHook)();

/** The manager the hook hands out; null without a hook or a manager. */
inline juce::AudioDeviceManager* findStandaloneDeviceManager()
{
    return standaloneDeviceManagerHook != nullptr ? standaloneDeviceManagerHook() : nullptr;
}
