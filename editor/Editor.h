#pragma once
#include <juce_audio_processors/juce_audio_processors.h>

#include "canvas/kit/IconTextButton.h"
#include "canvas/kit/OndelaLookAndFeel.h"
#include "editor/EditorClock.h"
#include "engine/theory/NoteSnapshot.h"
#include "instruments/hosting/HostedPluginWindow.h"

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

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (AudioPluginAudioProcessorEditor)
};
