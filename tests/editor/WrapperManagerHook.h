#pragma once
#include "processor/StandaloneDeviceManagerHook.h"

// Hands the manager out through the standalone wrapper's hook, as the wrapper does, for as long
// as it lives: declared after the manager, so that the hook goes first. One at a time.
class WrapperManagerHook
{
public:
    explicit WrapperManagerHook (juce::AudioDeviceManager& manager)
    {
        current() = &manager;
        standaloneDeviceManagerHook = [] { return current(); };
    }

    ~WrapperManagerHook()
    {
        standaloneDeviceManagerHook = nullptr;
        current() = nullptr;
    }

private:
    static juce::AudioDeviceManager*& current()
    {
        static juce::AudioDeviceManager* handedOut = nullptr;
        return handedOut;
    }

    JUCE_DECLARE_NON_COPYABLE (WrapperManagerHook)
};
