/*
 * Connects the status bar to the processor: the constructor pushes the first values and wires the
 * callbacks, and update() then copies the processor's state into the bar on each call. The bar's
 * setters ignore unchanged values, so repeating them is cheap. followRecordingState() and
 * followMetronomeTempo() work the other way: they remember the last value seen and make the
 * processor act when it changes. The processor, the clock and the editor are held or used by
 * reference and have to outlive this object.
 */
#include "editor/bars/StatusBarBinding.h"
#include "processor/Processor.h"

namespace
{
constexpr int statusBarHeight = 48;
constexpr int activityTicksPerNote = 9; // counted down before the test: lit for 8 ticks
} // namespace

StatusBarBinding::StatusBarBinding (AudioPluginAudioProcessor& processor, const EditorClock& clockToRead, juce::Component& editor)
    : audioProcessor (processor), clock (clockToRead)
{
    statusBar.onSustainToggled = [this] (bool on)
    {
        // The processor and the button are switched first, so the listener finds both in the new
        // state.
        setSustainEnabled (on);
        if (onSustainToggled)
            onSustainToggled (on);
    };
    statusBar.onKeyChosen = [this] (int key)
    {
        if (onKeyChosen)
            onKeyChosen (key);
    };

    statusBar.attachMetronome (&audioProcessor.metronome);
    statusBar.attachPlayer (&audioProcessor.filePlayback.midiFilePlayer);
    statusBar.setPlayerLoaded (audioProcessor.filePlayback.midiFilePlayer.fileLoaded);
    statusBar.setVideoAvailable (audioProcessor.isStandalone());
    for (int item = 0; item < StatusBar::numItems; ++item)
        statusBar.setItemVisible (item, audioProcessor.settings.statusBarItems[(size_t) item]);
    statusBar.setSustain (audioProcessor.noteTracker.sustainEnabled);
    statusBar.setNoteNaming (audioProcessor.settings.noteNames);
    statusBar.setClipSeconds ((int) audioProcessor.takes.recorder->recClipSeconds);
    statusBar.setRecordFormat (shownRecordFormat());
    statusBar.setRecording (audioProcessor.takes.isAnyTakeRunning());
    editor.addChildComponent (statusBar);
}

int StatusBarBinding::shownRecordFormat() const
{
    // Only the standalone program records video.
    const auto format = audioProcessor.settings.recordFormat;
    // Format 1 is shown as 0 inside a host; other formats pass unchanged. The setting itself is
    // not touched.
    return format == 1 && ! audioProcessor.isStandalone() ? 0 : format;
}

void StatusBarBinding::setSustainEnabled (bool on)
{
    audioProcessor.noteTracker.sustainEnabled = on;
    statusBar.setSustain (on);
}

void StatusBarBinding::layOut (juce::Rectangle<int>& area)
{
    statusBar.setVisible (audioProcessor.settings.statusBarVisible);
    // Cuts the strip off the caller's rectangle, so what is laid out afterwards gets the rest. An
    // area 30 px high is taken whole.
    if (audioProcessor.settings.statusBarVisible)
        statusBar.setBounds (area.removeFromBottom (juce::jmin (area.getHeight(), statusBarHeight)));
}

//==============================================================================
void StatusBarBinding::followRecordingState()
{
    const auto recording = audioProcessor.takes.isAnyTakeRunning();
    if (recording == wasRecording)
        return;

    // The call below is made once, on the change from running to idle, and not on the idle ticks
    // that follow.
    wasRecording = recording;
    if (! recording)
        audioProcessor.applyRecordTracksIfIdle();
}

void StatusBarBinding::update()
{
    const auto recording = audioProcessor.takes.isAnyTakeRunning();
    // Has to come before setElapsedSeconds, which the bar drops while its control is not
    // recording.
    statusBar.setRecording (recording);
    statusBar.setRecordFormat (shownRecordFormat());

    if (recording)
    {
        const auto now = clock.millisecondCounter();
        // 0 stands for no take. The time counts from the first tick that sees the take: start 5000
        // and now 7999 give 2 s.
        if (recordingStart == 0)
            recordingStart = now;
        statusBar.setElapsedSeconds ((int) ((now - recordingStart) / 1000));
    }
    else
    {
        recordingStart = 0;
    }

    statusBar.setSustain (audioProcessor.noteTracker.sustainEnabled);
    if (const auto clipSeconds = (int) audioProcessor.takes.recorder->recClipSeconds; clipSeconds != lastClipSeconds)
    {
        lastClipSeconds = clipSeconds;
        statusBar.setClipSeconds (clipSeconds);
    }

    if (const auto noteEvents = audioProcessor.noteTracker.midiInActivity.load(); noteEvents != lastNoteEventCount)
    {
        lastNoteEventCount = noteEvents;
        // A further note refills the count, so steady playing keeps the lamp lit without blinking.
        activityTicks = activityTicksPerNote;
    }
    if (activityTicks > 0)
        --activityTicks;
    statusBar.setMidiActivity (activityTicks > 0);

    statusBar.setPlayerLoaded (audioProcessor.filePlayback.midiFilePlayer.fileLoaded);
    statusBar.updateSeekProgress();
    if (const auto notice = audioProcessor.externalSources.takeStatusNotice(); notice.isNotEmpty())
        statusBar.showNotice (notice, {});
}

void StatusBarBinding::followMetronomeTempo()
{
    const double tempo = audioProcessor.metronome.bpm;
    // The remembered tempo starts at -1, so the first call passes a positive tempo on.
    if (juce::approximatelyEqual (tempo, lastMetronomeTempo))
        return;
    lastMetronomeTempo = tempo;
    audioProcessor.filePlayback.syncPlayerTempoToMetronome();
}
