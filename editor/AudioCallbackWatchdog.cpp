#include "editor/AudioCallbackWatchdog.h"
#include "engine/support/Log.h"
#include "processor/Processor.h"
#include "processor/StandaloneDeviceManagerHook.h"

namespace
{
constexpr int watchdogTicks = 48;   // 768 ms without an audio callback
// A device that has just started may stand still for seconds before it plays on: a sound server
// takes the first blocks that ALSA's pulse plugin buffers only as its sink plays (a sink waking up
// may take seconds), so JUCE's ALSA thread waits with the buffer full after the first four blocks.
constexpr int startGraceTicks = 312;   // 5 s without an audio callback
constexpr double startedAfterSeconds = 1.0; // of audio played since the start
constexpr int maxDeviceRestarts = 3;
} // namespace

AudioCallbackWatchdog::AudioCallbackWatchdog (AudioPluginAudioProcessor& processor) : audioProcessor (processor)
{
}

void AudioCallbackWatchdog::tick()
{
    const auto& routing = audioProcessor.routing;
    const auto count = routing.audioCallbackCount.load();
    if (const auto prepares = routing.prepareCount.load(); prepares != lastPrepareCount)
    {
        lastPrepareCount = prepares;
        giveStartGrace (count);
        // The device's server runs as it starts: once it is found gone, its device waits for it.
        if (auto* deviceManager = findStandaloneDeviceManager())
            SoundServerCheck::beginAsking (*deviceManager);
    }

    // A server that was silent or not running takes clients again: its device may need the
    // restarts that were spent, or skipped, meanwhile.
    if (serverReturns.aServerReturned())
        restartAttempts = 0;

    if (count != lastCallbackCount)
    {
        stallTicks = 0;
        restartAttempts = 0;
        // A device that plays on after its silent server answers again starts afresh.
        if (std::exchange (waitingForServer, false))
            giveStartGrace (lastCallbackCount);
        const auto blocksPerSecond = routing.getSampleRate() / juce::jmax (1, routing.getBlockSize());
        if (starting && count - callbacksAtStart >= startedAfterSeconds * blocksPerSecond)
            starting = false;
    }
    else
    {
        // The grace is for a sink that takes a starting device's first blocks late: a device whose
        // I/O failed (its server ended or restarted under it), or whose server has gone, waits on
        // no sink and is restarted as soon as a device that started long ago.
        if (++stallTicks % watchdogTicks == 0 && starting && (hasDeviceFailed() || hasDevicesServerGone()))
            starting = false;
        if (stallTicks >= (starting ? startGraceTicks : watchdogTicks))
        {
            stallTicks = 0;
            if (restartAttempts < maxDeviceRestarts && ! audioProcessor.takes.isAnyTakeRunning())
                restartStalledDevice();
        }
    }
    lastCallbackCount = count;
}

void AudioCallbackWatchdog::reset()
{
    stallTicks = 0;
    restartAttempts = 0;
}

bool AudioCallbackWatchdog::hasDeviceFailed() const
{
    auto* deviceManager = findStandaloneDeviceManager();
    auto* device = deviceManager != nullptr ? deviceManager->getCurrentAudioDevice() : nullptr;
    return device != nullptr && device->isOpen() && ! device->isPlaying();
}

bool AudioCallbackWatchdog::hasDevicesServerGone() const
{
    // asked without waiting: the answer is read at the next look
    auto* deviceManager = findStandaloneDeviceManager();
    if (deviceManager == nullptr)
        return false;
    // A device closed under the manager is the output check's: its server is not asked here.
    if (auto* device = deviceManager->getCurrentAudioDevice(); device != nullptr && ! device->isOpen())
        return false;
    SoundServerCheck::beginAsking (*deviceManager);
    return SoundServerCheck::isDevicesServerAway (*deviceManager);
}

void AudioCallbackWatchdog::giveStartGrace (juce::uint32 callbackCount)
{
    starting = true;
    callbacksAtStart = callbackCount;
    stallTicks = 0;
}

void AudioCallbackWatchdog::restartStalledDevice()
{
    // Closing a device waits on its sound server: a silent one keeps the device, uncounted, until
    // a later check finds it answering. The device then usually plays on by itself, given the time
    // of a start.
    auto* deviceManager = findStandaloneDeviceManager();
    if (deviceManager != nullptr)
    {
        // With no device, or one closed under the manager (its JACK server went away), there is
        // nothing to restart: the output check opens one.
        auto* device = deviceManager->getCurrentAudioDevice();
        if (device == nullptr || ! device->isOpen())
            return;
        if (! SoundServerCheck::mayCallDevices (*deviceManager, "the stalled device's close+reopen (tried again at the next check)"))
        {
            waitingForServer = true;
            return;
        }
        // A server that is not running has no device to reopen on, and will not wake this one:
        // it is reopened, uncounted, once the server is back.
        if (SoundServerCheck::isDevicesServerAway (*deviceManager))
        {
            // asked again at the usual pace, however young the device
            waitingForServer = false;
            starting = false;
            return;
        }
    }
    if (std::exchange (waitingForServer, false))
    {
        giveStartGrace (lastCallbackCount);
        return;
    }

    ++restartAttempts;
    logLine ("Audio: callback is not advancing -- forcing a device close+reopen (attempt "
             + juce::String (restartAttempts) + "/" + juce::String (maxDeviceRestarts) + ")");

    if (deviceManager != nullptr)
    {
        deviceManager->closeAudioDevice();
        deviceManager->restartLastAudioDevice();
    }
}
