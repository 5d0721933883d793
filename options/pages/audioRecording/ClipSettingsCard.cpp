/*
 * Ties two combo boxes and a folder row to the host's clip settings. The item ids are positions in
 * clipLengths and bitDepths plus one, and both directions rely on that: a user's choice is turned
 * from id to value, stored in the mirror and reported, while showMirrors turns a value back into
 * an id. It selects without notification, so showing a setting does not report it as a new choice.
 */
#include "options/pages/audioRecording/ClipSettingsCard.h"
#include "options/pages/shared/RowLabels.h"

namespace
{
constexpr int clipBoxWidth = 160;

// The order must match clipLengths, as the id minus one is the index there: id 3 reads "30 s" and
// stands for clipLengths[2], which is 30.
constexpr std::array<ComboItem, 4> clipLengthItems { { { 1, "10 s" }, { 2, "15 s" }, { 3, "30 s" }, { 4, "60 s" } } };
constexpr std::array<ComboItem, 3> formatItems { { { 1, "16-bit" }, { 2, "24-bit" }, { 3, "32-bit float" } } };

/** The item of the shortest length that holds the seconds; the longest for more. */
int clipLengthId (int seconds)
{
    // The loop leaves out the last length, which serves as the fallback: 12 seconds select id 2
    // (15 s), 60 and 90 both select id 4 (60 s).
    for (size_t i = 0; i + 1 < ClipSettingsCard::clipLengths.size(); ++i)
        if (seconds <= ClipSettingsCard::clipLengths[i])
            return (int) i + 1;
    return (int) ClipSettingsCard::clipLengths.size();
}

/** 16 and 24 bits have their items; any other depth is written as 32-bit float. */
int bitDepthId (int bits)
{
    return bits == 16 ? 1 : bits == 24 ? 2 : 3;
}
} // namespace

// The folder's lambdas copy the pageHost parameter because folder is declared, and so initialised,
// before the host member.
ClipSettingsCard::ClipSettingsCard (OptionsPageHost pageHost, std::function<void (int)> onClipLengthChosen)
    : folder (pageHost.content(), [pageHost] { callIfSet (pageHost.callbacks().onChooseAudioFolder); },
              [pageHost] { callIfSet (pageHost.callbacks().onRevealAudioFolder); }),
      host (pageHost),
      clipLengthChosen (std::move (onClipLengthChosen))
{
    auto& content = host.content();
    addRowLabel (content, clipLengthLabel);
    addRowLabel (content, formatLabel);

    addComboItems (clipLengthBox, clipLengthItems);
    clipLengthBox.onChange = [this]
    {
        const auto position = clipLengthBox.getSelectedId() - 1;
        // With nothing selected the id is 0 and the position -1, which is refused here before it
        // can index the array.
        if (! juce::isPositiveAndBelow (position, (int) clipLengths.size()))
            return;
        const auto seconds = clipLengths[(size_t) position];
        // The mirror comes first, then the host's callback, and the owner's clipLengthChosen last,
        // so the owner hears of a length already stored and reported.
        host.mirrors.clipSeconds = seconds;
        callIfSet (host.callbacks().onClipLengthChange, seconds);
        clipLengthChosen (seconds);
    };

    addComboItems (formatBox, formatItems);
    formatBox.onChange = [this]
    {
        const auto position = formatBox.getSelectedId() - 1;
        if (! juce::isPositiveAndBelow (position, (int) bitDepths.size()))
            return;
        host.mirrors.bitDepth = bitDepths[(size_t) position];
        callIfSet (host.callbacks().onBitDepthChange, host.mirrors.bitDepth);
    };

    for (auto* box : { &clipLengthBox, &formatBox })
        content.addChildComponent (box);
}

void ClipSettingsCard::layOut (OptionsPageLayout& layout)
{
    auto& cursor = layout.cursor;
    cursor.beginSection ("Clip settings");
    layout.placeLabelAndControl (cursor.takeRow (OptionsPageLayout::rowHeight), clipLengthLabel, OptionsPageLayout::rowLabelWidth, clipLengthBox, clipBoxWidth);
    layout.placeLabelAndControl (cursor.takeRow (OptionsPageLayout::rowHeight), formatLabel, OptionsPageLayout::rowLabelWidth, formatBox, clipBoxWidth);
    folder.layOut (layout);
    cursor.endSection();
}

void ClipSettingsCard::showMirrors (const OptionsMirrors& mirrors)
{
    // A stored length that is not in the list only shows as the nearest longer item; the mirror
    // keeps its own value until the user chooses.
    clipLengthBox.setSelectedId (clipLengthId (mirrors.clipSeconds), juce::dontSendNotification);
    formatBox.setSelectedId (bitDepthId (mirrors.bitDepth), juce::dontSendNotification);
    folder.setFolderText (mirrors.audioFolder);
}

void ClipSettingsCard::applyColours()
{
    folder.applyColours();
}
