/*
 * Starts, stops and watches the desktop capture and the second input device, which feed their own
 * slots of the audio bridge. Opening an input either enables its slot or ends in
 * reportFailedInput, which sorts the failure into a silent wait, a permission notice or a status
 * text. keepInputOpen, called regularly, closes an input that stopped and retries one that waits.
 * The wish for an input is kept apart from its open state, so a failed open can be retried later.
 * Permission notices pass through one atomic value, because the capture thread posts them too.
 */
#include "processor/ExternalSources.h"
#include "engine/support/Log.h"
#include "processor/StandaloneDeviceManagerHook.h"

namespace
{
/** The name of the standalone wrapper's open output device; empty when there is none. */
juce::String openOutputDeviceName()
{
    auto* manager = findStandaloneDeviceManager();
    auto* device = manager != nullptr ? manager->getCurrentAudioDevice() : nullptr;
    return device != nullptr ? device->getName() : juce::String();
}

juce::String shownInputName (const juce::String& name)
{
    return "\"" + (name.isEmpty() ? "<system default>" : name) + "\"";
}
} // namespace

// The tap is given the bridge parameter, not the audioBridge member: inputMeterTap is declared
// earlier, so it is initialised before that reference is bound.
ExternalSources::ExternalSources (AudioBridge& bridge, bool isStandalone)
    : inputMeterTap (isStandalone ? makeTimed<InputMeterTap> ("inputMeterTap", bridge, AudioBridge::inputSlot) : nullptr),
      audioBridge (bridge),
      standalone (isStandalone)
{
}

void ExternalSources::setDesktopCaptureEnabled (bool shouldBeEnabled)
{
    if (! shouldBeEnabled)
    {
        // The slot is switched off before the capture stops. The capture object is kept, so
        // switching on again reuses it.
        audioBridge.setEnabled (AudioBridge::desktopSlot, false);
        if (desktopCapture != nullptr)
            desktopCapture->stop();
        desktopCaptureActive = false;
        return;
    }

    if (! standalone)
    {
        logLine ("Desktop capture unavailable (not Standalone, or the OS backend reports unsupported).");
        return;
    }

    if (desktopCapture == nullptr)
        desktopCapture = createDesktopAudioCapture();
    if (desktopCapture == nullptr)
    {
        logLine ("Desktop capture: backend could not be created.");
        return;
    }

    // A capture that already runs is not started again; the call then only marks it active and
    // enables its slot.
    if (! desktopCapture->isRunning())
    {
        // Done before the start, while no capture thread is pushing into this slot.
        audioBridge.resetSource (AudioBridge::desktopSlot);
        // The capture is destroyed, and its thread joined, before the bridge.
        const auto started = desktopCapture->start (
            [this] (const float* const* channels, int numChannels, int numFrames, double sampleRate)
            { audioBridge.push (AudioBridge::desktopSlot, channels, numChannels, numFrames, sampleRate); },
            [] (double, int) {},
            [this] (const juce::String& message)
            {
                // Runs on the capture's thread, so the notice goes through an atomic.
                // desktopCapture is the last member and is destroyed first, while permissionNotice
                // still exists.
                logLine ("Desktop capture failed: " + message);
                postPermissionNotice (desktopAudioNotice);
            });

        if (! started)
        {
            desktopCaptureActive = false;
            audioBridge.setEnabled (AudioBridge::desktopSlot, false);
            logLine ("Desktop capture: start() refused (permission denied, or no capturable output device).");
            postPermissionNotice (desktopAudioNotice);
            return;
        }
    }

    desktopCaptureActive = true;
    audioBridge.setEnabled (AudioBridge::desktopSlot, true);
}

void ExternalSources::openInputDevice (bool shouldBeOpen)
{
    // Stays set when the open below fails, which is what lets keepInputOpen try again; without a
    // tap it is never set.
    inputWanted = shouldBeOpen && inputMeterTap != nullptr;
    if (! shouldBeOpen)
    {
        audioBridge.setEnabled (AudioBridge::inputSlot, false);
        if (inputMeterTap != nullptr)
            inputMeterTap->closeDevice();
        return;
    }

    if (inputMeterTap == nullptr)
        return;

    if (inputMeterTap->openDevice (inputDevice.get()))
        audioBridge.setEnabled (AudioBridge::inputSlot, true);
    else
        reportFailedInput();
}

void ExternalSources::keepInputOpen()
{
    if (inputMeterTap == nullptr)
        return;
    auto& tap = *inputMeterTap;
    // Asked once per check, so that closing a stopped input and retrying it act on the same
    // answer.
    const auto serverReturned = serverReturns.aServerReturned();
    if (tap.isOpen && tap.hasStopped())
        closeStoppedInput (serverReturned);

    // An input that waits for its server or its device is asked for at each check, quietly while it
    // waits; one that failed otherwise once more whenever a server starts or returns, as its device
    // may be that server's.
    if (! inputWanted || tap.isOpen || ! (tap.waitsToReopen || serverReturned))
        return;

    // Both are read before openDevice, which may change them: the log line and the test after a
    // failed retry need the state from before it.
    const auto waited = tap.waitsToReopen;
    const auto waitedForDevice = tap.failure == DeviceOpenFailure::Kind::deviceMissing;
    if (tap.openDevice (inputDevice.get()))
    {
        logLine ("Audio input: opened " + shownInputName (tap.deviceName)
                 + (waitedForDevice ? " now that it is there" : " now that the sound server answers"));
        audioBridge.setEnabled (AudioBridge::inputSlot, true);
    }
    else if (waited && ! tap.waitsToReopen)
    {
        // Reports only the step from waiting to another kind of failure. A retry that goes on
        // waiting, or one prompted by a returning server alone, fails quietly instead of logging
        // at every check.
        reportFailedInput();
    }
}

// A device stops when its server goes away or restarts under it: it is closed and opened again
// once the server answers and runs. One that stops again without having called back is left
// closed after a few reopens, until a server returns.
void ExternalSources::closeStoppedInput (bool serverReturned)
{
    auto& tap = *inputMeterTap;
    // A device that has called back did work, so its earlier reopens no longer count against it.
    if (serverReturned || tap.hasCalledBack())
        stoppedReopens = 0;

    const auto name = shownInputName (tap.deviceName);
    tap.closeDevice();
    // With a limit of 3, a device that stops each time without calling back is reopened three
    // times; the fourth stop leaves it closed, without asking for another retry.
    if (stoppedReopens >= maxStoppedReopens)
    {
        logLine ("Audio input: " + name + " stopped again -- it opens again once a sound server returns");
        return;
    }
    ++stoppedReopens;
    // Lets keepInputOpen go on to its retry in the same check, once the tap is closed.
    tap.waitsToReopen = true;
    logLine ("Audio input: " + name + " stopped -- it opens again once its sound server answers");
}

void ExternalSources::reportFailedInput()
{
    using Kind = DeviceOpenFailure::Kind;
    const auto& tap = *inputMeterTap;
    const auto deviceName = inputDevice.get();
    const auto outputName = openOutputDeviceName();
    logLine ("Audio input: could not open device " + shownInputName (deviceName) + ": " + tap.lastError
             + " [output device currently open: \"" + outputName + "\"]");

    // The waiting kinds return with a log line alone, since keepInputOpen retries them. A refused
    // access asks for the permission notice, and only the remaining kinds reach the status text
    // below.
    switch (tap.failure)
    {
        case Kind::serverSilent:
        case Kind::serverDown:
            logLine ("Audio input: " + shownInputName (deviceName) + " waits for its sound server -- it opens once the server runs");
            return;
        case Kind::deviceMissing:
            logLine ("Audio input: " + shownInputName (deviceName) + " is not there -- it opens once it is back");
            return;
        case Kind::accessRefused:
            postPermissionNotice (microphoneNotice);
            return;
        case Kind::none:
        case Kind::other:
            break;
    }

    // Without the test for an empty name, no open output and the default input would both be empty
    // strings and pass for the same device.
    if (outputName.isNotEmpty() && outputName == deviceName)
        logLine ("Audio input: that is the SAME device the synth is playing through. A duplex driver (ASIO) "
                 "cannot be opened twice in one process, so this is a device conflict, NOT a microphone "
                 "permission problem.");
    statusNotice = "Input " + shownInputName (deviceName) + " did not open: " + tap.lastError;
}

bool ExternalSources::setInputDevice (const juce::String& name)
{
    // The name is stored even when the input is closed, so the next open uses it. False means
    // either that the input was closed or that the new device did not open.
    inputDevice.set (name);
    return isInputOpen() && inputMeterTap->openDevice (name);
}

void ExternalSources::setInputMono (bool shouldBeMono)
{
    // Kept here as well as in the tap, so isInputMono answers where there is no tap.
    inputMono = shouldBeMono;
    if (inputMeterTap != nullptr)
        inputMeterTap->mono = shouldBeMono;
}

ExternalSources::Running ExternalSources::stop()
{
    // Noted before anything stops, as the caller hands it to restart. inputWanted is left alone,
    // so stopping here does not count as switching the input off.
    const Running running { desktopCaptureActive.load(), isInputOpen() };
    if (desktopCapture != nullptr)
        desktopCapture->stop();
    desktopCaptureActive = false;
    // An open input implies that the tap exists, so no separate null test is needed.
    if (running.input)
        inputMeterTap->closeDevice();
    return running;
}

void ExternalSources::restart (Running running)
{
    // Goes through the normal switching on, so the desktop slot is reset before its capture starts
    // again.
    if (running.desktop)
        setDesktopCaptureEnabled (true);
    if (running.input)
        openInputDevice (true);
}

bool ExternalSources::isInputOpen() const noexcept
{
    return inputMeterTap != nullptr && inputMeterTap->isOpen.load();
}

double ExternalSources::latencySeconds() const noexcept
{
    auto latency = 0.0;
    if (isInputOpen())
    {
        const auto tapRate = inputMeterTap->sampleRate.load();
        // Converts the tap's latency from samples at its own rate: 480 samples at 48000 Hz are
        // 0.01 s. A rate of 0 counts as no latency instead of dividing by it.
        latency = tapRate > 0.0 ? juce::jmax (0.0, inputMeterTap->inputLatency / tapRate) : 0.0;
    }
    if (desktopCaptureActive)
        latency = juce::jmax (latency, 0.02);
    return latency;
}

void ExternalSources::postPermissionNotice (int kind)
{
    auto none = (int) noPermissionNotice;
    // Stores the kind only while no notice waits: with a microphone notice pending, a desktop one
    // is dropped.
    permissionNotice.compare_exchange_strong (none, kind);
}

bool ExternalSources::takePermissionNotice (int& kind)
{
    // Reading and clearing in one atomic step means that a notice posted meanwhile is either
    // returned now or left for the next call. kind stays untouched when none waits.
    const auto waiting = permissionNotice.exchange (noPermissionNotice);
    if (waiting == noPermissionNotice)
        return false;

    kind = waiting;
    return true;
}
