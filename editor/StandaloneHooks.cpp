/*
 * Defines the hook, which is null until a function is assigned.
 */
#include "editor/StandaloneHooks.h"

juce::AudioDeviceManager* (*standaloneDeviceManagerHook)() = nullptr;
