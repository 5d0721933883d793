#pragma once
#include <juce_audio_processors/juce_audio_processors.h>

#include "canvas/WidgetCanvas.h"
#include "canvas/editing/EditBar.h"
#include "canvas/editing/WidgetPalette.h"
#include "canvas/inspector/WidgetInspector.h"
#include "canvas/kit/controls/IconTextButton.h"
#include "canvas/kit/look/OndelaLookAndFeel.h"
#include "canvas/kit/controls/SegmentedControl.h"
#include "canvas/window/CanvasBackdrop.h"
#include "canvas/window/FloatingControls.h"
#include "editor/bars/RecordOverlay.h"
#include "editor/EditorClock.h"
#include "editor/bars/StatusBar.h"
#include "editor/dialogs/PromptDialog.h"
#include "editor/menus/MenuCommand.h"
#include "editor/window/BackdropPicture.h"
#include "editor/window/ContentAspectConstrainer.h"
#include "engine/devices/MidiInputHousekeeping.h"
#include "processor/OutputDevicePin.h"
#include "engine/theory/NoteSnapshot.h"
#include "editor/window/HostedPluginWindow.h"
#include "instruments/sampled/InternalInstruments.h"

class AudioPluginAudioProcessor;

// The root of the user interface, one per processor: it lays out and paints the window's chrome
// and runs the 16 ms heartbeat that feeds the interface from the processor. Message thread only;
// a host may build and delete it on its own thread with the message manager locked.
class AudioPluginAudioProcessorEditor : public juce::AudioProcessorEditor,
                                        public juce::FileDragAndDropTarget,
                                        public juce::Timer
{
public:
    //==============================================================================
    explicit AudioPluginAudioProcessorEditor (AudioPluginAudioProcessor& processor);
    ~AudioPluginAudioProcessorEditor() override;

    //==============================================================================
    /** Asks the heartbeat to save the working layout 500 ms from now; later calls push it back. */
    void scheduleLayoutSave();

    /** Schedules the save and marks the layout as changed since it was last saved by name. */
    void markLayoutModified();

    bool isLayoutModified() const noexcept { return layoutModified; }
    bool isLayoutSavePending() const noexcept { return autosaveDeadline != 0; }

    /** The notes and chord of the last global snapshot the heartbeat built. */
    const NoteSnapshot& getNoteSnapshot() const noexcept { return globalSnapshot; }

    /** The clocks the heartbeat and the layout deadline read; tests replace them. */
    EditorClock clock;

    //==============================================================================
    // The hosted plug-in: the instruments to offer, the button that names the loaded one and the
    // window of its own editor (EditorPlugins.cpp).

    /** Opens the loaded plug-in's editor in its window, or brings the open window to the front;
        nothing without a plug-in that has an editor. */
    void openPluginEditor();

    /** Rereads the instruments to offer and names the loaded plug-in on the button. */
    void refreshPluginList();

    IconTextButton pluginButton { "pluginButton" };
    juce::Array<juce::PluginDescription> pluginList;
    /** Deleted before the instance that made its editor is removed or replaced. */
    std::unique_ptr<HostedPluginWindow> pluginWindow;

    //==============================================================================
    void paint (juce::Graphics& g) override;
    void resized() override;

    /** One heartbeat tick; the timer calls it every 16 ms. */
    void timerCallback() override;

private:
    /** Theme, glow, interface font and naming scheme from the processor's settings; runs before
        any member is built, since the look-and-feel reads the palette. Returns the processor. */
    static AudioPluginAudioProcessor& applyLookSettings (AudioPluginAudioProcessor& processor);

    //==============================================================================
    // Heartbeat steps, in their order within a tick.
    void checkForStall();
    void watchAudioCallback();
    void saveLayoutWhenDue();
    /** Writes the working layout, ending any wait for the autosave. */
    void saveWorkingLayoutNow();
    void hideWrapperOptionsButton();
    void logBridgeStatistics();
    void publishGlobalNotes();
    void followRecordingState();

    void restartStalledAudioDevice();
    void persistResize();
    void paintTopBar (juce::Graphics& g);
    void paintWordmark (juce::Graphics& g);

    //==============================================================================
    int uiSize = 1;
    OndelaLookAndFeel lookAndFeel;
    AudioPluginAudioProcessor& audioProcessor;

    bool layoutModified = false;

    // Heartbeat state.
    juce::int64 lastTickTime = 0;
    bool windowSettled = false;
    bool optionsButtonHidden = false;
    int statisticsTicks = 0;
    juce::uint32 lastCallbackCount = 0;
    int stallTicks = 0;
    int restartAttempts = 0;
    juce::uint32 autosaveDeadline = 0;
    bool wasRecording = false;
    juce::Array<int> lastSounding, lastHeld;
    NoteSnapshot globalSnapshot;

    // Layout and resize state.
    juce::Rectangle<int> topBarArea;
    juce::Point<int> wantedContentSize { 1100, 740 };
    juce::Point<int> lastPersistedSize;
    bool resizeSuppressed = false;
    bool constructed = false;

public:
    //==============================================================================
    // Devices and source controls: the standalone program's audio output and MIDI inputs (the
    // plug-in's host manages its own), the source tabs of the top bar and the stuck-note reset.

    /** Logs which output device is open and whether it follows the pin or the system default. */
    void logAudioOutputStatus();
    /** Keeps the output on the pinned device, or adopts the open one; true when it tried a switch. */
    bool applyPinnedOutputDevice();
    /** Pins an output device by name (empty: follow the system default), saves and applies it. */
    void setPinnedOutputDevice (const juce::String& name);

    /** Enables new MIDI inputs, releases vanished ones and keeps the user's choices. */
    void reconcileMidiInputs();
    void setMidiInputEnabled (const juce::String& identifier, bool enabled);

    /** After a wall-clock gap of more than 5 s between ticks (sleep, stall): releases every note,
        restarts the watchdog and the device checks, and reconsiders every device. */
    void resumeAfterGap (juce::int64 gapMilliseconds);

    /** The menus behind audioButton and midiInButton, and what their results do. Each result
        callback holds the editor weakly; the MIDI one keeps the inputs listed in its menu. */
    void showAudioDeviceMenu();
    juce::PopupMenu createAudioDeviceMenu();
    std::function<void (int)> audioDeviceMenuCallback();
    void handleAudioDeviceMenuResult (int result);

    void showMidiInputsMenu();
    juce::PopupMenu createMidiInputsMenu (const juce::Array<juce::MidiDeviceInfo>& inputs);
    std::function<void (int)> midiInputsMenuCallback (juce::Array<juce::MidiDeviceInfo> listed);
    void handleMidiInputsMenuResult (int result, const juce::Array<juce::MidiDeviceInfo>& listed);

    enum SourceTab { midiTab, audioTab, pluginTab, fileTab };

    /** The source tab (0 MIDI, 1 AUD, 2 PLUG, 3 FILE) and the instrument choice (0 INT, 1 EXT). */
    void setSourceMode (int index);
    void setPluginMode (int index);
    int getSourceMode() const noexcept { return sourceMode; }
    int getSavedSourceMode() const noexcept { return savedSourceMode; }
    int getPluginMode() const noexcept { return pluginMode; }

    /** Brings the selectors, the sound source and the device labels into line, then relayouts. */
    void refreshSourceControls();

    /** Asks the audio thread to release every note; 150 ms later logs how many it released and
        hands the report to onStuckNotesReport. */
    void resetStuckNotes();
    std::function<void (const juce::String& report)> onStuckNotesReport;

    SegmentedControl sourceModeSelector, pluginModeSelector;
    IconTextButton midiInButton { "MIDI in" }, audioButton { "Audio" };

private:
    void initialiseSourceControls();
    void layoutSourceControls (int rightEdge);
    int wordmarkWidth() const;
    void reportReleasedNotes (juce::uint32 countBefore);

    // Heartbeat steps of the standalone program.
    void checkOutputDevice();
    void reconcileMidiInputsWhenDue();

    int sourceMode = 2, savedSourceMode = 2, pluginMode = 1;
    OutputDevicePin outputPin { audioProcessor };
    MidiInputHousekeeping midiInputs;
    bool firstTickDone = false;
    int pinCheckTicks = 30;     // so that the checks run on ticks 1, 31, 91, 151, ...
    int midiTicks = 0;

    //==============================================================================
    // The sound source of the PLUG tab: the internal instrument's button and menu with the synth
    // volume, the plug-in's Open and Scan buttons, the scan items of the menus, and what the
    // instruments report (EditorSoundSource.cpp).
public:
    /** The internal instrument menu under its button; the INT / EXT choice joins it while the
        selector is hidden. The result callback keeps the catalogue its menu listed. */
    void showInstrumentMenu();
    juce::PopupMenu createInstrumentMenu (const juce::Array<InternalInstrumentEntry>& catalogue);
    std::function<void (int)> instrumentMenuCallback (juce::Array<InternalInstrumentEntry> catalogue);
    void handleInstrumentMenuResult (int result, const juce::Array<InternalInstrumentEntry>& catalogue);

    /** A separator, then the progress of a running scan (both items firstId, disabled), or the
        fast (firstId) and thorough (secondId) scan commands. */
    void addScanMenuItems (juce::PopupMenu& menu, int firstId, int secondId);

    /** Names the internal instrument ("Synth" when its files are missing), " …" while it loads. */
    void updateInstrumentButton();

    /** The hosted instrument's scan progress: the counters, the Scan button and the list. */
    void showScanProgress (int done, int total, const juce::String& current);

    IconTextButton instrumentButton { "Synth" }, openPluginButton { "Open" }, scanButton { "Scan" };
    juce::Slider synthVolumeSlider;
    /** The plug-in file being scanned, while a scan runs and says. */
    juce::String scanCurrentFile;

private:
    void setUpSoundSourceControls();
    void connectInstrumentCallbacks();
    void disconnectInstrumentCallbacks();
    void startFirstScan();
    /** The PLUG group within the room the source tabs leave (available) left of rightEdge. */
    void layOutPluginControls (int available, int rightEdge);

    int lastPluginCount = -1;

    //==============================================================================
    // The status bar: its wiring, the key it shows, its place at the bottom and what the
    // heartbeat mirrors into it (EditorStatus.cpp).
public:
    /** Makes the key (-1 none) program-wide: the processor's setting, the status bar and every
        widget. */
    void setGlobalKey (int keyIndex);

    StatusBar& getStatusBar() noexcept { return statusBar; }

private:
    void setUpStatusBar();
    void setSustainEnabled (bool on);
    /** Takes the status bar's strip off the bottom of the area while it is shown. */
    void layOutStatusBar (juce::Rectangle<int>& area);
    void updateStatusBar();
    void followMetronomeTempo();
    int shownRecordFormat() const;

    StatusBar statusBar;
    juce::uint32 recordingStart = 0;
    int lastClipSeconds = -1;
    juce::uint32 lastNoteEventCount = 0;
    int activityTicks = 0;
    double lastMetronomeTempo = -1.0;

    //==============================================================================
    // Canvas and layouts: the canvas this editor owns, the editor's part of every layout (look,
    // source choices, window size and, in the standalone program, the audio sources with the
    // hosted instrument) and the editor's size.
public:
    WidgetCanvas* getCanvas() const noexcept { return canvas.get(); }

    /** The canvas's hook for writing a layout: the look, source and window keys on the root and,
        in the standalone program, an "Audio" element (with the hosted instrument for a file). */
    void writeLayoutSettings (juce::XmlElement& root, bool includeInstrument);
    /** The canvas's hook for reading a layout: takes those keys, then puts the look into effect. */
    void applyLayoutSettings (const juce::XmlElement& root);
    /** Opens at a layout's window size, except a size on the minimum-size floor, which was a
        clamp and not a choice. */
    void restoreLayoutWindowSize (int width, int height);

    /** After a theme, accent or font change: the look-and-feels take the palette again, and the
        editor is laid out and repainted. */
    void refreshLook();

    struct SizeLimits
    {
        int minWidth, minHeight, maxWidth, maxHeight;
    };
    /** 460 x 300 up to the user area of the editor's display, but at least 1920 x 1080. */
    SizeLimits getSizeLimits() const;

    const juce::String& getActiveLayoutName() const noexcept { return activeLayoutName; }
    /** The size the editor opens at, or was last given by a layout. */
    juce::Point<int> getRestoredSize() const noexcept { return wantedContentSize; }

private:
    void createCanvas();
    void openStartupLayout();
    void applyAudioSettings (const juce::XmlElement& audio);
    void placeCanvas (juce::Rectangle<int> area);

    juce::String noteFont;      // empty follows the interface font
    juce::String activeLayoutName;
    std::unique_ptr<WidgetCanvas> canvas;

    //==============================================================================
    // The overlays: the prompt card, given the whole editor, and the record overlay over the
    // canvas, which carries the toast; the permission notices shown in the card (EditorOverlays.cpp).
public:
    /** Explains a refused permission (the processor's notice kinds 1 to 3) in the prompt card;
        other kinds do nothing. */
    void showPermissionNotice (int kind);

    /** Opens a system settings page by its address. This system has no such pages: it logs that
        and opens nothing. Tests set a fake. */
    std::function<void (const juce::String& address)> openSettingsPage;

    PromptDialog promptDialog;
    RecordOverlay recordOverlay;

private:
    void setUpOverlays();
    /** The record overlay over the area, its toast topInset pixels below the area's top. */
    void layOutOverlays (juce::Rectangle<int> canvasArea, int topInset = 0);
    /** Heartbeat step: a notice waiting in the processor, once the card is free. */
    void showPendingPermissionNotice();

    //==============================================================================
    // The layout library's commands: the layout button, which names the active layout and opens
    // the layouts menu, the "Save" button, the name prompts, and the failures they report as
    // toasts (EditorLayouts.cpp; the buttons' places in EditorPlacement.cpp).
public:
    /** Makes the name active (empty: none) and remembers it in "active-preset.txt". */
    void setActiveLayoutName (const juce::String& name);
    /** Names the active layout on its button ("LAYOUT" for none); Save shows while modified. */
    void updateLayoutButton();
    void setLayoutModified (bool modified);

    /** Asks for a name ("My Layout" for no suggestion) and saves the layout under it. */
    void promptSaveLayoutAs (const juce::String& suggestedName);
    /** Asks for a new name of the active layout; the old file stays. Nothing without one. */
    void promptRenameLayout();
    /** An empty canvas with the default layout's look, and no active layout. */
    void startNewLayout();
    /** Saves into the active layout, or asks for a name when there is none. */
    void saveLayoutChanges();

    /** The menu behind layoutButton and what its results do. The result callback holds the
        editor weakly and keeps the names its menu listed. */
    void showLayoutsMenu();
    juce::PopupMenu createLayoutsMenu (const juce::StringArray& names, const juce::String& defaultName);
    std::function<void (int)> layoutsMenuCallback (juce::StringArray listed);
    void handleLayoutsMenuResult (int result, const juce::StringArray& listed);

    IconTextButton layoutButton { "Layout" }, saveButton { "Save" };

private:
    void setUpLayoutCommands();
    int layOutLayoutButtons (int rightEdge);
    /** Writes the canvas into the library; false, with a toast that says why, when it could not. */
    bool writeLayoutFile (const juce::String& name);
    void saveLayoutAs (const juce::String& name);
    void saveActiveLayout();
    void openListedLayout (const juce::String& name);
    void toggleDefaultLayout();
    void deleteActiveLayout();
    void reportLayoutFailure (const juce::String& text);

    //==============================================================================
    // Update checks: the first standalone editor sets up the processor's update library, whose
    // answers arrive through its callbacks (EditorUpdates.cpp).
public:
    /** A check with the update library's own windows; without the library, a toast says so. */
    void checkForUpdates();

    bool isUpdateNoticeShown() const noexcept { return updateNoticeShown; }

private:
    void setUpUpdateChecks();
    void disconnectUpdateCallbacks();
    void showUpdateNotice();

    bool updateNoticeShown = false;

    //==============================================================================
    // The window: the standalone window's set-up once the editor is in it, its size, aspect lock,
    // transparency and full screen, and focus mode, which leaves only the canvas and a way out
    // (EditorWindow.cpp). In the plug-in the host owns the window: only the editor's own size,
    // focus mode and the video take apply.
public:
    /** Sizes the content: the standalone window with its borders, kept on screen, or the editor. */
    void setContentSize (int width, int height, bool keepCentre);
    /** Pulls the standalone window back onto the user area of its display. */
    void keepWindowOnScreen();
    /** What the window around the editor adds above it and at its sides; 0 without a window. */
    int getTitleBarHeight() const;
    int getSideBorder() const;

    /** Locks the content's ratio, width over height (0 frees it); in the standalone window it
        installs the window's constrainer, and applyNow gives the window the ratio's height. */
    void setAspectLock (double ratio, bool applyNow);
    double getAspectRatio() const noexcept { return aspectRatio; }

    /** Once per editor, with a sized standalone window: the aspect lock and the wanted content
        size, logged as "Window configure: ". */
    void configureWindow();

    /** Switches the standalone window between opaque and see-through, with the canvas backdrop
        behind it; false in the plug-in, without a window or while a video take runs. */
    bool setTransparentBackground (bool on);
    bool isTransparencyApplied() const noexcept { return transparencyApplied; }

    /** The window becomes the desktop's full-screen (kiosk) window, or stops being it. */
    void toggleFullScreen();
    bool isFullScreen() const;

    /** Focus mode hides all chrome and leaves the canvas; entering it ends edit mode and saves the
        working layout at once. */
    void setFocusMode (bool on);
    bool isFocusMode() const noexcept { return focusMode; }
    /** Follows focus mode and full screen with the chrome and the window buttons. */
    void updateChromeVisibility();
    /** Shows or hides the top bar's controls; the layout decides where the shown ones go. */
    void setChromeVisible (bool visible);

    /** Starts a video take of the window; warns when an alpha take will record an opaque canvas. */
    bool startVideoTake();

    void parentHierarchyChanged() override;

    IconTextButton focusButton { juce::String() }, fullScreenButton { juce::String() };

private:
    void setUpWindowButtons();
    /** The full-screen and focus buttons from the right edge; returns the edge left of them. */
    int layOutWindowButtons (int rightEdge);
    void layOutFocusMode();
    void armResizeTracking();
    juce::DocumentWindow* findStandaloneWindow() const;
    void makeFloatingControls();
    /** Keyboard focus for the shortcuts, once the editor is on screen. */
    void takeKeyboardFocus();
    juce::Colour backdropColour() const;
    void warnOfOpaqueAlphaTake();

    // Heartbeat steps of the window, in their order within a tick.
    void configureWindowWhenDue();
    void followTransparencySetting();
    void colourCanvasBackdrop();

    double aspectRatio = 0.0;
    bool attached = false;
    bool windowConfigured = false;
    int configureTicks = 0;
    ContentAspectConstrainer aspectConstrainer;
    juce::ComponentBoundsConstrainer* previousConstrainer = nullptr;
    bool constrainerInstalled = false;
    bool transparencyApplied = false;
    std::unique_ptr<CanvasBackdrop> canvasBackdrop;
    bool chromeHidden = false, focusMode = false, kioskSeen = false;
    /** Standalone only, made when focus mode is first entered: a window of its own on the desktop. */
    std::unique_ptr<FloatingControls> floatingControls;

    //==============================================================================
    // The top bar's menus (menus/): the main menu behind the More button, which the narrow top bar
    // shows and which offers the current tab's controls when they do not fit, the sound-source
    // menu and the MIDI file menu. Each result callback holds the editor weakly and does nothing
    // once it has gone; the result is decoded into a MenuCommand, which the editor carries out.
public:
    void showMainMenu();
    /** inputs: the MIDI inputs that its collapsed MIDI section lists. */
    juce::PopupMenu createMainMenu (const juce::Array<juce::MidiDeviceInfo>& inputs);
    std::function<void (int)> mainMenuCallback (juce::Array<juce::MidiDeviceInfo> listed);
    void handleMainMenuResult (int result, const juce::Array<juce::MidiDeviceInfo>& listed);

    void showPluginMenu();
    juce::PopupMenu createPluginMenu();
    std::function<void (int)> pluginMenuCallback();
    void handlePluginMenuResult (int result);

    void showMidiPlayerMenu();
    juce::PopupMenu createMidiPlayerMenu();
    std::function<void (int)> midiPlayerMenuCallback();
    void handleMidiPlayerMenuResult (int result);

    /** Set by the layout while the current tab's controls do not fit in the top bar. */
    bool areSourceControlsCollapsed() const noexcept { return sourceControlsCollapsed; }

    /** Progress of a running plug-in scan, kept by the scan's progress handler; a scan runs
        while total > 0 and done < total. */
    int scanProgressDone = 0, scanProgressTotal = 0;

    /** Shows a file in the system's file browser; tests set a fake. */
    std::function<void (const juce::File&)> revealInFileBrowser = [] (const juce::File& file) { file.revealToUser(); };

    IconTextButton moreButton { juce::String() }, midiFileButton { "No file" };

private:
    void setUpMenuButtons();
    /** The More button at the right while the top bar is narrow; returns the edge left of it. */
    int layOutMoreButton();
    void addPluginItems (juce::PopupMenu& menu, const PluginMenuIds& ids);
    /** Import and, with a file, its transport and eject; withFileOptions adds drum muting and reveal. */
    void addMidiFileItems (juce::PopupMenu& menu, bool withFileOptions);
    void runMenuCommand (const MenuCommand& command, const juce::Array<juce::MidiDeviceInfo>& listedInputs = {});
    bool isPluginScanRunning() const noexcept;

    // The device menus' result handling, which the main menu shares (menus/EditorDeviceMenus.cpp).
    void toggleListedMidiInput (const juce::Array<juce::MidiDeviceInfo>& listed, int index);
    void pinListedOutput (int index);

    bool sourceControlsCollapsed = false;
    // Editing: the EDIT button, the edit bar, the widget palette and the inspector, wired to the
    // canvas's edit mode, selection and commands, and the canvas backdrop behind the widgets
    // (EditorEditing.cpp); the keyboard shortcuts and the focus they need (EditorShortcuts.cpp).
    // Declared after the canvas: the inspector's settings editor goes before its widget.
public:
    /** Saves the working layout now and marks the layout as changed since it was saved by name. */
    void commitLayoutChange();
    /** Repaints every widget and the canvas, e.g. after the app-wide glow changed. */
    void repaintAllWidgets();

    /** Shows the palette (only in edit mode) with the edit bar's ADD WIDGET lit, or hides it. */
    void showPalette (bool show);
    bool isPaletteShown() const noexcept { return paletteShown; }

    /** The inspector shows the widget (may be null) under its kind's name, with its own settings
        editor, whose changes are saved at once. */
    void showWidgetInInspector (VizWidget* widget, const juce::String& kind, const juce::String& fontFamily);

    /** The first shortcut whose key, modifiers and condition match runs; false passes the key on. */
    bool keyPressed (const juce::KeyPress& key) override;

    IconTextButton editButton { "EDIT" };
    EditBar editBar;
    WidgetPalette palette;
    WidgetInspector inspector;

private:
    void setUpEditing();
    void connectCanvasEditing();
    void connectInspector();
    void connectEditBar();
    void editModeChanged (bool on);
    void addWidgetFromPalette (const juce::String& kind);
    void saveWidgetDefaults (const juce::String& kind, const juce::XmlElement& attributes);
    void enterContentSize (int width, int height);
    void closeInspector();

    /** The EDIT button right-aligned at the edge; returns the edge left of it. */
    int layOutEditButton (int rightEdge);
    /** In edit mode, takes the edit bar's strip off the top of the area. */
    void layOutEditBar (juce::Rectangle<int>& area);
    /** The palette at the top left of the canvas, the inspector at its right or, when narrow, along
        its bottom. */
    void layOutEditingPanels (juce::Rectangle<int> canvasArea);
    /** The window colour around the canvas, the backdrop colour and picture under it. */
    void paintBackground (juce::Graphics& g);

    /** Heartbeat step: the keyboard focus for the shortcuts while this program is in front and
        nothing of it holds the focus. */
    void takeFocusForShortcuts();

    bool paletteShown = false;
    BackdropPicture backdropPicture;

    //==============================================================================
    // The MIDI file commands: the FILE tab's file and eject buttons, the file drop with its hint,
    // the import chooser, loading and ejecting with their toasts, and the standalone window's
    // title, which names the file (EditorMidiFile.cpp).
public:
    /** Loads the file into the player and shows the FILE tab; a failure is a toast. */
    void loadMidiFile (const juce::File& file);
    /** Stops the player and removes its file. */
    void ejectMidiFile();
    /** JUCE's chooser, "Import a MIDI file", from the Music folder. */
    void showImportMidiFileDialog();
    /** Loads the chosen file when it is an existing file; anything else does nothing. */
    void handleImportMidiFileResult (const juce::File& chosen);
    /** Names the loaded file on its button ("No file" for none) and relayouts. */
    void updateMidiFileButton();
    /** "Sonolume — " and the file's name on the standalone window; a host's window keeps its own. */
    void updateWindowTitle();

    bool isDropHighlighted() const noexcept { return dropHighlight; }

    bool isInterestedInFileDrag (const juce::StringArray& files) override;
    void fileDragEnter (const juce::StringArray& files, int x, int y) override;
    void fileDragExit (const juce::StringArray& files) override;
    void filesDropped (const juce::StringArray& files, int x, int y) override;
    void paintOverChildren (juce::Graphics& g) override;

    IconTextButton ejectButton { juce::String() };
    /** Kept so that it outlives the call that launched it; the next one replaces it. */
    std::unique_ptr<juce::FileChooser> midiFileChooser;

private:
    void setUpMidiFileControls();
    /** The FILE tab's group at x, within the available width and left of rightEdge. */
    void layOutMidiFileGroup (int x, int available, int rightEdge);
    /** Heartbeat step: a file the processor loaded or dropped by itself (a restored state). */
    void followLoadedMidiFile();
    /** The loaded file's name, from the path after its last separator; empty for none. */
    juce::String loadedMidiFileName() const;

    bool dropHighlight = false;
    juce::String shownMidiFile;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (AudioPluginAudioProcessorEditor)
};
