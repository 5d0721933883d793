/*
 * Brings the two devices up and down and switches their bridge sources with them. Turning one on
 * starts its device before its bridge source is enabled; turning one off disables the bridge
 * source before the device stops. Failures go to the log, and those that may be a refused
 * permission also fill one atomic slot, which postPermissionNotice sets and takePermissionNotice
 * empties.
 */
#include "processor/StandaloneDeviceManagerHook.h"
#include "engine/support/Log.h"
#include "processor/Processor.h"

// The two external sources of the standalone program (desktop audio on bridge source 1, the
// second input device on source 2) and the permission notices they leave for the editor. Message
// thread, except the desktop capture's callbacks, which run on its capture thread.

namespace
{
constexpr int desktopSource = 1;
constexpr int inputSource = 2;

/** The name of the standalone wrapper's open output device; empty when there is none. */
juce::String openOutputDeviceName()
{
    // No manager and no open device both end as an empty name, which openInputDevice takes as no
    // conflict.
    auto* manager = findStandaloneDeviceManager();
    auto* device = manager != nullptr ? manager->getCurrentAudioDevice() : nullptr;
    return device != nullptr ? device->getName() : juce::String();
}
} // namespace

void AudioPluginAudioProcessor::setDesktopCaptureEnabled (bool shouldBeEnabled)
{
    if (! shouldBeEnabled)
    {
        // Disabled first, so a push still under way during stop() meets a source that is already
        // off. The capture object is kept for the next enable.
        audioBridge.setEnabled (desktopSource, false);
        if (desktopCapture != nullptr)
            desktopCapture->stop();
        desktopCaptureActive = false;
        return;
    }

    if (! isStandalone())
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

    if (! desktopCapture->isRunning())
    {
        // Reset before start(), while the callback is not yet pushing to this source.
        audioBridge.resetSource (desktopSource);
        // The capture is destroyed, and its thread joined, before the bridge.
        const auto started = desktopCapture->start (
            [this] (const float* const* channels, int numChannels, int numFrames, double sampleRate)
            { audioBridge.push (desktopSource, channels, numChannels, numFrames, sampleRate); },
            [] (double, int) {},
            [this] (const juce::String& message)
            {
                logLine ("Desktop capture failed: " + message);
                postPermissionNotice (desktopAudioNotice);
            });

        if (! started)
        {
            desktopCaptureActive = false;
            audioBridge.setEnabled (desktopSource, false);
            logLine ("Desktop capture: start() refused (permission denied, or no capturable output device).");
            postPermissionNotice (desktopAudioNotice);
            return;
        }
    }

    desktopCaptureActive = true;
    audioBridge.setEnabled (desktopSource, true);
}

void AudioPluginAudioProcessor::openInputDevice (bool shouldBeOpen)
{
    if (! shouldBeOpen)
    {
        audioBridge.setEnabled (inputSource, false);
        inputMeterTap->closeDevice();
        return;
    }

    if (! isStandalone())
        return;

    const auto deviceName = inputDevice.get();
    if (inputMeterTap->openDevice (deviceName))
    {
        audioBridge.setEnabled (inputSource, true);
        return;
    }

    const auto outputName = openOutputDeviceName();
    logLine ("Audio input: could not open device \"" + (deviceName.isEmpty() ? "<system default>" : deviceName)
             + "\": " + inputMeterTap->lastError + " [output device currently open: \"" + outputName + "\"]");

    // With no output open and the default input chosen, both names are empty and would compare
    // equal; without the first test that would be logged as a conflict and no notice posted.
    if (outputName.isNotEmpty() && outputName == deviceName)
        logLine ("Audio input: that is the SAME device the synth is playing through. A duplex driver (ASIO) "
                 "cannot be opened twice in one process, so this is a device conflict, NOT a microphone "
                 "permission problem.");
    else
        postPermissionNotice (microphoneNotice);
}

bool AudioPluginAudioProcessor::setInputDevice (const juce::String& name)
{
    // The name is stored even when nothing is opened, for openInputDevice to use later. False
    // means either that the input was closed or that the new device failed to open.
    inputDevice.set (name);
    return inputMeterTap->isOpen && inputMeterTap->openDevice (name);
}

void AudioPluginAudioProcessor::postPermissionNotice (int kind)
{
    auto none = (int) noPermissionNotice;
    // Fills the slot only while it is empty, so the first notice stays until it is taken. The
    // expected value is a local because a failed exchange overwrites it.
    permissionNotice.compare_exchange_strong (none, kind);
}

bool AudioPluginAudioProcessor::takePermissionNotice (int& kind)
{
    // Reading and clearing in one step hands out a notice once; when none waits, kind is left
    // alone.
    const auto waiting = permissionNotice.exchange (noPermissionNotice);
    if (waiting == noPermissionNotice)
        return false;

    kind = waiting;
    return true;
}
