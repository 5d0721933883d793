#include "engine/realtime/InputMeterTap.h"
#include "engine/devices/SoundServerCheck.h"
#include "engine/devices/jack/DeviceManagerWithJack.h"
#include "engine/support/ReaperThread.h"

#include <thread>

namespace
{
std::unique_ptr<juce::AudioDeviceManager> makeManagerWithJack()
{
    return std::make_unique<DeviceManagerWithJack>();
}
} // namespace

InputMeterTap::InputMeterTap (AudioBridge& bridgeToFeed, int slot, MakeManager make)
    : bridge (bridgeToFeed), sourceIndex (slot), makeManager (make ? std::move (make) : MakeManager (makeManagerWithJack)),
      deviceManager (makeManager())
{
}

InputMeterTap::~InputMeterTap()
{
    closeDevice();
}

void InputMeterTap::selectTypeHolding (const juce::String& name)
{
    for (auto* type : deviceManager->getAvailableDeviceTypes())
    {
        type->scanForDevices();
        if (type->getDeviceNames (true).contains (name))
        {
            deviceManager->setCurrentAudioDeviceType (type->getTypeName(), false);
            return;
        }
    }
}

bool InputMeterTap::openDevice (const juce::String& name)
{
    JUCE_ASSERT_MESSAGE_THREAD
    if (isOpen && name == deviceName && deviceManager->getCurrentAudioDevice() != nullptr)
        return true;

    // Any open may scan any of the device types or open a device, which wait on their servers.
    const auto silentServer = SoundServerCheck::firstSilentServer ("opening the input device");
    waitsForServer = silentServer.isNotEmpty();
    if (waitsForServer)
    {
        lastError = silentServer + " is not answering";
        return false;
    }

    if (isOpen)
        closeDevice();

    juce::String error;
    if (name.isNotEmpty())
    {
        selectTypeHolding (name);
        juce::AudioDeviceManager::AudioDeviceSetup setup;
        setup.inputDeviceName = name;
        setup.outputDeviceName = {};
        setup.useDefaultInputChannels = true;
        setup.useDefaultOutputChannels = false;
        error = deviceManager->initialise (2, 0, nullptr, false, name, &setup);
    }
    else
    {
        error = deviceManager->initialiseWithDefaultDevices (2, 0);
        if (error.isNotEmpty() || deviceManager->getCurrentAudioDevice() == nullptr)
            error = openDefaultInputOfAnotherType (error);
    }

    auto* device = deviceManager->getCurrentAudioDevice();
    if (error.isEmpty() && device == nullptr)
        error = "the device opened but reported no audio device";
    if (error.isNotEmpty())
    {
        lastError = error;
        // A device opened before on the type of a server that does not run now (JACK's, whose
        // devices no type lists meanwhile) opens again once the server runs.
        waitsForServer = name == deviceName && SoundServerCheck::isTypeServerAway (deviceTypeName);
        deviceManager->closeAudioDevice();
        return false;
    }

    lastError.clear();
    readDeviceFormat (*device);
    activeManager = deviceManager.get();
    deviceName = name;
    deviceTypeName = device->getTypeName();
    callbacksAtOpen = callbacksSeen = callbackCount.load();
    asksWithoutCallback = 0;
    sawClosedUnderItsManager = false;
    bridge.resetSource (sourceIndex);
    deviceManager->addAudioCallback (this);
    isOpen = true;
    return true;
}

juce::String InputMeterTap::openDefaultInputOfAnotherType (const juce::String& firstError)
{
    // The first type that lists devices may still fail to open its default (ALSA's default routed to a
    // sound server that is not running while JACK runs): the default input of another type serves.
    const auto failedType = deviceManager->getCurrentAudioDeviceType();
    for (auto* type : deviceManager->getAvailableDeviceTypes())
    {
        if (type->getTypeName() == failedType)
            continue;
        type->scanForDevices();
        if (type->getDeviceNames (true).isEmpty())
            continue;
        deviceManager->setCurrentAudioDeviceType (type->getTypeName(), true);
        if (deviceManager->getCurrentAudioDevice() != nullptr)
            return {};
    }
    return firstError;
}

void InputMeterTap::closeDevice()
{
    if (activeManager != nullptr)
    {
        activeManager->removeAudioCallback (this);
        // A device closed under the manager has nothing left on its server to wait on.
        if (isClosedUnderItsManager()
            || SoundServerCheck::mayCallDevices (*activeManager, "closing the input device (it closes once the server answers)"))
            activeManager->closeAudioDevice();
        else
            retireDeviceManager();
    }
    activeManager = nullptr;
    isOpen = false;
    waitsForServer = false;
}

bool InputMeterTap::isClosedUnderItsManager() const
{
    auto* device = activeManager != nullptr ? activeManager->getCurrentAudioDevice() : nullptr;
    return isOpen && (device == nullptr || ! device->isOpen());
}

bool InputMeterTap::hasStopped()
{
    JUCE_ASSERT_MESSAGE_THREAD
    constexpr int asksBeforeStopped = 5; // a device that starts may take seconds to call back
    if (! isOpen)
        return false;
    // Only from the second look, once its server's shutdown has run its course.
    if (isClosedUnderItsManager())
        return std::exchange (sawClosedUnderItsManager, true);
    sawClosedUnderItsManager = false;

    const auto count = callbackCount.load();
    asksWithoutCallback = count == std::exchange (callbacksSeen, count) ? asksWithoutCallback + 1 : 0;
    return asksWithoutCallback >= asksBeforeStopped;
}

// The device calls back into its manager until it is closed: the two go to the reaper together,
// and the next open starts from a manager of its own.
void InputMeterTap::retireDeviceManager()
{
    finishRetiring (deviceManager.release());
    deviceManager = makeManager();
}

// The device's close waits on its server, on the reaper. The closed device and its manager, whose
// change messages and listeners (and a JACK device's own) are the message thread's, are deleted
// there, which closes a JACK device's client on its server: only while the server answers, or
// they go back to the reaper until it does. Left as they are when the message loop has ended.
void InputMeterTap::finishRetiring (juce::AudioDeviceManager* retired)
{
    static auto& reaper = ReaperThread::start ("Sonolume Input Device Reaper");
    static constexpr auto skipped = "deleting the input device closed on the server (once it answers)";
    reaper.add ([retired]
    {
        if (auto* device = retired->getCurrentAudioDevice())
            device->close();
        while (! SoundServerCheck::mayCallDevices (*retired, skipped))
            std::this_thread::sleep_for (std::chrono::milliseconds (100));

        juce::MessageManager::callAsync ([retired]
        {
            if (SoundServerCheck::mayCallDevices (*retired, skipped))
                delete retired;
            else
                finishRetiring (retired);
        });
    });
}

void InputMeterTap::audioDeviceIOCallbackWithContext (const float* const* inputs, int numInputs, float* const* outputs,
                                                      int numOutputs, int numSamples,
                                                      const juce::AudioIODeviceCallbackContext&)
{
    callbackCount.fetch_add (1, std::memory_order_relaxed);
    for (int channel = 0; channel < numOutputs; ++channel)
        if (outputs[channel] != nullptr)
            juce::FloatVectorOperations::clear (outputs[channel], numSamples);

    if (numInputs > 0 && inputs != nullptr)
        bridge.push (sourceIndex, inputs, mono ? 1 : numInputs, numSamples, sampleRate);
}

void InputMeterTap::audioDeviceAboutToStart (juce::AudioIODevice* device)
{
    if (device != nullptr)
        readDeviceFormat (*device);
}

void InputMeterTap::readDeviceFormat (juce::AudioIODevice& device)
{
    sampleRate = device.getCurrentSampleRate();
    inputLatency = device.getInputLatencyInSamples();
}
