#pragma once
#include "capture/sources/DesktopAudioCapture.h"
#include "engine/devices/SoundServerCheck.h"
#include "engine/realtime/AtomicString.h"
#include "engine/realtime/AudioBridge.h"
#include "engine/realtime/InputMeterTap.h"
#include "engine/support/ShutdownTimer.h"

#include <atomic>
#include <memory>
#include <utility>

// The standalone program's external audio sources, desktop audio on bridge source 1 and a second
// input device on source 2, and what they leave for the editor: a permission notice when a device
// is refused, and the reason of an input that failed otherwise for the status bar. An input that
// waits for its sound server or its device says so in the log alone and opens by itself once it
// is back. Message thread, except the desktop capture's callbacks (its capture thread) and the
// latency the audio thread reads.
class ExternalSources
{
public:
    /** What the editor shows when a device was refused; only the first one posted waits. */
    enum PermissionNoticeKind
    {
        noPermissionNotice = 0,
        microphoneNotice = 1,
        desktopAudioNotice = 2,
        screenRecordingNotice = 3
    };

    /** The sources push into the bridge, which outlives them; only the standalone program has any. */
    ExternalSources (AudioBridge& bridge, bool standalone);

    //==============================================================================
    void setDesktopCaptureEnabled (bool shouldBeEnabled);
    void openInputDevice (bool shouldBeOpen);
    /** Asked about once a second: closes an open input whose device stopped (its server went
        away or restarted), and opens the input again while it waits for its sound server or its
        device, or, after an open that failed otherwise, once whenever a server starts or returns. */
    void keepInputOpen();
    /** Reopens an open input with the new device; false when the input is closed. */
    bool setInputDevice (const juce::String& name);
    void setInputMono (bool shouldBeMono);
    bool isInputMono() const noexcept { return inputMono; }

    /** Which sources ran when stop() stopped them. */
    struct Running
    {
        bool desktop = false, input = false;
    };
    /** Stops both sources, as the bridge is about to be rebuilt. */
    Running stop();
    /** Starts again what ran. */
    void restart (Running running);

    void postPermissionNotice (int kind);
    bool takePermissionNotice (int& kind);
    /** What the status bar says of the input's last failure that was neither a wait nor a refused
        permission, once; empty when there is none. */
    juce::String takeStatusNotice() { return std::exchange (statusNotice, {}); }

    /** Any thread: the latency of the running sources, which the app mix is delayed by. */
    double latencySeconds() const noexcept;
    /** Any thread: the input device is open. */
    bool isInputOpen() const noexcept;

    //==============================================================================
    /** The standalone program's alone: a plug-in's input comes from its host, and its
        process holds no device or sound server client of its own. */
    TimedPtr<InputMeterTap> inputMeterTap;
    /** The desktop capture runs: its latency counts in the alignment delay. */
    std::atomic<bool> desktopCaptureActive { false };
    /** The input device's name; empty is the system's default. */
    AtomicString inputDevice;

private:
    /** Logs why the input device did not open, and leaves what that calls for: nothing while it
        waits, the permission notice, or the reason for the status bar. */
    void reportFailedInput();
    void closeStoppedInput (bool serverReturned);

    AudioBridge& audioBridge;
    const bool standalone;
    bool inputMono = true;
    /** The input is switched on, whether its device opened or not. */
    bool inputWanted = false;
    /** Reopens of a stopped input that has not called back since; at most maxStoppedReopens. */
    static constexpr int maxStoppedReopens = 3;
    int stoppedReopens = 0;
    SoundServerCheck::ReturnWatch serverReturns;
    std::atomic<int> permissionNotice { noPermissionNotice };
    juce::String statusNotice;
    /** Its capture thread pushes into the bridge and posts notices until it is destroyed. */
    std::unique_ptr<DesktopAudioCapture> desktopCapture;

    JUCE_DECLARE_NON_COPYABLE (ExternalSources)
};
