/*
 * Gives shared code its one hook variable, null until set.
 */
#include "processor/StandaloneDeviceManagerHook.h"

juce::AudioDeviceManager* (*standaloneDeviceManagerHook)() = nullptr;
