#pragma once
#include <juce_audio_processors/juce_audio_processors.h>

#include "canvas/kit/OndelaLookAndFeel.h"
#include "editor/EditorClock.h"
#include "editor/bars/StatusBar.h"
#include "engine/theory/NoteSnapshot.h"

class AudioPluginAudioProcessor;

// The root of the user interface, one per processor: it lays out and paints the window's chrome
// and runs the 16 ms heartbeat that feeds the interface from the processor. Message thread only.
class AudioPluginAudioProcessorEditor : public juce::AudioProcessorEditor,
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

    /** After a wall-clock gap of more than 5 s between ticks (sleep, stall): releases every note
        and restarts the audio watchdog's counts. */
    void resumeAfterGap (juce::int64 gapMilliseconds);

    /** The notes and chord of the last global snapshot the heartbeat built. */
    const NoteSnapshot& getNoteSnapshot() const noexcept { return globalSnapshot; }

    /** The clocks the heartbeat and the layout deadline read; tests replace them. */
    EditorClock clock;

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

    //==============================================================================
    // The status bar: its wiring, the key it shows, its place at the bottom and what the
    // heartbeat mirrors into it (EditorStatus.cpp).
public:
    /** Makes the key (-1 none) program-wide: the processor's setting and the status bar. */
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

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (AudioPluginAudioProcessorEditor)
};
