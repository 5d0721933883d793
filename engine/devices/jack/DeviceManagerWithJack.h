#pragma once
#include "engine/devices/jack/JackDeviceType.h"

// A device manager of JUCE's device types and the program's JACK type, for devices the program
// opens by itself (JUCE is built without its own JACK type). Message thread.
class DeviceManagerWithJack : public juce::AudioDeviceManager
{
public:
    void createAudioDeviceTypes (juce::OwnedArray<juce::AudioIODeviceType>& types) override
    {
        juce::AudioDeviceManager::createAudioDeviceTypes (types);
        if (auto jack = JackDeviceType::create())
            types.add (jack.release());
    }
};
