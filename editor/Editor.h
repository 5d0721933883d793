#pragma once
#include "canvas/kit/look/OndelaLookAndFeel.h"
#include "editor/DeviceHousekeeping.h"
#include "editor/EditorClock.h"
#include "editor/GlobalNotes.h"
#include "editor/Overlays.h"
#include "editor/UpdateChecks.h"
#include "editor/bars/StatusBarBinding.h"
#include "editor/editing/EditingController.h"
#include "editor/layout/LayoutSession.h"
#include "editor/layout/LayoutSettings.h"
#include "editor/midiFile/MidiFileCommands.h"
#include "editor/options/OptionsBinding.h"
#include "editor/recording/LiveOutputWatch.h"
#include "editor/recording/RecordingBinding.h"
#include "editor/recording/VideoTakeWatch.h"
#include "editor/topbar/TopBar.h"
#include "editor/window/BackdropPicture.h"
#include "editor/window/StandaloneWindowController.h"
#include "engine/support/WaitNote.h"

class AudioPluginAudioProcessor;

// The root of the user interface, one per processor, and the owner of its parts: it builds and
// wires them in a fixed order, places them when it is resized, paints the window's background
// and the backdrop under the canvas, runs the 16 ms heartbeat that calls the parts' steps in a
// fixed order, and takes the parts apart in a fixed order. Message thread only; a host may build
// and delete it on its own thread with the message manager locked.
class AudioPluginAudioProcessorEditor : public juce::AudioProcessorEditor,
                                        public juce::FileDragAndDropTarget,
                                        public juce::Timer
{
public:
    explicit AudioPluginAudioProcessorEditor (AudioPluginAudioProcessor& processor);
    ~AudioPluginAudioProcessorEditor() override;

    //==============================================================================
    // What the rest of the program asks of the editor.
    void scheduleLayoutSave() { layouts.scheduleLayoutSave(); }
    void markLayoutModified() { layouts.markLayoutModified(); }
    void setAspectLock (double ratio, bool applyNow) { window.setAspectLock (ratio, applyNow); }
    /** Pins the output (empty follows the system default); the options panel shows the pin. */
    void setPinnedOutputDevice (const juce::String& name);

    /** Makes the key (-1 none) program-wide: the processor's setting, the status bar and every
        widget. */
    void setGlobalKey (int keyIndex);
    /** After a theme, accent or font change: the look-and-feels take the palette again, and the
        editor is laid out and repainted. */
    void refreshLook();

    WidgetCanvas* getCanvas() const noexcept { return layouts.getCanvas(); }
    StatusBar& getStatusBar() noexcept { return status.statusBar; }

    /** The clocks the heartbeat and the layout deadline read; tests replace them. */
    EditorClock clock;

    //==============================================================================
    void paint (juce::Graphics& g) override;
    void paintOverChildren (juce::Graphics& g) override;
    void resized() override;
    void parentHierarchyChanged() override;
    bool keyPressed (const juce::KeyPress& key) override;
    /** Tab's way through the bars, each read left to right, and round. */
    std::unique_ptr<juce::ComponentTraverser> createKeyboardFocusTraverser() override;

    bool isInterestedInFileDrag (const juce::StringArray& files) override;
    void fileDragEnter (const juce::StringArray& files, int x, int y) override;
    void fileDragExit (const juce::StringArray& files) override;
    void filesDropped (const juce::StringArray& files, int x, int y) override;

    /** One heartbeat tick; the timer calls it every 16 ms. */
    void timerCallback() override;

private:
    /** Theme, glow, interface font and naming scheme from the processor's settings; runs before
        any member is built, since the look-and-feel reads the palette. Returns the processor. */
    static AudioPluginAudioProcessor& applyLookSettings (AudioPluginAudioProcessor& processor);
    void connectParts();
    /** The canvas's hooks for the editor's part of a layout, connected before one opens. */
    void connectLayoutHooks();
    void connectOptionsToTakes();

    /** What the program waits on around the editor, for the quit watchdog: its set-up, then its
        teardown. Made before the parts, so that it names their set-up and teardown too. */
    WaitNote waitNote { "the editor's set-up" };
    OndelaLookAndFeel lookAndFeel;
    AudioPluginAudioProcessor& audioProcessor;

public:
    //==============================================================================
    // The parts, in their order of construction; each takes the parts before it that it needs.
    TopBar topBar;
    StatusBarBinding status;
    Overlays overlays;
    StandaloneWindowController window;
    LayoutSession layouts;
    LayoutSettings layoutSettings;
    MidiFileCommands midiFile;
    /** After the canvas: the inspector's settings editor goes before its widget. */
    EditingController editing;
    DeviceHousekeeping devices;
    UpdateChecks updates;
    RecordingBinding recording;
    VideoTakeWatch videoTake;
    LiveOutputWatch liveOutput;
    GlobalNotes notes;
    OptionsBinding options;

private:
    BackdropPicture backdropPicture;
    bool constructed = false;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (AudioPluginAudioProcessorEditor)
};
