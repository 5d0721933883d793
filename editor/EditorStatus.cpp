/*
 * Keeps the status bar and the processor in step in both directions. Clicks arrive through two
 * callbacks that change the processor's state, and updateStatusBar copies that state back to the
 * bar each time it runs. Values remembered in the editor between runs turn the raw readings into
 * elapsed time, an activity light that goes out by itself, and checks for change.
 */
#include "editor/Editor.h"
#include "processor/Processor.h"

// The editor's side of the status bar: the wiring and first values, the key and sustain
// handlers, the strip at the bottom of the window and what every heartbeat mirrors into it.

namespace
{
constexpr int statusBarHeight = 48;
constexpr int activityTicksPerNote = 9; // counted down before the test: lit for 8 ticks
} // namespace

void AudioPluginAudioProcessorEditor::setUpStatusBar()
{
    statusBar.onSustainToggled = [this] (bool on) { setSustainEnabled (on); };
    statusBar.onKeyChosen = [this] (int key) { setGlobalKey (key); };

    statusBar.attachMetronome (&audioProcessor.metronome);
    statusBar.attachPlayer (&audioProcessor.midiFilePlayer);
    statusBar.setPlayerLoaded (audioProcessor.midiFilePlayer.fileLoaded);
    statusBar.setVideoAvailable (audioProcessor.isStandalone());
    for (int item = 0; item < StatusBar::numItems; ++item)
        statusBar.setItemVisible (item, audioProcessor.statusBarItems[(size_t) item]);
    statusBar.setSustain (audioProcessor.sustainEnabled);
    statusBar.setNoteNaming (audioProcessor.noteNames);
    statusBar.setClipSeconds ((int) audioProcessor.recorder->recClipSeconds);
    statusBar.setRecordFormat (shownRecordFormat());
    statusBar.setRecording (audioProcessor.isAnyTakeRunning());
    // Added hidden: layOutStatusBar decides whether it shows.
    addChildComponent (statusBar);
}

int AudioPluginAudioProcessorEditor::shownRecordFormat() const
{
    // Only the standalone program records video.
    const auto format = audioProcessor.recordFormat;
    // In the plug-in a stored 1 is shown as 0, while the processor's own setting stays as it was.
    return format == 1 && ! audioProcessor.isStandalone() ? 0 : format;
}

void AudioPluginAudioProcessorEditor::setSustainEnabled (bool on)
{
    audioProcessor.sustainEnabled = on;
    statusBar.setSustain (on);
}

void AudioPluginAudioProcessorEditor::layOutStatusBar (juce::Rectangle<int>& area)
{
    statusBar.setVisible (audioProcessor.statusBarVisible);
    // Cutting the strip from the caller's area makes everything laid out afterwards end above it.
    // An area only 30 pixels high gives up all 30 instead of 48.
    if (audioProcessor.statusBarVisible)
        statusBar.setBounds (area.removeFromBottom (juce::jmin (area.getHeight(), statusBarHeight)));
}

void AudioPluginAudioProcessorEditor::updateStatusBar()
{
    const auto recording = audioProcessor.isAnyTakeRunning();
    statusBar.setRecording (recording);
    statusBar.setRecordFormat (shownRecordFormat());

    if (recording)
    {
        const auto now = clock.millisecondCounter();
        // Zero stands for "no take seen yet", so time runs from the first heartbeat that finds
        // one; 2999 ms later the bar still gets 2.
        if (recordingStart == 0)
            recordingStart = now;
        statusBar.setElapsedSeconds ((int) ((now - recordingStart) / 1000));
    }
    else
    {
        recordingStart = 0;
    }

    statusBar.setSustain (audioProcessor.sustainEnabled);
    if (const auto clipSeconds = (int) audioProcessor.recorder->recClipSeconds; clipSeconds != lastClipSeconds)
    {
        lastClipSeconds = clipSeconds;
        statusBar.setClipSeconds (clipSeconds);
    }

    // Tested for a difference, not for growth, so a counter that wraps round still lights the
    // lamp.
    if (const auto noteEvents = audioProcessor.midiInActivity.load(); noteEvents != lastNoteEventCount)
    {
        lastNoteEventCount = noteEvents;
        activityTicks = activityTicksPerNote;
    }
    if (activityTicks > 0)
        --activityTicks;
    statusBar.setMidiActivity (activityTicks > 0);

    statusBar.setPlayerLoaded (audioProcessor.midiFilePlayer.fileLoaded);
    statusBar.updateSeekProgress();
}

// The player follows the metronome's tempo whenever the user changes it.
void AudioPluginAudioProcessorEditor::followMetronomeTempo()
{
    const double tempo = audioProcessor.metronome.bpm;
    // Without this test the player would be synced on every call, even with the tempo unchanged.
    if (juce::approximatelyEqual (tempo, lastMetronomeTempo))
        return;
    lastMetronomeTempo = tempo;
    audioProcessor.syncPlayerTempoToMetronome();
}
