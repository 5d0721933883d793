/*
 * Runs the video card: the record button and its status, the picture settings, and the alpha,
 * limit and folder parts it lays out between them and the closing note. The settings meet in
 * updateVideoHints, which works out from host.mirrors what the format box, the enabling and the
 * hints must show. It runs after a change by the user, through hintsChanged, and at each
 * showMirrors. The colours depend on two remembered flags, so applyColours can also be called
 * alone.
 */
#include "options/pages/videoStreaming/VideoTakeCard.h"
#include "options/OptionsStyle.h"
#include "options/pages/shared/RecordingTexts.h"
#include "options/pages/shared/RowLabels.h"

namespace
{
constexpr int recordWidth = 140, takeButtonHeight = 30, statusGap = 12, statusHeight = 20;
constexpr int takeNoteHeight = 20;

constexpr std::array<ComboItem, 3> resolutionItems { { { 1, "Window native" }, { 2, "1080p" }, { 3, "720p" } } };
constexpr std::array<ComboItem, 2> frameRateItems { { { 1, "60 fps" }, { 2, "30 fps" } } };
constexpr std::array<ComboItem, 2> formatItems { { { 1, ".mov (H.264)" }, { 2, ".mp4 (H.264)" } } };
constexpr const char* alphaFormatText = ".mov (alpha)";

const char* const takeNoteText = "Records this window \xc2\xb7 audio is your Sonolume mix";
} // namespace

VideoTakeCard::VideoTakeCard (OptionsPageHost pageHost, std::function<void()> onRowsMayChange)
    : alpha (pageHost, [this] { hintsChanged(); }),
      limits (pageHost, [this] { hintsChanged(); }),
      folder (pageHost.content(), [pageHost] { callIfSet (pageHost.callbacks().onChooseVideoFolder); },
              [pageHost] { callIfSet (pageHost.callbacks().onRevealVideoFolder); }),
      host (pageHost),
      rowsMayChange (std::move (onRowsMayChange))
{
    auto& content = host.content();
    recordButton.setStyle (0);
    recordButton.onClick = [this] { callIfSet (host.callbacks().onToggleVideoRecording); };
    content.addChildComponent (recordButton);

    addHintLabel (content, statusLabel, getInterfaceFont (12.0f, 400), juce::Justification::centredLeft);
    for (auto* label : { &resolutionLabel, &frameRateLabel, &formatLabel })
        addRowLabel (content, *label);

    addComboItems (resolutionBox, resolutionItems);
    resolutionBox.onChange = [this]
    {
        // Ids 1 to 3 become 0 to 2, the numbering that videoSizeHint expects. The mirror is
        // written first because hintsChanged reads it.
        host.mirrors.videoResolution = resolutionBox.getSelectedId() - 1;
        hintsChanged();
        callIfSet (host.callbacks().onVideoResolutionChange, host.mirrors.videoResolution);
    };
    addComboItems (frameRateBox, frameRateItems);
    frameRateBox.onChange = [this]
    {
        host.mirrors.videoFps = frameRateBox.getSelectedId() == 2 ? 30 : 60;
        hintsChanged();
        callIfSet (host.callbacks().onVideoFrameRateChange, host.mirrors.videoFps);
    };
    addComboItems (formatBox, formatItems);
    formatBox.onChange = [this]
    {
        // No call of hintsChanged here, since neither the hints nor the rows depend on the chosen
        // format.
        host.mirrors.videoFormat = formatBox.getSelectedId() - 1;
        callIfSet (host.callbacks().onVideoFormatChange, host.mirrors.videoFormat);
    };
    for (auto* box : { &resolutionBox, &frameRateBox, &formatBox })
        content.addChildComponent (box);

    addHintLabel (content, takeNoteLabel, getInterfaceFont (11.0f, 400));
    takeNoteLabel.setText (juce::String::fromUTF8 (takeNoteText), juce::dontSendNotification);
}

void VideoTakeCard::layOut (OptionsPageLayout& layout)
{
    auto& cursor = layout.cursor;
    cursor.beginSection ("Video");

    const auto row = cursor.takeRow (OptionsPageLayout::rowHeight);
    const juce::Rectangle<int> record (row.getX(), row.getY() + (row.getHeight() - takeButtonHeight) / 2, recordWidth, takeButtonHeight);
    layout.placeControl (recordButton, record);
    // The status takes what is left beside the button, centred on the same row. In a row 400 wide
    // it starts 152 from the left and is 248 wide; jmax keeps the width from going negative in a
    // very narrow row.
    layout.placeControl (statusLabel, { record.getRight() + statusGap, row.getY() + (row.getHeight() - statusHeight) / 2,
                                        juce::jmax (0, row.getRight() - record.getRight() - statusGap), statusHeight });

    layout.placeLabelAndControl (cursor.takeRow (OptionsPageLayout::rowHeight), resolutionLabel, OptionsPageLayout::rowLabelWidth, resolutionBox, 160);
    layout.placeLabelAndControl (cursor.takeRow (OptionsPageLayout::rowHeight), frameRateLabel, OptionsPageLayout::rowLabelWidth, frameRateBox, 120);
    layout.placeLabelAndControl (cursor.takeRow (OptionsPageLayout::rowHeight), formatLabel, OptionsPageLayout::rowLabelWidth, formatBox, 160);

    alpha.layOut (layout);
    limits.layOut (layout);
    folder.layOut (layout);

    const auto rowWidth = cursor.getArea().getWidth() - 32;
    layout.placeControl (takeNoteLabel, cursor.takePlainRow (fittedLabelHeight (takeNoteLabel, rowWidth, takeNoteHeight)));
    cursor.endSection();
}

void VideoTakeCard::showMirrors (const OptionsMirrors& mirrors)
{
    recordButton.setButtonText (mirrors.videoRecording ? "Stop video" : "Record video");
    statusLabel.setText (mirrors.videoStatusText, juce::dontSendNotification);
    // Must be set before applyColours at the end, which chooses the status colour by it; the same
    // goes for takeSaved, set in showTakeNote.
    statusHighlighted = mirrors.videoStatusHighlighted;

    resolutionBox.setSelectedId (mirrors.videoResolution + 1, juce::dontSendNotification);
    // A stored rate other than 30 shows as 60 fps, matching how the size estimate treats it.
    frameRateBox.setSelectedId (mirrors.videoFps == 30 ? 2 : 1, juce::dontSendNotification);
    alpha.showMirrors (mirrors);
    limits.showMirrors (mirrors);
    folder.setFolderText (mirrors.videoFolder);
    showTakeNote (mirrors.videoSavedFile);

    // Also selects the format item, which is why formatBox is not set above. It reads host.mirrors
    // and not the argument, so the two must agree by now.
    updateVideoHints();
    applyColours();
}

void VideoTakeCard::applyColours()
{
    colourLabels ({ &statusLabel }, statusHighlighted ? optionsStyle::accent() : optionsStyle::secondaryText());
    colourLabels ({ &takeNoteLabel }, takeSaved ? optionsStyle::secondaryText() : optionsStyle::dimText());
    alpha.applyColours();
    limits.applyColours();
    folder.applyColours();
}

void VideoTakeCard::updateVideoHints()
{
    const auto& mirrors = host.mirrors;
    const auto active = VideoAlphaRows::isActive (mirrors);
    const auto* codec = VideoAlphaRows::chosenCodec (mirrors);
    // Counts just while alpha is active and the selection is in the list. With a codec index
    // outside it, codec is null, the limits stay enabled and the alpha hint goes without a
    // description.
    const auto lossless = active && codec != nullptr && isLosslessCodec (*codec);

    // An alpha take is always a .mov; the user's own choice comes back when alpha goes off.
    formatBox.changeItemText (1, active ? alphaFormatText : formatItems[0].text);
    // Has to follow changeItemText, which alters the item but not the text the closed box
    // displays. With videoFormat 1 the box shows item 1 while alpha is active and item 2 again
    // afterwards. The silent selection keeps onChange from overwriting videoFormat with the forced
    // choice.
    formatBox.setSelectedId (active ? 1 : mirrors.videoFormat + 1, juce::dontSendNotification);
    showRowEnabled (formatBox, formatLabel, ! active);

    // The shown limit is used, not the stored one: a stored 75 is no item, so the box says "Off",
    // the target length is disabled and the hint speaks of no limit.
    const auto maxSize = VideoLimitRows::shownMaxSizeMB (mirrors);
    limits.showEnabling (lossless, maxSize);
    // While alpha is inactive its hint has no row, so the old text may stay.
    if (active)
        alpha.showHint (alphaHint (codec != nullptr ? codec->description : nullptr, mirrors.transparencySupported,
                                   mirrors.transparentBackground));

    // The values fill VideoSizeHintInputs by position. Several neighbours share a type, so a swap
    // would still compile; keep the order of the struct.
    limits.showHint (videoSizeHint ({ mirrors.videoResolution, mirrors.videoFps, maxSize, VideoLimitRows::shownTargetSeconds (mirrors),
                                      mirrors.recordTracks.size(), active, lossless }));
}

bool VideoTakeCard::hintsNeedRelayout()
{
    // Each height must be the one layOut used for that label, or the check would measure against a
    // different row.
    return needsOtherHeight (alpha.hintLabel, VideoAlphaRows::hintRowHeight) || needsOtherHeight (limits.hintLabel, VideoLimitRows::hintRowHeight)
           || needsOtherHeight (takeNoteLabel, takeNoteHeight);
}

//==============================================================================
void VideoTakeCard::hintsChanged()
{
    // The texts come first, because rowsMayChange leads to hintsNeedRelayout, which has to measure
    // the new ones.
    updateVideoHints();
    rowsMayChange();
}

void VideoTakeCard::showTakeNote (const juce::File& savedFile)
{
    const auto saved = savedToText (savedFile);
    // Without a text for a saved file the standing note returns, in the dimmer colour that
    // applyColours picks by this flag.
    takeSaved = saved.has_value();
    takeNoteLabel.setText (saved.value_or (juce::String::fromUTF8 (takeNoteText)), juce::dontSendNotification);
}
