#pragma once
#include <juce_audio_processors/juce_audio_processors.h>

#include "canvas/WidgetCanvas.h"
#include "canvas/kit/OndelaLookAndFeel.h"
#include "editor/EditorClock.h"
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

public:
    //==============================================================================
    // Canvas and layouts: the canvas this editor owns, the editor's part of every layout (look,
    // source choices, window size and, in the standalone program, the audio sources with the
    // hosted instrument) and the editor's size.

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
    /** The program's key (-1 none), for the processor and every widget. */
    void setGlobalKey (int keyIndex);

    struct SizeLimits
    {
        int minWidth, minHeight, maxWidth, maxHeight;
    };
    /** 460 x 300 up to the user area of the editor's display, but at least 1920 x 1080. */
    SizeLimits getSizeLimits() const;
    /** Sizes the content: the standalone window with its borders, or the editor itself. */
    void setContentSize (int width, int height, bool keepCentre);
    /** What the window around the editor adds above it and at its sides; 0 without a window. */
    int getTitleBarHeight() const;
    int getSideBorder() const;
    /** Stores the locked content ratio, width over height (0 free). */
    void setAspectLock (double ratio, bool applyNow);
    double getAspectRatio() const noexcept { return aspectRatio; }

    const juce::String& getActiveLayoutName() const noexcept { return activeLayoutName; }
    /** The size the editor opens at, or was last given by a layout. */
    juce::Point<int> getRestoredSize() const noexcept { return wantedContentSize; }

private:
    void createCanvas();
    void openStartupLayout();
    void applyAudioSettings (const juce::XmlElement& audio);
    void placeCanvas (juce::Rectangle<int> area);

    juce::String noteFont;      // empty follows the interface font
    double aspectRatio = 0.0;
    juce::String activeLayoutName;
    // Stand-ins until the source selectors: the source tab (0 MIDI, 1 AUD, 2 PLUG, 3 FILE while a
    // file is loaded), the last tab other than FILE, and the instrument (0 INT, 1 EXT).
    int sourceMode = 2, savedSourceMode = 2, pluginMode = 1;
    std::unique_ptr<WidgetCanvas> canvas;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (AudioPluginAudioProcessorEditor)
};
