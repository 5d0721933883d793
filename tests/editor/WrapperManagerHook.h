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

/** The wrapper's device manager, handed out through its hook, and the player through which the
    wrapper plays the processor on it. */
struct WrapperPlayer
{
    ~WrapperPlayer() { stopPlaying(); }

    void play (juce::AudioProcessor& processor)
    {
        player.setProcessor (&processor);
        manager.addAudioCallback (&player);
    }

    /** Before the processor goes. */
    void stopPlaying()
    {
        manager.removeAudioCallback (&player);
        player.setProcessor (nullptr);
    }

    juce::AudioDeviceManager manager;
    const WrapperManagerHook hook { manager };
    juce::AudioProcessorPlayer player;
    juce::String opened;
};
