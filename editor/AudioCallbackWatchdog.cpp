#include "editor/AudioCallbackWatchdog.h"
#include "engine/support/Log.h"
#include "processor/Processor.h"
#include "processor/StandaloneDeviceManagerHook.h"

namespace
{
constexpr int watchdogTicks = 48; // 768 ms without an audio callback
// JUCE's ALSA thread waits up to 2 s for its device to take blocks before it writes on anyway; on a
// busy machine ALSA's pulse plugin may miss the sound server's wake-up, and the device then stands
// still for that wait, again and again, and plays on.
constexpr int alsaWaitTicks = 125;
// A device that has just started may stand still for seconds before it plays on: a sound server
// takes the first blocks that ALSA's pulse plugin buffers only as its sink plays (a sink waking up
// may take seconds), so JUCE's ALSA thread waits with the buffer full after the first four blocks.
// A server that was held plays its clients' blocks in bursts as it catches up, with pauses between.
constexpr juce::uint32 graceMs = 5000;
constexpr int maxDeviceRestarts = 3;

/** Whether the millisecond counter's time has come, across its wrap. */
bool hasPassed (juce::uint32 now, juce::uint32 time)
{
    return (juce::int32) (now - time) >= 0;
}
} // namespace

AudioCallbackWatchdog::AudioCallbackWatchdog (AudioPluginAudioProcessor& processor, const EditorClock& clockToRead)
    : audioProcessor (processor), clock (clockToRead)
{
}

void AudioCallbackWatchdog::tick()
{
    const auto& routing = audioProcessor.routing;
    const auto now = clock.millisecondCounter();
    const auto count = routing.audioCallbackCount.load();
    if (const auto prepares = routing.prepareCount.load(); prepares != lastPrepareCount)
    {
        lastPrepareCount = prepares;
        giveGrace (now);
        // The device's server runs as it starts: once it is found gone, its device waits for it.
        if (auto* deviceManager = findStandaloneDeviceManager())
            SoundServerCheck::beginAsking (*deviceManager);
    }

    // A server that was silent or not running takes clients again: its device may need the
    // restarts that were spent, or skipped, meanwhile, and one that waited for it has the time of
    // a start from the answer.
    if (serverReturns.aServerReturned())
    {
        restartAttempts = 0;
        if (std::exchange (waitingForServer, false))
            giveGrace (now);
    }

    if (count != std::exchange (lastCallbackCount, count))
    {
        stallTicks = 0;
        restartAttempts = 0;
        return;
    }

    const auto look = ++stallTicks % watchdogTicks == 0;
    if (look)
        lookAtStandingDevice();
    if (inGrace && ! hasPassed (now, graceEnds))
        return;
    // A device that stands still is checked every 48 ticks, and as soon as its grace is over.
    if (stallTicks < watchdogTicks || ! (look || std::exchange (inGrace, false)))
        return;
    inGrace = false;
    if (restartAttempts < maxDeviceRestarts && ! audioProcessor.takes.isAnyTakeRunning())
        restartStalledDevice (now);
}

void AudioCallbackWatchdog::reset()
{
    stallTicks = 0;
    restartAttempts = 0;
}

void AudioCallbackWatchdog::lookAtStandingDevice()
{
    // The grace is for a sink that takes a device's blocks late: a device whose I/O failed (its
    // server ended or restarted under it), or whose server has gone, waits on no sink and is
    // restarted as soon as a device that started long ago.
    if (inGrace && (hasDeviceFailed() || hasDevicesServerGone()))
        inGrace = false;
}

int AudioCallbackWatchdog::stallBoundTicks() const
{
    auto* deviceManager = findStandaloneDeviceManager();
    auto* device = deviceManager != nullptr ? deviceManager->getCurrentAudioDevice() : nullptr;
    const auto waits = device != nullptr && device->getTypeName().startsWith ("ALSA") && device->isPlaying();
    return waits ? watchdogTicks + alsaWaitTicks : watchdogTicks;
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

void AudioCallbackWatchdog::giveGrace (juce::uint32 now)
{
    inGrace = true;
    graceEnds = now + graceMs;
}

void AudioCallbackWatchdog::restartStalledDevice (juce::uint32 now)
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
            waitingForServer = false;
            return;
        }
    }
    if (std::exchange (waitingForServer, false))
    {
        giveGrace (now);
        return;
    }
    if (stallTicks < stallBoundTicks())
        return;

    ++restartAttempts;
    logLine ("Audio: callback is not advancing -- forcing a device close+reopen (attempt "
             + juce::String (restartAttempts) + "/" + juce::String (maxDeviceRestarts) + ")");

    if (deviceManager != nullptr)
    {
        deviceManager->closeAudioDevice();
        deviceManager->restartLastAudioDevice();
    }
}
