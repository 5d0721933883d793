#pragma once
#include "capture/takes/AudioRecorder.h"
#include "editor/EditorClock.h"

#include <juce_gui_basics/juce_gui_basics.h>

class AudioPluginAudioProcessor;
class RecordOverlay;
class StandaloneWindowController;
class StatusBar;

// The editor's recording actions: starting and stopping a take of the chosen record format (WAV,
// video or MIDI), announcing saved recordings in the status bar, a toast and the clipboard (and
// WAV takes and clips that could not be written whole, which go nowhere else; a WAV take or clip
// once the recorder has closed and synced it), the status bar's record, format and clip
// callbacks, and the overlay's badge when a take starts or stops in focus mode. Message thread
// only.
class RecordingBinding
{
public:
    /** Connects the status bar's record control, format menu and Grab button. */
    RecordingBinding (AudioPluginAudioProcessor& processor, const EditorClock& clock, StatusBar& statusBar,
                      RecordOverlay& overlay, StandaloneWindowController& window);

    /** What a saved recording is, for the toast's word. */
    enum Kind { audioKind = 0, videoKind = 1, midiKind = 2 };

    /** Starts or stops a take of the record format; video only in the standalone program. */
    void toggleRecording();
    /** The status bar names the first existing file (+ the count of the others, then the remark);
        with the setting on, the files go to the clipboard. Nothing existing: nothing at all. */
    void showSavedRecording (const juce::Array<juce::File>& files, int kind, const juce::String& remark = {});
    void showSavedFile (const juce::File& file, int kind);
    /** A WAV take or clip: saved as above, the notice naming the audio a slow disk dropped; or,
        when a stem could not be written whole, said to be incomplete (or, for a clip that wrote
        nothing, not saved) in the notice and a toast, and neither copied nor labelled saved. */
    void showAudioResult (const AudioRecorder::SaveResult& result);
    /** Saves a clip of the last seconds, as the bar's and the options window's Grab buttons ask
        for it (clicked or dragged): the files written, which other programs can read at once. */
    juce::Array<juce::File> grabClip();
    /** The clip just grabbed was clicked, not dragged: it is announced once it is closed. A
        dragged one is announced only when a stem of it did not reach the disk. */
    void clipClicked();

    //==============================================================================
    // Heartbeat steps.
    /** The overlay's badge on each start or end of a take, in focus mode only. */
    void followRecordingBadge (bool focusMode);
    /** Tells each WAV take and clip that waits to be closed, then announces each take and
        clicked clip that the recorder has closed since, and each one that did not reach the disk
        whole. */
    void announceClosedAudio();

    //==============================================================================
    /** Whether a WAV take runs, after each start or stop of one from here. */
    std::function<void (bool running)> onAudioRecordingChanged;
    /** The first saved file, the count of the others and the kind, once the status bar names them. */
    std::function<void (const juce::File& first, int others, int kind)> onRecordingShown;
    /** A WAV take or clip announced as incomplete, or as a clip not saved: the stem cut short,
        the first file saved (none when nothing was) and the count of the others. */
    std::function<void (const juce::File& notWritten, bool clip, const juce::File& firstSaved, int others)> onIncompleteShown;

    /** Puts the files on the system clipboard; false when it could not. Tests replace it. */
    std::function<bool (const juce::StringArray& paths)> copyFilesToClipboard;

    /** Above this a toggle is logged as having blocked the message thread. */
    static constexpr double slowToggleMs = 50.0;

private:
    void toggleVideoTake();
    void toggleMidiTake();
    void toggleAudioTake();
    void chooseRecordFormat (int format);
    void announceIncomplete (const AudioRecorder::SaveResult& result);

    AudioPluginAudioProcessor& audioProcessor;
    const EditorClock& clock;
    StatusBar& statusBar;
    RecordOverlay& overlay;
    StandaloneWindowController& window;
    bool badgeShowsRecording = false;
    /** The recorder's number of the clip grabbed last, and of the clicked ones not yet closed. */
    int lastGrabbedClip = 0;
    juce::Array<int> clickedClips;

    JUCE_DECLARE_NON_COPYABLE (RecordingBinding)
};
