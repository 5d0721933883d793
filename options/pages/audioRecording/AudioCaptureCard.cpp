/*
 * Runs the card that starts and stops audio recording and grabs the last seconds as a clip. Clicks
 * go out through the host's callbacks, and the state to show comes back through showMirrors, which
 * sets texts and switch from the mirrors. The controls are added hidden and get their places in
 * layOut. The colour of the clip's result line depends on two flags that showSavedClip sets, so
 * applyColours can be run again at any time, as after a change of theme, and picks the same role.
 */
#include "options/pages/audioRecording/AudioCaptureCard.h"
#include "options/OptionsStyle.h"
#include "options/pages/shared/RecordingTexts.h"
#include "options/pages/shared/RowLabels.h"

namespace
{
constexpr int recordWidth = 120, clipWidth = 170, captureButtonHeight = 30, statusGap = 12, statusHeight = 20;
constexpr int resultHeight = 20, summaryHeight = 18;

const char* const clipboardHint = "Paste into Finder or a chat app. DAWs still need a drag.";
const char* const clipIntroText = "Audio only \xc2\xb7 click to save \xc2\xb7 drag into a DAW";
} // namespace

AudioCaptureCard::AudioCaptureCard (OptionsPageHost pageHost)
    : host (pageHost)
{
    auto& content = host.content();
    recordButton.setStyle (0);
    // The host is asked for its callbacks at the click, not here. The click leaves the button's
    // text alone: it turns to Stop or Record when showMirrors is given the new state.
    recordButton.onClick = [this] { callIfSet (host.callbacks().onToggleAudioRecording); };
    content.addChildComponent (recordButton);

    clipButton.onGrab = [this] { return callIfSet (host.callbacks().onGrabClip); };
    // what the click saved is shown once the editor reports it, whole or not
    clipButton.onSaved = [this] (const juce::Array<juce::File>& files) { callIfSet (host.callbacks().onClipSaved, files); };
    content.addChildComponent (clipButton);

    addHintLabel (content, statusLabel, getInterfaceFont (12.0f, 400), juce::Justification::centredLeft);
    addHintLabel (content, clipResultLabel, getInterfaceFont (11.0f, 400), juce::Justification::centredLeft);
    addHintLabel (content, summaryLabel, getInterfaceFont (11.0f, 400), juce::Justification::centredLeft);
    // The literal holds UTF-8 bytes for the dot; juce::String's plain constructor expects ASCII,
    // hence fromUTF8.
    clipResultLabel.setText (juce::String::fromUTF8 (clipIntroText), juce::dontSendNotification);
    summaryLabel.setText (juce::String::fromUTF8 ("1 track (T1) \xc2\xb7 one file per take"), juce::dontSendNotification);

    clipboardSwitch.onChange = [this] (bool on)
    {
        // Written before the callback runs, so that whatever reads the host's mirrors from there
        // on finds the new setting.
        host.mirrors.copyToClipboard = on;
        callIfSet (host.callbacks().onCopyToClipboardToggle, on);
    };
    content.addChildComponent (clipboardSwitch);
}

void AudioCaptureCard::layOut (OptionsPageLayout& layout)
{
    auto& cursor = layout.cursor;
    cursor.beginSection ("Capture");

    const auto row = cursor.takeRow (OptionsPageLayout::rowHeight);
    const auto buttonY = row.getY() + (row.getHeight() - captureButtonHeight) / 2;
    const juce::Rectangle<int> record (row.getX(), buttonY, recordWidth, captureButtonHeight);
    const juce::Rectangle<int> clip (row.getRight() - clipWidth, buttonY, clipWidth, captureButtonHeight);
    layout.placeControl (recordButton, record);
    layout.placeControl (clipButton, clip);
    // The status gets what the two buttons leave: in a 500 px row, 500 - 120 - 170 - 12 = 198 px.
    // Where they leave nothing, the width stops at 0 instead of turning negative.
    layout.placeControl (statusLabel, { record.getRight() + statusGap, row.getY() + (row.getHeight() - statusHeight) / 2,
                                        juce::jmax (0, clip.getX() - record.getRight() - statusGap), statusHeight });

    // The result and the tracks read as part of the buttons' row: no dividers between them.
    layout.placeControl (clipResultLabel, cursor.takePlainRow (resultHeight));
    layout.placeControl (summaryLabel, cursor.takePlainRow (summaryHeight));

    // The 32 px are the 16 px that takeRow insets on both sides. The hint's height has to be
    // worked out for the width the row will really have, so this must change along with that
    // inset.
    const auto rowWidth = cursor.getArea().getWidth() - 32;
    layout.addToggleRow (cursor.takeRow (OptionsPageLayout::toggleRowHeight (clipboardHint, rowWidth)), "Copy to clipboard when finished",
                         clipboardHint, clipboardSwitch);
    cursor.endSection();
}

void AudioCaptureCard::showMirrors (const OptionsMirrors& mirrors)
{
    recordButton.setButtonText (mirrors.audioRecording ? "Stop" : "Record");
    statusLabel.setText (mirrors.audioRecording ? juce::String::fromUTF8 ("Recording\xe2\x80\xa6") : juce::String ("Idle"),
                         juce::dontSendNotification);
    showClipSeconds (mirrors.clipSeconds);
    showSavedClip (mirrors.savedClip);
    summaryLabel.setText (trackSummaryText (mirrors.recordTracks), juce::dontSendNotification);
    clipboardSwitch.setOn (mirrors.copyToClipboard, false);
}

void AudioCaptureCard::applyColours()
{
    colourLabels ({ &statusLabel }, optionsStyle::secondaryText());
    // The order matters: an incomplete clip also counts as shown, so it has to be tested first.
    // The dim colour is left for the introduction and for a clip without a saved-to text.
    colourLabels ({ &clipResultLabel }, clipIncomplete ? optionsStyle::accent()
                                        : clipShown    ? optionsStyle::secondaryText()
                                                       : optionsStyle::dimText());
    colourLabels ({ &summaryLabel }, optionsStyle::dimText());
}

void AudioCaptureCard::showClipSeconds (int seconds)
{
    clipButton.setText ("Grab last " + juce::String (seconds) + "s");
}

//==============================================================================
void AudioCaptureCard::showSavedClip (const std::optional<OptionsMirrors::SavedClip>& clip)
{
    // Until a recording is reported the label keeps its introduction.
    if (! clip.has_value())
        return;
    // A file in notWritten marks the recording as incomplete, even when another file was saved.
    // For example, with both files set, the text is told that part was saved and the line takes
    // the accent colour.
    clipIncomplete = clip->notWritten != juce::File();
    clipShown = clipIncomplete || savedToText (clip->file).has_value();
    clipResultLabel.setText (clipIncomplete ? incompleteRecordingText (shortenedPath (clip->notWritten), clip->clip, clip->file != juce::File())
                                            : clipResultText (clip->file, clip->extraStems),
                             juce::dontSendNotification);
    // The flags may have changed the line's colour role, so the colours are set again along with
    // the text.
    applyColours();
}
