#pragma once
#include "engine/devices/SoundServerCheck.h"

class AudioPluginAudioProcessor;

// Keeps the standalone wrapper's audio output on the device the user pinned by name, or on the
// system default while there is no pin, and logs what it does. Message thread only.
class OutputDevicePin
{
public:
    explicit OutputDevicePin (AudioPluginAudioProcessor& processor);

    //==============================================================================
    /** The output names of a device type after a rescan, with its default index. */
    struct Outputs
    {
        juce::StringArray names;
        int defaultIndex = -1;

        /** The name at the default index; empty when the index is not valid. */
        juce::String defaultName() const { return names[defaultIndex]; }
    };

    static Outputs scanOutputs (juce::AudioIODeviceType& type);

    /** Logs the open output device (or none) and whether it follows the pin or the default. */
    void logStatus (const juce::AudioDeviceManager& manager);

    /** Adopts the open device as the pin when the preferences held none, then reopens the output
        on the wanted device when it is not there; true when a switch was attempted. */
    bool apply (juce::AudioDeviceManager& manager);

    /** Why the last switch attempt left no device open; empty once a device is open. */
    const juce::String& getLastOpenError() const noexcept { return lastOpenError; }

    /** Switch attempts in a row that left no device open; at five the device is given up. */
    int getFailedAttempts() const noexcept { return outputPinFailCount; }

    /** A new pin: its device may be tried again even when the last name gave up. */
    void resetFailures() noexcept { outputPinFailCount = 0; }

    /** After a long stall, or once a sound server that was silent or not running takes clients
        again: every device is tried afresh. */
    void forgetAttempts();

private:
    void adoptOpenDeviceIfPending (const juce::AudioDeviceManager& manager);
    /** True on the first check that finds the device closed under the manager, which it logs. */
    bool noticeDeviceClosedUnderIt (const juce::AudioDeviceManager& manager);
    void forgetAttemptsOnceAServerReturned();
    juce::String resolveWanted (const juce::StringArray& names, juce::AudioIODeviceType& type, int& defaultIndex) const;

    //==============================================================================
    AudioPluginAudioProcessor& processor;

    /** Consecutive switch attempts that left no device open, for lastOutputAttempt; at most 5.
        Opens refused by a silent sound server, or made while it does not run, are not counted. */
    int outputPinFailCount = 0;
    juce::String lastOutputAttempt, lastOpenError;
    /** Each return of a sound server forgets the attempts. */
    SoundServerCheck::ReturnWatch serverReturns;
    /** The device was found closed under the manager at the last check. */
    bool sawDeviceClosed = false;
    /** A status was logged: an adoption after it logs the status again, with the pin. */
    bool statusLogged = false;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (OutputDevicePin)
};
