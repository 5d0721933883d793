// Compiled into the standalone program only: fills the hooks through which the shared code
// reaches JUCE's standalone wrapper, and sets the makers of its platform back ends, before the
// application starts.
#include "capture/sources/PulseDesktopCapture.h"
#include "capture/video/AlphaCodecs.h"
#include "capture/video/FfmpegProbe.h"
#include "capture/video/FfmpegVideoRecorder.h"
#include "editor/window/OptionsButtonHook.h"
#include "processor/StandaloneDeviceManagerHook.h"

#include <juce_audio_utils/juce_audio_utils.h>
#include <juce_gui_extra/juce_gui_extra.h>

#include <juce_audio_plugin_client/Standalone/juce_StandaloneFilterWindow.h>

namespace
{
juce::AudioDeviceManager* getStandaloneDeviceManager()
{
    if (auto* holder = juce::StandalonePluginHolder::getInstance())
        return &holder->deviceManager;
    return nullptr;
}

bool installStandaloneHooks()
{
    standaloneDeviceManagerHook = getStandaloneDeviceManager;
    hideOptionsButtonHook = hideStandaloneOptionsButton;
    // Only the program looks for ffmpeg and runs it: no encoder starts inside a host.
    setAlphaEncoderCheck (isAlphaCodecAvailable);
    installFfmpegVideoRecorder();
    installPulseDesktopCapture();
    return true;
}

[[maybe_unused]] const bool standaloneHooksInstalled = installStandaloneHooks();
} // namespace
