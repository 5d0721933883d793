/*
 * Connects the options panel with the editor: settings are copied into the panel, and its
 * callbacks lead back out. connect must run once the editor's parts exist; showOptions then fills
 * the panel through copyStateInto before a window appears. The panel is a member and stays when
 * its window is destroyed, so a null optionsWindow is what marks the options as closed. Of the
 * heartbeat steps, followDevices works only while the window is open, whereas followTakes
 * refreshes the source rows either way. Both detect a change by comparing with the value they saw
 * last.
 */
#include "editor/options/OptionsBinding.h"
#include "canvas/WidgetCanvas.h"
#include "canvas/kit/look/Fonts.h"
#include "capture/video/ffmpeg/AlphaCodecs.h"
#include "editor/DeviceHousekeeping.h"
#include "editor/UpdateChecks.h"
#include "editor/layout/LayoutSession.h"
#include "editor/layout/LayoutSettings.h"
#include "editor/recording/LiveOutputWatch.h"
#include "editor/topbar/TopBar.h"
#include "editor/window/SharedWindowLookAndFeel.h"
#include "editor/window/StandaloneWindowController.h"
#include "engine/devices/SoundServerCheck.h"
#include "engine/devices/midi/MidiDevices.h"
#include "options/pages/devices/AudioDeviceNotes.h"
#include "processor/Processor.h"
#include "processor/StandaloneDeviceManagerHook.h"

#include <utility>

namespace
{

// Packs each colour into 32 bits and keeps the order, so that an index means the same colour in
// both lists.
std::vector<juce::uint32> toArgb (const juce::Array<juce::Colour>& colours)
{
    std::vector<juce::uint32> argb;
    for (const auto& colour : colours)
        argb.push_back (colour.getARGB());
    return argb;
}

/** The input names of the manager's current device type (the driver), each once; a server that
    does not answer leaves the type's names as the last scan found them. */
juce::StringArray findInputDeviceNames (juce::AudioDeviceManager* manager)
{
    juce::StringArray names;
    auto* type = manager != nullptr ? manager->getCurrentDeviceTypeObject() : nullptr;
    // Without a manager or a current device type the list is empty, and nothing is scanned.
    if (type == nullptr)
        return names;
    // The scan comes before the names are read, since a JUCE device type reports the names its
    // last scan found. Passing true below asks for inputs rather than outputs.
    SoundServerCheck::scanForDevices (*type, "a rescan of the input devices (the last list is shown)");
    for (const auto& name : type->getDeviceNames (true))
        names.addIfNotAlreadyThere (name);
    return names;
}

/** How often an open Options window looks again at the device and its server. */
constexpr int deviceNoteTicks = 30;
} // namespace

OptionsBinding::OptionsBinding (AudioPluginAudioProcessor& processor, juce::Component& editorToRefresh, TopBar& bar, StatusBarBinding& statusBar,
                                StandaloneWindowController& windowController, LayoutSession& session, LayoutSettings& settings,
                                DeviceHousekeeping& housekeeping, UpdateChecks& updateChecks, LiveOutputWatch& liveOutputWatch)
    : audioProcessor (processor), editor (editorToRefresh), topBar (bar), status (statusBar), window (windowController), layouts (session),
      layoutSettings (settings), devices (housekeeping), updates (updateChecks), liveOutput (liveOutputWatch)
{
    // The lambda looks the member up when it is called, so a function assigned to
    // revealInFileBrowser later takes effect without connecting the panel again.
    panel.revealInFileBrowser = [this] (const juce::File& file) { revealInFileBrowser (file); };
}

OptionsBinding::~OptionsBinding()
{
    // The window shows the panel, so it goes first, while the panel and the other members are
    // still whole.
    optionsWindow.reset();
}

void OptionsBinding::connect()
{
    connectLookHandlers();
    connectDeviceHandlers();
    connectSourceHandlers();
    connectRecordingHandlers();
    connectVideoHandlers();
    // Closes at once, without the deferred call that the window's own close button needs:
    // destroying the window leaves the panel, which is a member here, in place.
    panel.onClose = [this] { closeOptions(); };

    // A found update changes the panel and the dot in the top bar together, so the notice is
    // visible with the options closed too. The end of a check only resets the button.
    updates.onUpdateFound = [this]
    {
        panel.setUpdateState (true, true);
        topBar.windowButtons.showUpdateDot (true);
    };
    updates.onCheckEnded = [this] { panel.resetUpdateButton(); };
}

//==============================================================================
void OptionsBinding::showOptions()
{
    JUCE_ASSERT_MESSAGE_THREAD
    copyStateInto (panel);
    // Not part of copyStateInto, because the note is written to the real panel and not to
    // whichever target is being filled.
    showDeviceNote();

    if (optionsWindow != nullptr)
    {
        // The copy above has already run, so a window that was open is brought up to date as well
        // as raised.
        optionsWindow->toFront (true);
        return;
    }

    // A JUCE component starts out invisible, so the panel is switched on before the window takes
    // it.
    panel.setVisible (true);
    optionsWindow = std::make_unique<OptionsWindow> (panel, sharedWindowLookAndFeel(), window.sizing.findStandaloneWindow());
    // The window's own close button is pressed inside one of its methods: it goes after that
    // returns. The panel lives exactly as long as this binding, so it tells whether we still do.
    optionsWindow->onClose = [this, alive = juce::Component::SafePointer<OptionsPanel> (&panel)]
    {
        juce::MessageManager::callAsync ([this, alive]
        {
            if (alive != nullptr)
                closeOptions();
        });
    };
}

void OptionsBinding::copyStateInto (OptionsPanelState& target)
{
    JUCE_ASSERT_MESSAGE_THREAD
    copyLookState (target);
    copyDeviceState (target);
    copyRecordingState (target);
    target.repaintPanel();
    // Comes last and asks UpdateChecks for its present state, so that a notice found while the
    // options were closed still shows.
    target.setUpdateState (true, updates.isUpdateNoticeShown());
}

void OptionsBinding::closeOptions()
{
    // Only the window is destroyed. The panel keeps its contents and callbacks for the next
    // showOptions, and closing twice does no harm, as resetting an empty pointer does nothing.
    optionsWindow.reset();
}

void OptionsBinding::lookChanged()
{
    // The handler is optional, and calling an empty std::function would throw.
    if (onLookChanged)
        onLookChanged();
}

void OptionsBinding::refreshLook()
{
    topBar.windowButtons.showUpdateDot (updates.isUpdateNoticeShown());
    // JUCE passes a look change down to child components, so telling the window covers what it
    // holds. With no window the panel has to be told directly.
    if (optionsWindow != nullptr)
        optionsWindow->sendLookAndFeelChange();
    else
        panel.sendLookAndFeelChange();
    panel.repaint();
}

// Steps 1 to 15 of the copy: the look, the MIDI output, sustain, fonts, naming, size, gutter.
void OptionsBinding::copyLookState (OptionsPanelState& target)
{
    const auto& s = audioProcessor.settings;
    const auto standalone = audioProcessor.isStandalone();
    target.setSavedAccents (toArgb (s.savedAccents));
    target.setTheme (s.themeMode, s.accentColour.getARGB());
    target.setBackdropColour (s.canvasBgColour.getARGB());
    target.setTransparencyState (s.canvasTransparent, standalone);
    // Sits among the setters because the order of the copy is fixed. The values come from
    // LiveOutputWatch rather than from the settings.
    refreshLiveOutputStatus (target);
    target.setBackdropImage (s.canvasBgImage, s.canvasBgFit, s.canvasBgDim);
    target.setGlow (s.glowEnabled, s.glowAmount);
    target.setColourMap (s.vizColorMap);
    // An empty setting stands for the built-in font, so the panel is given that family's real name
    // to show. The note font below is treated the same way, with the monospaced family.
    target.setInterfaceFont (s.globalFont.isNotEmpty() ? s.globalFont : embeddedSansFamilyName());

    // Two parallel lists: the same position in both is the same output. They are filled in one
    // loop so that they cannot drift apart.
    juce::StringArray names, identifiers;
    for (const auto& output : MidiDevices::get().getOutputs())
    {
        names.add (output.name);
        identifiers.add (output.identifier);
    }
    target.setMidiOutputs (names, identifiers, audioProcessor.soundSources.hardwareMidiOutId);
    target.setSustainPedal (audioProcessor.noteTracker.sustainEnabled);
    const auto& noteFont = layoutSettings.getNoteFont();
    target.setNoteFont (noteFont.isNotEmpty() ? noteFont : embeddedMonoFamilyName());
    target.setNoteNames (s.noteNames);
    target.setUiSize (layoutSettings.getUiSize());
    // The gutter belongs to the canvas, and 0 is shown when there is none.
    auto* canvas = layouts.getCanvas();
    target.setGutter (canvas != nullptr ? canvas->getGutter() : 0);
}

// Steps 16 to 22: the output pin, the device manager, video, capture sync and the metronome.
void OptionsBinding::copyDeviceState (OptionsPanelState& target)
{
    const auto& s = audioProcessor.settings;
    const auto standalone = audioProcessor.isStandalone();
    target.setOutputDeviceName (s.audioOutputDevicePin);
    // The panel receives the manager pointer itself, not a copy of its state, and the metronome
    // below is handed over by address in the same way.
    target.setDeviceManager (findStandaloneDeviceManager());
    target.setVideoStandalone (standalone);
    target.setAlphaCodecs (s.videoAlpha, s.videoAlphaCodec, getAlphaCodecs());
    target.setVideoSettings (s.videoRes, s.videoFps, s.videoFormat, audioProcessor.takes.getVideoFolder().getFullPathName());
    target.setVideoLimits (s.videoMaxSizeMB, s.videoTargetSeconds);
    target.setVideoRecording (audioProcessor.takes.videoRingActive);
    target.setCaptureSync (audioProcessor.routing.captureSyncMs);
    // The second argument is true when running inside a host.
    target.setMetronome (&audioProcessor.metronome, ! standalone);
}

// Steps 23 to 27: sources, inputs, the WAV recorder, the clipboard and the status bar.
void OptionsBinding::copyRecordingState (OptionsPanelState& target)
{
    const auto& s = audioProcessor.settings;
    copyAudioSources (target);
    auto* manager = findStandaloneDeviceManager();
    // Remembering the driver along with its inputs keeps followDevices from scanning again until
    // the driver really changes.
    shownDriver = manager != nullptr ? manager->getCurrentAudioDeviceType() : juce::String();
    target.setInputDevices (findInputDeviceNames (manager), audioProcessor.externalSources.inputDevice.get());
    // The recorder is dereferenced without a test, so it must exist before any state is copied.
    auto& recorder = *audioProcessor.takes.recorder;
    target.setAudioRecording (recorder.takeRunning);
    target.setAudioRecordSettings ((int) recorder.recClipSeconds, recorder.recBitDepth, recorder.getFolder().getFullPathName());
    target.setCopyToClipboard (s.copyRecordingToClipboard);
    target.setStatusBarState (s.statusBarVisible, s.statusBarItems);
}

void OptionsBinding::refreshLiveOutputStatus (OptionsPanelState& target)
{
    // The callback holds target by reference, so it may be called only while target exists.
    liveOutput.refreshLiveOutputStatus ([&target] (bool on, bool available, int alphaMode, const juce::String& statusText)
    {
        target.setLiveOutputState (on, available, alphaMode, statusText);
    });
}

void OptionsBinding::refreshAudioSources()
{
    copyAudioSources (panel);
}

void OptionsBinding::copyAudioSources (OptionsPanelState& target)
{
    const auto& bridge = audioProcessor.routing.audioBridge;
    // One lock for all three rows: a running audio take or an active video ring is enough to set
    // it.
    const bool locked = audioProcessor.takes.recorder->takeRunning || audioProcessor.takes.videoRingActive;
    std::vector<AudioSourceRow> rows;
    const auto addRow = [&] (const char* name, int source, bool hasMono, bool mono)
    {
        // Enabled state, gain and track mask are read from the bridge by slot number, so each row
        // shows its own source's values as they are at this moment.
        rows.push_back ({ name, source, bridge.isEnabled (source), true, bridge.getGain (source),
                          (juce::uint32) bridge.getTrackMask (source), locked, hasMono, mono });
    };
    addRow ("App audio (synth)", AudioBridge::appSlot, false, false);
    addRow ("Desktop audio", AudioBridge::desktopSlot, false, false);
    // The input is the only source that offers a mono switch. The two rows above pass false for
    // both mono values.
    addRow ("Microphone / audio input", AudioBridge::inputSlot, true, audioProcessor.externalSources.isInputMono());
    target.setAudioSources (rows);
    target.setRecordTracks (audioProcessor.routing.getRoutedTracks());
}

void OptionsBinding::followDevices()
{
    // With the window closed or no manager there is nothing to follow, so the rescan further down,
    // which queries the sound system, is avoided. The exchange compares the driver and stores the
    // new one in a single step, so one change leads to one rescan.
    auto* manager = findStandaloneDeviceManager();
    if (optionsWindow == nullptr || manager == nullptr)
        return;
    // Another driver lists other inputs.
    if (manager->getCurrentAudioDeviceType() != std::exchange (shownDriver, manager->getCurrentAudioDeviceType()))
        panel.setInputDevices (findInputDeviceNames (manager), audioProcessor.externalSources.inputDevice.get());
    // Counts up despite its name and shows the note when it reaches 30, 60, 90 and so on. It is
    // not restarted when a window opens, as showOptions shows the note itself.
    if (++deviceNoteCountdown % deviceNoteTicks == 0)
        showDeviceNote();
}

void OptionsBinding::showDeviceNote()
{
    auto* manager = findStandaloneDeviceManager();
    // Without a manager an empty text clears the note. Otherwise it draws on the manager's present
    // state and the last error met in opening an output.
    panel.setAudioDeviceNote (manager != nullptr ? audioDeviceNote (readAudioDeviceFacts (*manager, devices.getLastOutputOpenError()))
                                                 : juce::String());
}

void OptionsBinding::followTakes()
{
    // The exchange stores the new state while comparing, so the rows are copied once per start or
    // stop and not on each heartbeat. The flag begins as false, so a take already running at the
    // first step counts as a start.
    const auto running = audioProcessor.takes.isAnyTakeRunning();
    if (std::exchange (takeWasRunning, running) != running)
        refreshAudioSources();
}
