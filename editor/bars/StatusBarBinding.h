#pragma once
#include "editor/EditorClock.h"
#include "editor/bars/StatusBar.h"

class AudioPluginAudioProcessor;

// The editor's side of the status bar: the bar itself, its wiring and first values, the sustain
// it switches, its strip at the bottom of the window, and what every heartbeat mirrors into it
// (the takes, the elapsed time, sustain, the clip length, MIDI activity, the player, why the
// audio input failed). Message thread only.
class StatusBarBinding
{
public:
    /** The bar joins the editor, hidden until the layout shows it. */
    StatusBarBinding (AudioPluginAudioProcessor& processor, const EditorClock& clock, juce::Component& editor);

    /** Takes the bar's strip off the bottom of the area while the bar is shown. */
    void layOut (juce::Rectangle<int>& area);

    //==============================================================================
    // Heartbeat steps, in their order within a tick.
    /** A routing change asked for during a take is applied once the take ends. */
    void followRecordingState();
    void update();
    /** The player follows the metronome's tempo whenever the user changes it. */
    void followMetronomeTempo();

    //==============================================================================
    /** A key chosen on the bar, for the whole program. */
    std::function<void (int keyIndex)> onKeyChosen;
    /** The bar's Sustain switched it; the options panel follows. */
    std::function<void (bool on)> onSustainToggled;

    /** The processor's sustain and the bar's Sustain button. */
    void setSustainEnabled (bool on);

    StatusBar statusBar;

private:
    int shownRecordFormat() const;

    AudioPluginAudioProcessor& audioProcessor;
    const EditorClock& clock;

    bool wasRecording = false;
    juce::uint32 recordingStart = 0;
    int lastClipSeconds = -1;
    juce::uint32 lastNoteEventCount = 0;
    int activityTicks = 0;
    double lastMetronomeTempo = -1.0;

    JUCE_DECLARE_NON_COPYABLE (StatusBarBinding)
};
