/*
 * Starts and stops takes and announces what became of them. The status bar's callbacks, connected
 * in the constructor, lead to toggleRecording, which picks the kind of take from the stored
 * format. A MIDI take is written and announced as it stops, but audio is announced later, when
 * announceClosedAudio takes the recorder's results on a heartbeat. A clip is matched to its result
 * by number: grabClip notes it, clipClicked marks it and announceClosedAudio looks it up. Results
 * without a failed stem end in showSavedRecording.
 */
#include "editor/recording/RecordingBinding.h"
#include "editor/bars/RecordOverlay.h"
#include "editor/bars/StatusBar.h"
#include "editor/clipboard/X11Clipboard.h"
#include "editor/window/StandaloneWindowController.h"
#include "engine/support/Log.h"
#include "options/pages/shared/RecordingTexts.h"
#include "processor/Processor.h"

namespace
{
// Indexed by Kind, so the order must stay audio, video, MIDI. A kind outside the table, such as 3,
// gets the word for audio from kindWord.
constexpr const char* kindWords[] = { "Audio", "Video", "MIDI" };

juce::String kindWord (int kind)
{
    return kindWords[juce::isPositiveAndBelow (kind, (int) std::size (kindWords)) ? kind : 0];
}

/** The full paths of the entries that exist as files, in order. */
juce::StringArray existingPaths (const juce::Array<juce::File>& files)
{
    juce::StringArray existing;
    for (const auto& file : files)
        if (file != juce::File() && file.existsAsFile())
            existing.add (file.getFullPathName());
    return existing;
}
} // namespace

RecordingBinding::RecordingBinding (AudioPluginAudioProcessor& processor, const EditorClock& clockToRead,
                                    StatusBar& bar, RecordOverlay& recordOverlay, StandaloneWindowController& windowController)
    : audioProcessor (processor), clock (clockToRead), statusBar (bar), overlay (recordOverlay), window (windowController)
{
    copyFilesToClipboard = [] (const juce::StringArray& paths) { return copyFilesToX11Clipboard (paths); };

    statusBar.onRecordClicked = [this] { toggleRecording(); };
    statusBar.onRecordFormatChanged = [this] (int format) { chooseRecordFormat (format); };
    statusBar.onGrabClip = [this] { return grabClip(); };
    // The files passed along are not needed: the clip is known by the number grabClip noted, so a
    // grab has to come before its click.
    statusBar.onClipSaved = [this] (juce::Array<juce::File>) { clipClicked(); };
}

//==============================================================================
void RecordingBinding::toggleRecording()
{
    JUCE_ASSERT_MESSAGE_THREAD
    const auto started = clock.highResolutionMs();
    const auto format = audioProcessor.settings.recordFormat;

    // In a plug-in the video format fails this test, is not MIDI either, and so records audio, the
    // format that chooseRecordFormat shows there.
    if (format == videoKind && audioProcessor.isStandalone())
        toggleVideoTake();
    else if (format == midiKind)
        toggleMidiTake();
    else
        toggleAudioTake();

    // Asked of the takes rather than assumed, since a start may be refused.
    statusBar.setRecording (audioProcessor.takes.isAnyTakeRunning());

    // Stopping a MIDI take writes its file on this thread.
    if (const auto elapsed = clock.highResolutionMs() - started; elapsed > slowToggleMs)
        logLine ("toggleRecording BLOCKED the message thread for " + juce::String (elapsed, 1)
                 + " ms (format " + juce::String (format) + ")");
}

void RecordingBinding::toggleVideoTake()
{
    // The finished video is announced by the heartbeat once the recorder reports its end.
    if (audioProcessor.takes.videoRingActive)
        audioProcessor.takes.stopVideoTake();
    else
        window.startVideoTake();
}

void RecordingBinding::toggleMidiTake()
{
    auto& takes = audioProcessor.takes;
    if (! takes.midiTakeRecorder.isRecording())
    {
        takes.startMidiTake();
        return;
    }

    const auto result = takes.stopMidiTake();
    if (result.notWritten != juce::File())
    {
        // A lost performance must not pass silently.
        logLine ("MIDI take: could not write " + result.notWritten.getFullPathName());
        overlay.showToast ("MIDI take not saved: could not write \"" + result.notWritten.getFileName() + "\"",
                           RecordOverlay::noticeMs);
        return;
    }
    // Should saved name no existing file, showSavedRecording shows nothing.
    showSavedFile (result.saved, midiKind);
}

void RecordingBinding::toggleAudioTake()
{
    auto& takes = audioProcessor.takes;
    if (! takes.recorder->takeRunning)
    {
        // A refused take leaves every control idle and shows nothing.
        takes.startAudioTake();
        if (onAudioRecordingChanged)
            onAudioRecordingChanged (takes.recorder->takeRunning);
        return;
    }

    // announced once the recorder has closed it
    takes.stopAudioTake();
    if (onAudioRecordingChanged)
        onAudioRecordingChanged (takes.recorder->takeRunning);
}

juce::Array<juce::File> RecordingBinding::grabClip()
{
    auto files = audioProcessor.takes.grabAudioClip();
    // Read straight after the grab on the same thread, before another recording is started from
    // here.
    lastGrabbedClip = audioProcessor.takes.recorder->getLastNumber();
    return files;
}

void RecordingBinding::clipClicked()
{
    // A second click on the same clip adds nothing, so one removal in announceClosedAudio clears
    // it.
    clickedClips.addIfNotAlreadyThere (lastGrabbedClip);
}

void RecordingBinding::announceClosedAudio()
{
    JUCE_ASSERT_MESSAGE_THREAD
    auto& recorder = *audioProcessor.takes.recorder;
    // a disk that does not answer may hold it for good: the user hears of it now
    for (AudioRecorder::CloseWait wait; recorder.takeNextWait (wait);)
        overlay.showToast (kindWord (audioKind) + (wait.clip ? " clip" : " take") + " waits to be closed: " + wait.reason,
                           RecordOverlay::noticeMs);

    AudioRecorder::SaveResult result;
    while (recorder.takeNextResult (result))
    {
        // recordings close each on its own: a later one may be handed out first
        const auto clicked = clickedClips.contains (result.number);
        // Looked up first, then removed whatever the outcome, so the list holds only clicked clips
        // not yet closed. With clips 4 and 5 clicked and 5 closed first, 5 is announced and
        // removed and 4 stays.
        clickedClips.removeFirstMatchingValue (result.number);
        // a drag went where the user took it: only a stem that failed is told
        if (! result.clip || clicked || result.notWritten != juce::File())
            showAudioResult (result);
    }
}

void RecordingBinding::chooseRecordFormat (int format)
{
    // The bar shows the choice before it calls; an ignored one is put back on the next tick.
    if (audioProcessor.takes.isAnyTakeRunning())
        return;

    audioProcessor.settings.recordFormat = juce::jlimit (0, 2, format);
    audioProcessor.saveGlobalPrefs();
    const auto shown = audioProcessor.settings.recordFormat;
    // The setting keeps video even in a plug-in, while the bar shows audio there, which is what a
    // take would record.
    statusBar.setRecordFormat (shown == videoKind && ! audioProcessor.isStandalone() ? audioKind : shown);
}

//==============================================================================
void RecordingBinding::showAudioResult (const AudioRecorder::SaveResult& result)
{
    JUCE_ASSERT_MESSAGE_THREAD
    if (result.notWritten != juce::File())
    {
        announceIncomplete (result);
        return;
    }

    // 12.34 s held of a 20 s take reads "12.3 s of 20.0 s"; the text serves both the remark and
    // the toast.
    const auto held = juce::String (result.heldSeconds, 1) + " s of " + juce::String (result.ranSeconds, 1) + " s";
    juce::String remark;
    if (result.droppedMs > 0)
        remark << ", with gaps: " << result.droppedMs << " ms dropped";
    if (result.soundStopped())
        remark << ", the sound stopped: " << held;
    showSavedRecording (result.files, audioKind, remark);

    // told last, so that no other toast hides it
    if (result.soundStopped())
        overlay.showToast (kindWord (audioKind) + " take: the sound stopped while it ran -- it holds " + held,
                           RecordOverlay::noticeMs);
}

void RecordingBinding::announceIncomplete (const AudioRecorder::SaveResult& result)
{
    // A take keeps what it wrote of the stem; a clip's other stems may have been saved.
    const auto saved = existingPaths (result.files);
    const auto notice = incompleteRecordingText (result.notWritten.getFullPathName(), result.clip, ! saved.isEmpty());
    // The notice of a take points to the stem that was cut short, that of a clip to its first
    // saved file. A clip that saved nothing puts no notice in the bar.
    if (! result.clip)
        statusBar.showNotice (notice, result.notWritten);
    else if (! saved.isEmpty())
        statusBar.showNotice (notice, juce::File (saved[0]));
    // With nothing saved the count would be -1 and is raised to 0; StringArray gives an empty
    // string for an index past its end, so saved[0] can be read even then.
    if (onIncompleteShown)
        onIncompleteShown (result.notWritten, result.clip, juce::File (saved[0]), juce::jmax (0, saved.size() - 1));

    // Only a clip can be "not saved"; a take with a failed stem is called incomplete, even if no
    // file exists.
    const auto nothingSaved = result.clip && saved.isEmpty();
    overlay.showToast (kindWord (audioKind) + (result.clip ? " clip" : " take") + (nothingSaved ? " not saved" : " incomplete")
                           + ": could not write \"" + result.notWritten.getFileName() + "\" (" + result.reason + ")",
                       RecordOverlay::noticeMs);
}

void RecordingBinding::showSavedRecording (const juce::Array<juce::File>& files, int kind, const juce::String& remark)
{
    JUCE_ASSERT_MESSAGE_THREAD
    const auto existing = existingPaths (files);
    if (existing.isEmpty())
        return;

    const auto count = existing.size();
    // The count of others leaves out the file named: three stems give 2 here but "(3 stems)" in
    // the toast. Entries not found on disk were dropped and do not count.
    statusBar.showSavedFile (juce::File (existing[0]), count - 1, remark);
    if (onRecordingShown)
        onRecordingShown (juce::File (existing[0]), count - 1, kind);

    if (! audioProcessor.settings.copyRecordingToClipboard)
        return;

    // A missing or failing clipboard is only logged; the bar has already named the file.
    if (copyFilesToClipboard && copyFilesToClipboard (existing))
        overlay.showToast (kindWord (kind) + " copied to clipboard"
                               + (count > 1 ? " (" + juce::String (count) + " stems)" : juce::String()),
                           RecordOverlay::noticeMs);
    else
        logLine ("Clipboard: failed to copy " + existing[0]);
}

void RecordingBinding::showSavedFile (const juce::File& file, int kind)
{
    showSavedRecording (juce::Array<juce::File> { file }, kind);
}

//==============================================================================
void RecordingBinding::followRecordingBadge (bool focusMode)
{
    const auto recording = audioProcessor.takes.isAnyTakeRunning();
    if (recording == badgeShowsRecording)
        return;

    // Noted outside focus mode too. A take already running when focus mode begins is therefore no
    // change, and this step shows no badge for it.
    badgeShowsRecording = recording;
    if (focusMode)
        overlay.showRecordingBadge (recording);
}
