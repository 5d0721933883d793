#include "engine/processor/StandaloneDeviceManagerHook.h"

juce::AudioDeviceManager* (*standaloneDeviceManagerHook)() = nullptr;
