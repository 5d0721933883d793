/*
 * Wires the editor's parts together and then drives them by polling. Clicks and reports travel
 * through std::function hooks set once during set-up, while the heartbeat asks each part in turn
 * whether it has something to do. The constructed flag separates set-up from use: until it is set,
 * opening a layout and taking the first size neither mark the layout as modified nor refresh the
 * whole look. Layout changes meet in layouts, device choices in devices, and what they alter is
 * shown by the top bar, the status bar and the options panel. The destructor stops the heartbeat
 * before it takes the parts apart.
 */
#include "editor/Editor.h"
#include "canvas/kit/controls/TabOrder.h"
#include "canvas/kit/glow/GlowSetting.h"
#include "canvas/kit/look/Fonts.h"
#include "canvas/kit/look/Theme.h"
#include "editor/topbar/TopBarMetrics.h"
#include "editor/window/SharedWindowLookAndFeel.h"
#include "editor/window/ShutdownScreen.h"
#include "editor/window/TeardownHook.h"
#include "engine/support/Log.h"
#include "engine/theory/NoteNaming.h"
#include "processor/Processor.h"

namespace
{
// About 62 ticks a second at best. All steps of a tick run one after another on the message
// thread, so a slow step delays painting and input too.
constexpr int heartbeatMs = 16;
// Far beyond a real display, so that in practice only the minimum size limits a resize.
constexpr int maximumSize = 100000;
// Indexed by the UI size setting, 0 to 2, with 1 as the normal size.
constexpr float chromeScales[] = { 0.9f, 1.0f, 1.1f };
constexpr int focusModeOverlayTopInset = 36;   // keeps the toast clear of the exit control
} // namespace

// Members are built in the order the class declares them, whatever the order of this list, so a
// part may use only parts declared before it in its own constructor. The parts also get the editor
// itself while it is still being built: a call back into it at that point could meet members that
// do not exist yet.
AudioPluginAudioProcessorEditor::AudioPluginAudioProcessorEditor (AudioPluginAudioProcessor& p)
    : AudioProcessorEditor (applyLookSettings (p)),
      audioProcessor (p),
      topBar (p),
      status (p, clock, *this),
      overlays (p, *this),
      window (p, *this, overlays.recordOverlay),
      layouts (p, clock, *this, overlays.promptDialog, overlays.recordOverlay),
      layoutSettings (p, topBar, window, lookAndFeel),
      midiFile (p, *this, topBar, window, status.statusBar, overlays.recordOverlay),
      editing (p, *this, topBar, window, layouts, overlays, midiFile),
      devices (p, clock),
      updates (p, overlays.recordOverlay),
      recording (p, clock, status.statusBar, overlays.recordOverlay, window),
      videoTake (p, overlays.recordOverlay),
      liveOutput (p, *this, window),
      options (p, *this, topBar, status, window, layouts, layoutSettings, devices, updates, liveOutput)
{
    // JUCE finds fonts by name through the default look-and-feel, which knows the embedded faces.
    juce::LookAndFeel::setDefaultLookAndFeel (&sharedWindowLookAndFeel());
    setLookAndFeel (&lookAndFeel);
    setOpaque (true);
    setWantsKeyboardFocus (true);     // for the shortcuts
    addAndMakeVisible (topBar);
    connectParts();

    // The layout hooks exist before the first layout opens; opening it marks nothing as modified.
    connectLayoutHooks();
    // The canvas exists already, since the hooks were just set on it. The calls below use it
    // without a null check.
    layouts.openStartupLayout();
    // Read only after the layout has opened, because a layout can carry its own colour map.
    getCanvas()->appColourMap = audioProcessor.settings.vizColorMap;
    editing.connectCanvas();
    topBar.soundSource.connectInstrumentCallbacks();
    topBar.midiFile.updateMidiFileButton();
    // A stored key wins. Without one the canvas is asked, and a negative answer becomes key 0:
    // stored 7 gives 7, stored -1 with 4 from the canvas gives 4, and -1 from both gives 0.
    setGlobalKey (audioProcessor.settings.globalKeyIndex >= 0 ? audioProcessor.settings.globalKeyIndex
                                                     : juce::jmax (getCanvas()->findKeyOverride(), 0));
    topBar.refreshSourceControls();
    topBar.soundSource.startFirstScan();

    // The host may resize the view; the window has no corner resizer.
    setResizable (true, false);
    const auto size = window.sizing.getRestoredSize();
    // Triggers the first resized() while constructed is still false, so the opening size does not
    // count as a change to the layout.
    setSize (size.x, size.y);
    setResizeLimits (ContentSizing::minimumWidth, ContentSizing::minimumHeight, maximumSize, maximumSize);

    // From here on a resize can mark the layout as modified, and applying a layout refreshes the
    // look and the source controls.
    constructed = true;
    updates.connect();
    // Started after the wiring, because a tick reaches nearly every part and uses the canvas
    // without checking for it.
    startTimer (heartbeatMs);
    waitNote.end();
}

AudioPluginAudioProcessor& AudioPluginAudioProcessorEditor::applyLookSettings (AudioPluginAudioProcessor& processor)
{
    applyTheme (processor.settings.themeMode, processor.settings.accentColour);
    appGlowSetting() = { processor.settings.glowEnabled, processor.settings.glowAmount };
    // An empty name means no choice was stored, and the current family stays.
    if (processor.settings.globalFont.isNotEmpty())
        setInterfaceFontFamily (processor.settings.globalFont);
    // A stored value outside the range is pulled to its nearest end: 5 becomes 2 and -1 becomes 0.
    setNoteNamingScheme (juce::jlimit (0, 2, processor.settings.noteNames));
    return processor;
}

// The hooks let a part built early, such as the top bar, act on parts built after it, which it
// could not be given in its constructor. They capture only the editor and look the part up when
// they are called.
void AudioPluginAudioProcessorEditor::connectParts()
{
    topBar.layoutButton.onClick = [this] { layouts.showLayoutsMenu (topBar.layoutButton); };
    topBar.saveButton.onClick = [this] { layouts.saveLayoutChanges(); };
    topBar.windowButtons.focusButton.onClick = [this] { window.setFocusMode (! window.isFocusMode()); };
    if (audioProcessor.isStandalone())
        topBar.windowButtons.fullScreenButton.onClick = [this] { window.toggleFullScreen(); };
    topBar.onLayoutChoiceChanged = [this] { layouts.markLayoutModified(); };
    topBar.onToggleFullScreen = [this] { window.toggleFullScreen(); };
    topBar.onResetStuckNotes = [this] { devices.resetStuckNotes(); };
    topBar.onShowSettings = [this] { options.showOptions(); };
    topBar.onImportMidiFile = [this] { midiFile.showImportMidiFileDialog(); };
    topBar.onEjectMidiFile = [this] { midiFile.ejectMidiFile(); };
    // Goes through the editor rather than straight to devices, so that the options panel shows the
    // new pin as well. The options window's own choice takes the same way.
    topBar.sources.onOutputChosen = [this] (const juce::String& name) { setPinnedOutputDevice (name); };
    topBar.sources.onMidiInputToggled = [this] (const juce::String& identifier, bool enabled)
    {
        devices.setMidiInputEnabled (identifier, enabled);
    };
    // Only schedules a save; unlike the choices hooked up above, it does not go through
    // markLayoutModified().
    topBar.soundSource.onSynthVolumeChanged = [this] { layouts.scheduleLayoutSave(); };
    topBar.soundSource.onLoadFailed = [this] (const juce::String& message)
    {
        overlays.recordOverlay.showToast (message, RecordOverlay::noticeMs);
    };

    layouts.onStateChanged = [this]
    {
        topBar.showLayoutState (layouts.getActiveLayoutName(), layouts.isLayoutModified());
        // Lays the top bar out again with the new name. Its bounds usually stay the same here,
        // which is why resized() also handles that case.
        resized();
    };
    window.isEditing = [this] { return getCanvas()->isInEditMode(); };
    window.onFocusModeEntering = [this] { editing.leaveEditMode(); };
    window.onChromeChanged = [this] (bool hidden)
    {
        topBar.setChromeHidden (hidden, window.hasFloatingControls());
        editing.showChrome (! hidden);
        // Comes after both parts know the new state. resized() does not use the argument but asks
        // window.isChromeHidden(), so the window must have settled its state before it calls this
        // hook.
        resized();
    };
    status.onKeyChosen = [this] (int key) { setGlobalKey (key); };
    devices.onDevicesChanged = [this] { topBar.refreshSourceControls(); };
    editing.getShortcuts().onToggleRecording = [this] { recording.toggleRecording(); };
    devices.onStuckNotesReport = [this] (const juce::String& report)
    {
        overlays.recordOverlay.showToast (report, RecordOverlay::noticeMs);
    };
    options.onLookChanged = [this] { refreshLook(); };
    options.onOutputChosen = [this] (const juce::String& name) { setPinnedOutputDevice (name); };
    options.connect();
    connectOptionsToTakes();
}

// The options window follows the takes and the live output, which other parts watch.
void AudioPluginAudioProcessorEditor::connectOptionsToTakes()
{
    options.grabAudioClip = [this] { return recording.grabClip(); };
    options.announceGrabbedClip = [this] { recording.clipClicked(); };
    videoTake.onVideoRecordingChanged = [this] (bool running) { options.panel.setVideoRecording (running); };
    videoTake.onVideoStatus = [this] (const juce::String& text, bool highlighted) { options.panel.setVideoStatusText (text, highlighted); };
    // The kind given here matters: onRecordingShown below uses it to choose between the panel's
    // video file and its audio clip.
    videoTake.onVideoSaved = [this] (const juce::File& file) { recording.showSavedFile (file, RecordingBinding::videoKind); };
    recording.onAudioRecordingChanged = [this] (bool running) { options.panel.setAudioRecording (running); };
    recording.onRecordingShown = [this] (const juce::File& first, int others, int kind)
    {
        if (kind == RecordingBinding::videoKind)
            options.panel.setVideoSavedFile (first);
        else
            options.panel.setClipSavedFile (first, others);
    };
    recording.onIncompleteShown = [this] (const juce::File& notWritten, bool clip, const juce::File& firstSaved, int others)
    {
        options.panel.setRecordingIncomplete (notWritten, clip, firstSaved, others);
    };
    // The live output is built before the options window, so it asks through this hook instead of
    // holding a reference.
    liveOutput.isOptionsShowing = [this] { return options.isShowing(); };
    liveOutput.onLiveOutputState = [this] (bool on, bool available, int alphaMode, const juce::String& text)
    {
        options.panel.setLiveOutputState (on, available, alphaMode, text);
    };
}

void AudioPluginAudioProcessorEditor::connectLayoutHooks()
{
    auto& canvas = *getCanvas();
    canvas.onRestoreWindowSize = [this] (int width, int height)
    {
        // The flag tells the sizing whether set-up is over. During set-up the constructor fetches
        // the size itself with getRestoredSize() and applies it.
        if (window.sizing.restoreLayoutWindowSize (width, height, window.getAspectRatio(), constructed))
            layouts.scheduleLayoutSave();
    };
    canvas.getWindowSize = [this] { return window.sizing.getLayoutSize(); };
    canvas.onWriteLayoutExtras = [this] (juce::XmlElement& root, bool includeInstrument)
    {
        layoutSettings.write (root, includeInstrument, *getCanvas());
    };
    canvas.onApplyLayoutSettings = [this] (const juce::XmlElement& root)
    {
        layoutSettings.apply (root, *getCanvas());
        // During set-up a repaint is enough, since the constructor refreshes the source controls
        // and sets the size, which lays everything out, after the layout has opened.
        if (! constructed)
        {
            repaint();
            return;
        }
        refreshLook();
        topBar.refreshSourceControls();
    };
    // The chosen key comes back to the canvas through setGlobalKey(), so that the other widgets
    // and the status bar follow it.
    canvas.onKeyChosen = [this] (int key) { setGlobalKey (key); };
}

//==============================================================================
void AudioPluginAudioProcessorEditor::timerCallback()
{
    JUCE_ASSERT_MESSAGE_THREAD
    const auto standalone = audioProcessor.isStandalone();

    // Runs before the device steps below, so that a long gap since the last tick is dealt with
    // before they judge the devices.
    devices.checkForStall();
    window.configureWindowWhenDue();
    window.fitWindowWhenFramed();
    // The panel is told only on a tick where this step returns true, not on every tick.
    if (window.followTransparencySetting())
        options.panel.setTransparencyState (window.isTransparencyApplied(), standalone);
    liveOutput.followLiveOutputSetting();
    window.colourCanvasBackdrop();
    window.updateChromeVisibility();
    if (standalone)
    {
        // The output check may switch the device, so it comes before the watchdog looks at the
        // callback in the same tick.
        devices.checkOutputDevice();
        devices.watchAudioCallback();
    }
    layouts.saveLayoutWhenDue();
    getCanvas()->tickWidgets();
    recording.followRecordingBadge (window.isFocusMode());
    recording.announceClosedAudio();
    status.followRecordingState();
    options.followTakes();
    options.followDevices();
    status.update();
    status.followMetronomeTempo();
    videoTake.followVideoTake();
    videoTake.showVideoError();
    midiFile.followLoadedMidiFile();
    topBar.soundSource.followInstrumentLoad();
    if (standalone)
    {
        window.hideWrapperOptionsButton();
        devices.reconcileMidiInputsWhenDue();
        devices.keepInputOpenWhenDue();
    }
    editing.takeFocusForShortcuts();
    devices.logBridgeStatistics();
    overlays.showPendingPermissionNotice();
    // Notes are pushed only when the sounding or the held ones have changed. The widgets have had
    // their tick by now, so what they do with new notes in tickWidgets() happens one tick later,
    // about 16 ms.
    if (notes.update (audioProcessor.getSoundingNotes(), audioProcessor.getHeldNotes()))
        getCanvas()->pushNotes (notes.getSnapshot());
    // Kept last, so that the queued events are handed over when the other steps of this tick are
    // done.
    window.handOverQueuedWindowEvents();
}

AudioPluginAudioProcessorEditor::~AudioPluginAudioProcessorEditor()
{
    waitNote.begin ("the teardown: the editor");
    logLine ("shutdown: editor teardown begin");

    // Covers the window while the editor and then the processor go, which may take a while.
    if (audioProcessor.isStandalone())
        if (auto* standaloneWindow = findParentComponentOfClass<juce::DocumentWindow>())
            showShutdownPanel (standaloneWindow->getScreenBounds());

    // No tick may reach the parts once the steps below have begun to disconnect them.
    stopTimer();
    // A change made in the last half second is not lost with the editor.
    if (layouts.isLayoutSavePending())
        layouts.saveWorkingLayoutNow();
    // Comes after the pending save, which still needs the canvas, its hooks and the settings they
    // write.
    if (audioProcessor.isStandalone() && standaloneTeardownHook != nullptr)
        standaloneTeardownHook();
    // This and the next two calls undo the constructor's connections in reverse order: updates,
    // instrument, canvas. The processor outlives the editor, so a callback left behind there would
    // lead to a deleted object.
    updates.disconnect();
    topBar.soundSource.disconnectInstrumentCallbacks();
    editing.disconnect();
    window.closeFloatingControls();
    options.closeOptions();
    // The hosted plug-in's window has to go while the processor still exists; a plug-in's view
    // must not outlive its instance.
    topBar.soundSource.pluginWindow.reset();
    window.restoreWrapperConstrainer();
    // The look-and-feel is a member and is destroyed before the component base class, which must
    // not keep pointing to it.
    setLookAndFeel (nullptr);

    logLine ("shutdown: editor teardown done");
    // When this body ends the members go in reverse order of declaration, so the options window
    // goes before the parts it refers to and the top bar goes last of the parts.
    waitNote.begin ("the teardown: the editor's parts");
}

//==============================================================================
// Where the parts go when the editor is resized, and whether the resize changes the layout. In
// focus mode the canvas takes the whole editor and the top bar keeps only the way out.
void AudioPluginAudioProcessorEditor::resized()
{
    // Set before anything is laid out, so that this pass already uses the new scale. Sizes 0, 1
    // and 2 give 0.9, 1.0 and 1.1, and the limit keeps the index inside the table.
    uiScale = chromeScales[juce::jlimit (0, 2, layoutSettings.getUiSize())];
    window.measureBorders();
    const auto bar = getLocalBounds().withHeight (juce::jmin (getHeight(), TopBarMetrics::height));
    // JUCE does not call resized() when the bounds stay the same, yet the bar must be laid out
    // again when only the UI size or the layout's name has changed.
    if (topBar.getBounds() == bar)
        topBar.resized();
    else
        topBar.setBounds (bar);
    window.placeFloatingControls();

    // The early return also skips takeResize() below, so a resize without the bars does not mark
    // the layout as modified here.
    if (window.isChromeHidden())
    {
        status.statusBar.setVisible (false);
        layouts.placeCanvas (getLocalBounds());
        overlays.layOut (getLocalBounds(), focusModeOverlayTopInset);
        return;
    }

    auto belowTopBar = getLocalBounds().withTrimmedTop (bar.getHeight());
    // The order matters: the canvas gets the rectangle as the edit bar and the status bar leave
    // it, and the panels and overlays are placed after it.
    editing.layOutEditBar (belowTopBar);
    status.layOut (belowTopBar);
    layouts.placeCanvas (belowTopBar);
    editing.layOutPanels (belowTopBar);
    overlays.layOut (belowTopBar, 0);
    // The test of constructed comes first, so takeResize() is not even asked during set-up.
    if (constructed && window.sizing.takeResize())
        layouts.markLayoutModified();
}

// A see-through window shows the desktop, or the canvas backdrop, outside edit mode. Each pixel is
// filled once: around the canvas the window colour, under it the backdrop.
void AudioPluginAudioProcessorEditor::paint (juce::Graphics& g)
{
    if (window.isTransparencyApplied() && ! getCanvas()->isInEditMode())
        return;

    const auto canvasArea = getCanvas()->getBounds();
    juce::RectangleList<int> around (getLocalBounds());
    around.subtract (canvasArea);
    g.setColour (theme().appBackground);
    g.fillRectList (around);
    g.setColour (window.backdropColour());
    g.fillRect (canvasArea);
    backdropPicture.draw (g, canvasArea, audioProcessor.settings.canvasBgImage, audioProcessor.settings.canvasBgFit, audioProcessor.settings.canvasBgDim);
}

void AudioPluginAudioProcessorEditor::paintOverChildren (juce::Graphics& g)
{
    // Drawn here because the bars and the canvas are children and would cover anything drawn in
    // paint().
    midiFile.paintDropHint (g);
}

void AudioPluginAudioProcessorEditor::parentHierarchyChanged()
{
    // JUCE calls this whenever a parent changes, possibly several times. In the constructor the
    // editor has no window yet, so the title has to wait until attachToWindow() reports one.
    if (window.attachToWindow())
        midiFile.updateWindowTitle();
}

bool AudioPluginAudioProcessorEditor::keyPressed (const juce::KeyPress& key)
{
    // False passes the key on to the parent components, and true ends its way here.
    return editing.keyPressed (key);
}

// The widgets on the canvas are no stops: they show no ring, and a ring would be in the picture
// that an audience sees. The editor itself is none either: Tab goes round its controls.
std::unique_ptr<juce::ComponentTraverser> AudioPluginAudioProcessorEditor::createKeyboardFocusTraverser()
{
    return std::make_unique<TabOrder> (*this, std::vector<const juce::Component*> { &topBar, &status.statusBar },
                                       std::vector<const juce::Component*> { getCanvas() });
}

//==============================================================================
bool AudioPluginAudioProcessorEditor::isInterestedInFileDrag (const juce::StringArray& files)
{
    // JUCE sends the other drag calls only for files that are accepted here.
    return midiFile.isInterestedInFileDrag (files);
}

void AudioPluginAudioProcessorEditor::fileDragEnter (const juce::StringArray& files, int, int)
{
    midiFile.fileDragEnter (files);
}

void AudioPluginAudioProcessorEditor::fileDragExit (const juce::StringArray&)
{
    midiFile.fileDragExit();
}

void AudioPluginAudioProcessorEditor::filesDropped (const juce::StringArray& files, int, int)
{
    // JUCE may leave out fileDragExit() after a drop, so this call has to end the drag as well.
    midiFile.filesDropped (files);
}

//==============================================================================
void AudioPluginAudioProcessorEditor::setGlobalKey (int keyIndex)
{
    // Asks for the lock and not for the message thread, because the constructor calls this and a
    // host may run it on its own thread.
    JUCE_ASSERT_MESSAGE_MANAGER_IS_LOCKED
    audioProcessor.settings.globalKeyIndex = keyIndex;
    status.statusBar.setKeyIndex (keyIndex);
    getCanvas()->setKeyIndex (keyIndex);
}

void AudioPluginAudioProcessorEditor::setPinnedOutputDevice (const juce::String& name)
{
    devices.setPinnedOutputDevice (name);
    // Passes the stored pin rather than the requested name, so the panel shows what the setting
    // holds after the change.
    options.panel.setOutputDeviceName (audioProcessor.settings.audioOutputDevicePin);
}

void AudioPluginAudioProcessorEditor::refreshLook()
{
    lookAndFeel.refreshColours();
    sharedWindowLookAndFeel().refreshColours();
    sendLookAndFeelChange();
    // The call above reaches only the editor and its children; this one reaches the window around
    // it. The test avoids a second call when the editor is itself the top level.
    if (auto* topLevel = getTopLevelComponent(); topLevel != nullptr && topLevel != this)
        topLevel->sendLookAndFeelChange();
    options.refreshLook();
    // Fonts and the UI size change the room that controls need, so a repaint alone would leave
    // them in their old places.
    resized();
    repaint();
    getCanvas()->repaint();
}
