#pragma once
#include "capture/takes/AudioRecorder.h"
#include "engine/support/DefaultApplication.h"
#include "options/OptionsPanel.h"
#include "options/OptionsWindow.h"

class AudioPluginAudioProcessor;
class DeviceHousekeeping;
class LayoutSession;
class LayoutSettings;
class LiveOutputWatch;
class StandaloneWindowController;
class StatusBarBinding;
class TopBar;
class UpdateChecks;

// The editor's side of the options panel: the panel itself for the editor's whole life, the
// window that shows it on demand, the copy of every setting into it when it opens, and the
// handlers of its callbacks (look and devices in OptionsLookHandlers.cpp, sources, recording and
// video in OptionsRecordingHandlers.cpp), which reach the parts of the editor built before it.
// Message thread only.
class OptionsBinding
{
public:
    OptionsBinding (AudioPluginAudioProcessor& processor, juce::Component& editor, TopBar& topBar, StatusBarBinding& status,
                    StandaloneWindowController& window, LayoutSession& layouts, LayoutSettings& layoutSettings,
                    DeviceHousekeeping& devices, UpdateChecks& updates, LiveOutputWatch& liveOutput);
    ~OptionsBinding();

    /** Assigns the panel's callbacks; after every part of the editor is built. */
    void connect();

    /** Copies the state into the panel, then raises the window or makes a new one. */
    void showOptions();
    /** The copy that showOptions makes: every setting into the panel, or into something that
        stands in for it, in a fixed order, ending with the repaint and the update state. */
    void copyStateInto (OptionsPanelState& target);
    void closeOptions();
    bool isShowing() const noexcept { return optionsWindow != nullptr; }

    /** After a theme, accent or font change: the panel and its window take the new look. */
    void refreshLook();

    /** The three bridge sources and the routed tracks into the panel. */
    void refreshAudioSources();

    /** Heartbeat step: as a take starts or stops, the source rows lock or unlock. */
    void followTakes();
    /** Heartbeat step, while the window is open: the Devices page lists the inputs of the driver
        chosen, and says twice a second what is known of the device and its sound server. */
    void followDevices();

    //==============================================================================
    // Folder choosers; a completion with an empty File (a cancelled chooser) changes nothing.
    void chooseAudioFolder();
    void chooseVideoFolder();
    void audioFolderChosen (const juce::File& folder);
    void videoFolderChosen (const juce::File& folder);

    //==============================================================================
    // What other parts of the editor provide; each may be left empty.
    /** Saves a clip of the last seconds for the panel's Grab button: the files written. */
    std::function<juce::Array<juce::File>()> grabAudioClip;
    /** The clip just grabbed was clicked: it is announced once the recorder has closed it. */
    std::function<void()> announceGrabbedClip;
    /** The panel changed the theme, the accent, a font or the interface size: the editor takes the new look. */
    std::function<void()> onLookChanged;
    /** An output device chosen on the Devices page; empty for the system default. */
    std::function<void (const juce::String& name)> onOutputChosen;
    /** Shows a file or folder in the desktop's file browser; tests replace it. */
    std::function<void (const juce::File&)> revealInFileBrowser = [] (const juce::File& file) { revealWithDefaultApplication (file); };

    OptionsPanel panel;

private:
    void connectLookHandlers();
    void connectDeviceHandlers();
    void connectSourceHandlers();
    void connectRecordingHandlers();
    void connectVideoHandlers();
    void copyLookState (OptionsPanelState& target);
    void copyDeviceState (OptionsPanelState& target);
    void copyRecordingState (OptionsPanelState& target);
    void copyAudioSources (OptionsPanelState& target);
    void refreshLiveOutputStatus (OptionsPanelState& target);
    void sourceTracksChanged (int source, juce::uint32 mask);
    void launchFolderChooser (const juce::String& title, const juce::File& start, std::function<void (const juce::File&)> done);
    void revealFolder (const juce::File& folder);
    void lookChanged();
    void showDeviceNote();

    AudioPluginAudioProcessor& audioProcessor;
    juce::Component& editor;
    TopBar& topBar;
    StatusBarBinding& status;
    StandaloneWindowController& window;
    LayoutSession& layouts;
    LayoutSettings& layoutSettings;
    DeviceHousekeeping& devices;
    UpdateChecks& updates;
    LiveOutputWatch& liveOutput;
    std::unique_ptr<OptionsWindow> optionsWindow;
    std::unique_ptr<juce::FileChooser> folderChooser;
    bool takeWasRunning = false;
    /** The driver whose inputs the panel lists. */
    juce::String shownDriver;
    int deviceNoteCountdown = 0;

    JUCE_DECLARE_NON_COPYABLE (OptionsBinding)
};
