// The options panel's source, recording and video handlers, and the two folder choosers.
#include "editor/layout/LayoutSession.h"
#include "editor/options/OptionsBinding.h"
#include "editor/window/StandaloneWindowController.h"
#include "engine/realtime/AudioBridge.h"
#include "processor/Processor.h"

namespace
{
// In seconds; a clip length of 0 becomes 1 and 500 becomes 300.
constexpr int shortestClip = 1, longestClip = 300;

// Lets a handler use the panel's source number as a slot index; a negative number or numSlots
// itself is refused.
bool isBridgeSlot (int source)
{
    return source >= 0 && source < AudioBridge::numSlots;
}
} // namespace

// The switch, gain, tracks and mono handlers each schedule a layout save, even for a source that
// none of their branches takes. The two device choices schedule none here.
void OptionsBinding::connectSourceHandlers()
{
    auto& bridge = audioProcessor.routing.audioBridge;
    panel.onSourceToggle = [this, &bridge] (int source, bool on)
    {
        // The app slot is switched on the bridge itself, while desktop and input have to be
        // started or opened through externalSources.
        if (source == AudioBridge::appSlot)
            bridge.setEnabled (AudioBridge::appSlot, on);
        else if (source == AudioBridge::desktopSlot)
        {
            audioProcessor.externalSources.setDesktopCaptureEnabled (on);
            refreshAudioSources();
        }
        else if (source == AudioBridge::inputSlot)
            audioProcessor.externalSources.openInputDevice (on);
        layouts.scheduleLayoutSave();
    };
    panel.onSourceGainChange = [this, &bridge] (int source, float gain)
    {
        if (isBridgeSlot (source))
            bridge.setGain (source, gain);
        layouts.scheduleLayoutSave();
    };
    panel.onSourceTracksChange = [this] (int source, juce::uint32 mask) { sourceTracksChanged (source, mask); };
    panel.onSourceMonoChange = [this] (int source, bool mono)
    {
        if (source == AudioBridge::inputSlot)
            audioProcessor.externalSources.setInputMono (mono);
        layouts.scheduleLayoutSave();
    };
    // Reopens only an open input; not part of the layout.
    panel.onInputDeviceChange = [this] (const juce::String& name) { audioProcessor.externalSources.setInputDevice (name); };
    panel.onOutputDeviceChange = [this] (const juce::String& name)
    {
        // An empty std::function throws when called, so a choice nobody listens to is dropped.
        if (onOutputChosen)
            onOutputChosen (name);
    };
}

// A change during a WAV or video take is dropped: the take's stems stay as they started.
void OptionsBinding::sourceTracksChanged (int source, juce::uint32 mask)
{
    if (isBridgeSlot (source) && ! audioProcessor.takes.isAudioOrVideoTakeRunning())
    {
        // Bits outside allTracks are dropped before the comparison, so a mask that differs only in
        // them does not set the source's tracks again.
        const auto wanted = (int) (mask & AudioBridge::allTracks);
        if (wanted != audioProcessor.routing.audioBridge.getTrackMask (source))
            audioProcessor.setSourceTracks (source, wanted);
        audioProcessor.applyRecordTracks();
    }
    // Runs for a dropped change too: the panel is given the tracks in force, replacing the ones it
    // asked for.
    panel.setRecordTracks (audioProcessor.routing.getRoutedTracks());
    layouts.scheduleLayoutSave();
}

void OptionsBinding::connectRecordingHandlers()
{
    auto& takes = audioProcessor.takes;
    // a stopped take is announced once the recorder has closed it
    panel.onToggleAudioRecording = [this, &takes]
    {
        if (takes.recorder->takeRunning)
            takes.stopAudioTake();
        else
            takes.startAudioTake();
        // Read back from the recorder instead of assumed, because a start can be refused and the
        // control must then stay idle.
        panel.setAudioRecording (takes.recorder->takeRunning);
    };
    panel.onGrabClip = [this] { return grabAudioClip ? grabAudioClip() : juce::Array<juce::File>(); };
    panel.onClipSaved = [this] (const juce::Array<juce::File>& files)
    {
        // announced, also when it wrote nothing, once closed; the files written read whole at once
        if (announceGrabbedClip)
            announceGrabbedClip();
        // Of a clip with several stems only the first file is revealed, and nothing when that file
        // is not on disk.
        if (! files.isEmpty() && files.getFirst().existsAsFile())
            revealInFileBrowser (files.getFirst());
    };
    panel.onClipLengthChange = [&takes] (int seconds) { takes.recorder->recClipSeconds = juce::jlimit (shortestClip, longestClip, seconds); };
    panel.onBitDepthChange = [&takes] (int bits) { takes.recorder->recBitDepth = bits; };
    panel.onCopyToClipboardToggle = [this] (bool on) { audioProcessor.settings.copyRecordingToClipboard = on; };
    panel.onChooseAudioFolder = [this] { chooseAudioFolder(); };
    panel.onRevealAudioFolder = [this] { revealFolder (audioProcessor.takes.recorder->getFolder()); };
    panel.onCaptureSyncChange = [this] (int ms) { audioProcessor.routing.captureSyncMs = ms; };
}

void OptionsBinding::connectVideoHandlers()
{
    auto& s = audioProcessor.settings;
    panel.onToggleVideoRecording = [this]
    {
        // Starting goes through the window and stopping through the takes; the panel then shows
        // the state read back, so a start that did not happen leaves it off.
        if (audioProcessor.takes.videoRingActive)
            audioProcessor.takes.stopVideoTake();
        else
            window.startVideoTake();
        panel.setVideoRecording (audioProcessor.takes.videoRingActive);
    };
    panel.onVideoResolutionChange = [&s] (int resolution) { s.videoRes = resolution; };
    panel.onVideoFrameRateChange = [&s] (int fps) { s.videoFps = fps; };
    panel.onVideoFormatChange = [&s] (int format) { s.videoFormat = format; };
    panel.onVideoAlphaToggle = [&s] (bool on) { s.videoAlpha = on; };
    panel.onAlphaCodecChange = [&s] (int codecId) { s.videoAlphaCodec = codecId; };
    // A negative size is stored as 0.
    panel.onVideoMaxSizeChange = [&s] (int megabytes) { s.videoMaxSizeMB = juce::jmax (0, megabytes); };
    // Below 2 the length becomes 1, so -5, 0 and 1 are all stored as 1, while 2 stays 2.
    panel.onVideoTargetLengthChange = [&s] (int seconds) { s.videoTargetSeconds = seconds < 2 ? 1 : seconds; };
    panel.onChooseVideoFolder = [this] { chooseVideoFolder(); };
    panel.onRevealVideoFolder = [this] { revealFolder (audioProcessor.takes.getVideoFolder()); };
}

//==============================================================================
void OptionsBinding::chooseAudioFolder()
{
    launchFolderChooser ("Choose recordings folder", audioProcessor.takes.recorder->getFolder(),
                         [this] (const juce::File& folder) { audioFolderChosen (folder); });
}

void OptionsBinding::chooseVideoFolder()
{
    launchFolderChooser ("Choose video folder", audioProcessor.takes.getVideoFolder(),
                         [this] (const juce::File& folder) { videoFolderChosen (folder); });
}

void OptionsBinding::audioFolderChosen (const juce::File& folder)
{
    // An empty File is what the chooser returns when it is cancelled; the folder then stays as it
    // was.
    if (folder == juce::File())
        return;
    auto& recorder = *audioProcessor.takes.recorder;
    recorder.setFolder (folder);
    // The path shown is read back from the recorder, not taken from the choice.
    panel.setAudioRecordSettings ((int) recorder.recClipSeconds, recorder.recBitDepth, recorder.getFolder().getFullPathName());
}

void OptionsBinding::videoFolderChosen (const juce::File& folder)
{
    if (folder == juce::File())
        return;
    auto& s = audioProcessor.settings;
    // Only the path is stored; the panel is then given the folder that the takes report.
    s.videoSaveDir = folder.getFullPathName();
    panel.setVideoSettings (s.videoRes, s.videoFps, s.videoFormat, audioProcessor.takes.getVideoFolder().getFullPathName());
}

// One chooser at a time: a new one replaces the last. JUCE's own dialog stands in where the
// desktop offers none.
void OptionsBinding::launchFolderChooser (const juce::String& title, const juce::File& start,
                                          std::function<void (const juce::File&)> done)
{
    // The chooser is a member because the dialog runs on after this function returns; destroying
    // the object would close it.
    folderChooser = std::make_unique<juce::FileChooser> (title, start, juce::String());
    // Without canSelectFiles only folders can be picked. The callback runs later, so done is moved
    // into it rather than referred to.
    folderChooser->launchAsync (juce::FileBrowserComponent::openMode | juce::FileBrowserComponent::canSelectDirectories,
                                [done = std::move (done)] (const juce::FileChooser& chooser) { done (chooser.getResult()); });
}

void OptionsBinding::revealFolder (const juce::File& folder)
{
    // A folder that was set but does not exist yet is created first, so that there is something to
    // open.
    if (! folder.isDirectory())
        folder.createDirectory();
    revealInFileBrowser (folder);
}
