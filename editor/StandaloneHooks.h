#pragma once

namespace juce
{
class AudioDeviceManager;
}

/** Set only in the standalone program, before the application starts; null in the plug-in.
    Returns the standalone wrapper's device manager, or null when there is none. */
extern juce::AudioDeviceManager* (*standaloneDeviceManagerHook)();
