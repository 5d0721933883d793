// Compiled into the standalone program only: fills the hooks through which the shared code
// reaches JUCE's standalone wrapper (its device manager, with the program's JACK type, its
// Options button, the start of its quit's teardown), and sets the makers of its platform back
// ends, before the application starts.
#include "capture/sources/PulseDesktopCapture.h"
#include "capture/video/ffmpeg/AlphaCodecs.h"
#include "capture/video/ffmpeg/FfmpegProbe.h"
#include "capture/video/recorder/FfmpegVideoRecorder.h"
#include "editor/window/OptionsButtonHook.h"
#include "editor/window/TeardownHook.h"
#include "engine/devices/jack/JackDeviceType.h"
#include "engine/support/QuitWatchdog.h"
#include "engine/support/WaitNote.h"
#include "processor/StandaloneDeviceManagerHook.h"

#include <juce_audio_utils/juce_audio_utils.h>
#include <juce_gui_extra/juce_gui_extra.h>

#include <juce_audio_plugin_client/Standalone/juce_StandaloneFilterWindow.h>

#include <utility>

namespace
{
juce::AudioDeviceManager* getStandaloneDeviceManager()
{
    auto* holder = juce::StandalonePluginHolder::getInstance();
    if (holder == nullptr)
        return nullptr;
    // The wrapper has made its manager with JUCE's types alone, and opened the saved setup with
    // them: the program's JACK type joins them before anything else reaches the manager.
    static bool jackTypeAdded = false;
    if (! std::exchange (jackTypeAdded, true))
    {
        const auto saved = holder->settings != nullptr ? holder->settings->getXmlValue ("audioSetup") : nullptr;
        JackDeviceType::addTo (holder->deviceManager, saved.get(), holder->getNumInputChannels(), holder->getNumOutputChannels());
    }
    return &holder->deviceManager;
}

// The message thread's oldest note, begun before main: what it waits on when nothing newer says.
WaitNote messageThreadNote;

/** Writes the wrapper's settings file now: a teardown the watchdog ends never reaches the write
    that follows it. The processor state is in it since the quit began. */
void saveWrapperSettings (juce::StandalonePluginHolder& holder)
{
    holder.saveAudioDeviceState();
    if (auto* file = dynamic_cast<juce::PropertiesFile*> (holder.settings.get()))
        file->saveIfNeeded();
}

void beginQuitTeardown()
{
    // The editor also goes without a quit (the wrapper's reset to defaults): that is not watched.
    if (! juce::MessageManager::getInstance()->hasStopMessageBeenSent())
        return;

    beginQuitBound();
    if (auto* holder = juce::StandalonePluginHolder::getInstance())
        saveWrapperSettings (*holder);
    // Once the editor and the processor have gone, the wrapper closes its audio device.
    messageThreadNote.begin ("the teardown: the wrapper's audio device close");

    // Tests only: SONOLUME_TEST_HOLD_TEARDOWN_MS holds the teardown that long once it is watched.
    const auto holdMs = juce::SystemStats::getEnvironmentVariable ("SONOLUME_TEST_HOLD_TEARDOWN_MS", {}).getIntValue();
    if (holdMs > 0)
        juce::Thread::sleep (holdMs);
}

bool installStandaloneHooks()
{
    messageThreadNote.begin ("the message thread");
    standaloneDeviceManagerHook = getStandaloneDeviceManager;
    hideOptionsButtonHook = hideStandaloneOptionsButton;
    standaloneTeardownHook = beginQuitTeardown;
    // Only the program looks for ffmpeg and runs it: no encoder starts inside a host.
    setAlphaEncoderCheck (isAlphaCodecAvailable);
    installFfmpegVideoRecorder();
    installPulseDesktopCapture();
    return true;
}

[[maybe_unused]] const bool standaloneHooksInstalled = installStandaloneHooks();
} // namespace
