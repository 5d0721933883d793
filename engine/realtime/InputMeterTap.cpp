#include "engine/realtime/InputMeterTap.h"
#include "engine/devices/DeviceListWatch.h"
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

InputMeterTap::DevicesChanged watchDeviceList()
{
    return [watch = std::make_shared<DeviceListWatch>()] { return watch->hasChanged(); };
}

/** The manager's type that lists the input (for an empty name, any input) after a scan. */
juce::AudioIODeviceType* findTypeListing (juce::AudioDeviceManager& manager, const juce::String& name)
{
    for (auto* type : manager.getAvailableDeviceTypes())
    {
        type->scanForDevices();
        const auto inputs = type->getDeviceNames (true);
        if (name.isEmpty() ? ! inputs.isEmpty() : inputs.contains (name))
            return type;
    }
    return nullptr;
}
} // namespace

InputMeterTap::InputMeterTap (AudioBridge& bridgeToFeed, int slot, MakeManager make, DevicesChanged changed)
    : bridge (bridgeToFeed), sourceIndex (slot), makeManager (make ? std::move (make) : MakeManager (makeManagerWithJack)),
      devicesChanged (changed ? std::move (changed) : watchDeviceList()), deviceManager (makeManager())
{
}

InputMeterTap::~InputMeterTap()
{
    closeDevice();
}

void InputMeterTap::selectTypeHolding (const juce::String& name)
{
    // A type's default devices open as it is chosen, with the channels last asked of the manager (a
    // new one asks for two outputs): none are asked for first, so that no output device opens.
    if (auto* type = findTypeListing (*deviceManager, name))
    {
        deviceManager->initialise (0, 0, nullptr, false);
        deviceManager->setCurrentAudioDeviceType (type->getTypeName(), false);
    }
}

bool InputMeterTap::openDevice (const juce::String& name)
{
    JUCE_ASSERT_MESSAGE_THREAD
    if (isOpen && name == deviceName && deviceManager->getCurrentAudioDevice() != nullptr)
        return true;

    // Any open may scan any of the device types or open a device, which wait on their servers.
    if (const auto silentServer = SoundServerCheck::firstSilentServer ("opening the input device"); silentServer.isNotEmpty())
    {
        lastError = silentServer + " is not answering";
        failure = DeviceOpenFailure::Kind::serverSilent;
        waitsToReopen = true;
        return false;
    }

    if (isOpen)
        closeDevice();
    // JUCE's ALSA type lists what its first scan found for good, and its scan opens every device it
    // lists: an open looks for its device with a new manager only where the devices may have
    // changed, not at each check of an input that waits for its device.
    const auto changed = devicesChanged();
    if (std::exchange (managerUsed, true) && changed)
        deviceManager = makeManager();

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
        const auto triedType = device != nullptr ? device->getTypeName() : deviceManager->getCurrentAudioDeviceType();
        deviceManager->closeAudioDevice();
        noteFailure (name, error, triedType);
        return false;
    }

    lastError.clear();
    failure = DeviceOpenFailure::Kind::none;
    waitsToReopen = false;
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

void InputMeterTap::noteFailure (const juce::String& name, const juce::String& error, const juce::String& triedType)
{
    lastError = error;
    const auto* listing = findTypeListing (*deviceManager, name);
    // A device opened before on a type that lists nothing while its server is gone (JACK's) is
    // still that type's; the default is the type's that was tried.
    auto typeName = listing != nullptr ? listing->getTypeName() : juce::String();
    if (typeName.isEmpty() && name == deviceName)
        typeName = deviceTypeName;
    if (typeName.isEmpty() && name.isEmpty())
        typeName = triedType;
    failure = DeviceOpenFailure::classify (typeName, name, error, listing != nullptr, true);
    waitsToReopen = DeviceOpenFailure::waits (failure);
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
    waitsToReopen = false;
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
    managerUsed = false;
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
