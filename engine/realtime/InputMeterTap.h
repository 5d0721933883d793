#pragma once
#include <juce_audio_devices/juce_audio_devices.h>

#include "engine/devices/DeviceOpenFailure.h"
#include "engine/realtime/AudioBridge.h"

// Opens a second audio device, input only, and feeds what it records into one audio bridge slot.
// openDevice, closeDevice and hasStopped run on the message thread; the device callback runs on
// the tap's own device thread and touches only the slot's producer side and its count; the audio
// thread reads the open state, rate and latency. A sound server that does not answer is never waited on: an open is
// refused, and a close hands the device, with its manager, to a reaper thread that closes it
// once the server lets it and then hands both back to the message thread, where they are
// destroyed (they are broadcasters of the message thread's).
class InputMeterTap : public juce::AudioIODeviceCallback
{
public:
    /** Makes each device manager the tap opens its devices with. */
    using MakeManager = std::function<std::unique_ptr<juce::AudioDeviceManager>()>;
    /** Whether the devices a new manager would list may differ from what the last one found, each
        change told once (by default, a DeviceListWatch's). */
    using DevicesChanged = std::function<bool()>;

    InputMeterTap (AudioBridge& bridgeToFeed, int slot, MakeManager makeManager = {}, DevicesChanged devicesChanged = {});
    ~InputMeterTap() override;

    /** Opens the named input device, or the system default for an empty name; false with the
        reason in lastError and why in failure when it cannot be opened (a sound server that does
        not answer leaves the open device as it was). */
    bool openDevice (const juce::String& name);
    void closeDevice();

    /** The open device was closed under its manager: a JACK device whose server went away. */
    bool isClosedUnderItsManager() const;
    /** Asked about once a second while open: the device was closed under its manager at this
        ask and the one before, or has not called back for five asks in a row. */
    bool hasStopped();
    /** The device called back since it was opened. */
    bool hasCalledBack() const noexcept { return callbackCount.load() != callbacksAtOpen; }

    //==============================================================================
    void audioDeviceIOCallbackWithContext (const float* const* inputs, int numInputs, float* const* outputs,
                                           int numOutputs, int numSamples,
                                           const juce::AudioIODeviceCallbackContext& context) override;
    void audioDeviceAboutToStart (juce::AudioIODevice* device) override;
    void audioDeviceStopped() override {}

    //==============================================================================
    juce::String lastError;
    /** Why the last open failed. */
    DeviceOpenFailure::Kind failure = DeviceOpenFailure::Kind::none;
    /** The input waits for its sound server or its device (its last open failed for want of one,
        or it stopped under its server): it is tried again at each check, quietly, and opens once
        they are back. */
    bool waitsToReopen = false;
    /** The device last opened, kept after it closes. */
    juce::String deviceName;
    /** The type the device was last opened with: its server is the one a failed open waits for. */
    juce::String deviceTypeName;
    std::atomic<double> sampleRate { 44100.0 };
    std::atomic<int> inputLatency { 0 };
    std::atomic<bool> isOpen { false };
    /** Push only the first input channel; copied from the inputMono setting. */
    std::atomic<bool> mono { true };

private:
    void readDeviceFormat (juce::AudioIODevice& device);
    void selectTypeHolding (const juce::String& name);
    juce::String openDefaultInputOfAnotherType (const juce::String& firstError);
    void noteFailure (const juce::String& name, const juce::String& error, const juce::String& triedType);

    void retireDeviceManager();
    static void finishRetiring (juce::AudioDeviceManager* retired);

    AudioBridge& bridge;
    const int sourceIndex;
    const MakeManager makeManager;
    const DevicesChanged devicesChanged;
    std::unique_ptr<juce::AudioDeviceManager> deviceManager;
    juce::AudioDeviceManager* activeManager = nullptr;
    /** An open was tried with deviceManager: the next one makes a new manager, where the devices
        may have changed. */
    bool managerUsed = false;

    /** Counted by the device callback; the message thread compares. */
    std::atomic<juce::uint32> callbackCount { 0 };
    juce::uint32 callbacksAtOpen = 0, callbacksSeen = 0;
    int asksWithoutCallback = 0;
    bool sawClosedUnderItsManager = false;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (InputMeterTap)
};
