/*
 * Runs the size limit and target length boxes, whose item ids are the megabytes and seconds
 * themselves. A choice goes to the mirror, then to the card through hintsChanged, then to the
 * editor. The two static functions decide which value counts as shown, and the card uses them for
 * its hint too, so that text and boxes agree.
 */
#include "options/pages/videoStreaming/VideoLimitRows.h"
#include "options/OptionsStyle.h"
#include "options/pages/shared/RowLabels.h"

namespace
{
constexpr int limitBoxWidth = 160;
constexpr int offId = 1, defaultTarget = 60;
} // namespace

VideoLimitRows::VideoLimitRows (OptionsPageHost pageHost, std::function<void()> onHintsChanged)
    : host (pageHost), hintsChanged (std::move (onHintsChanged))
{
    auto& content = host.content();
    addRowLabel (content, maxSizeLabel);
    addRowLabel (content, targetLabel);

    addComboItems (maxSizeBox, maxSizeItems);
    maxSizeBox.onChange = [this]
    {
        const auto id = maxSizeBox.getSelectedId();
        // Id 1 is the "Off" item and 0 means no selection; both are stored as 0, no limit. Other
        // ids are sizes, so id 25 stores 25 MB.
        host.mirrors.videoMaxSizeMB = id >= 2 ? id : 0;
        hintsChanged();
        callIfSet (host.callbacks().onVideoMaxSizeChange, host.mirrors.videoMaxSizeMB);
    };

    addComboItems (targetBox, targetItems);
    targetBox.onChange = [this]
    {
        const auto id = targetBox.getSelectedId();
        // Without a selection the stored length stays as it is and nothing is reported.
        if (id <= 0)
            return;
        host.mirrors.videoTargetSeconds = id;
        hintsChanged();
        callIfSet (host.callbacks().onVideoTargetLengthChange, id);
    };

    for (auto* box : { &maxSizeBox, &targetBox })
        content.addChildComponent (box);

    addHintLabel (content, hintLabel, getInterfaceFont (11.0f, 400));
}

void VideoLimitRows::layOut (OptionsPageLayout& layout)
{
    auto& cursor = layout.cursor;
    layout.placeLabelAndControl (cursor.takeRow (OptionsPageLayout::rowHeight), maxSizeLabel, OptionsPageLayout::rowLabelWidth, maxSizeBox, limitBoxWidth);
    layout.placeLabelAndControl (cursor.takeRow (OptionsPageLayout::rowHeight), targetLabel, OptionsPageLayout::rowLabelWidth, targetBox, limitBoxWidth);
    const auto rowWidth = cursor.getArea().getWidth() - 32;
    layout.placeControl (hintLabel, cursor.takePlainRow (fittedLabelHeight (hintLabel, rowWidth, hintRowHeight)));
}

void VideoLimitRows::showMirrors (const OptionsMirrors& mirrors)
{
    const auto maxSize = shownMaxSizeMB (mirrors);
    // A limit of 0 has to be turned into the id of the "Off" item, since id 0 would leave the box
    // blank.
    maxSizeBox.setSelectedId (maxSize > 0 ? maxSize : offId, juce::dontSendNotification);
    targetBox.setSelectedId (shownTargetSeconds (mirrors), juce::dontSendNotification);
}

void VideoLimitRows::showEnabling (bool lossless, int maxSizeMB)
{
    showRowEnabled (maxSizeBox, maxSizeLabel, ! lossless);
    // The length matters just as the divisor of a size limit, so it is of no use for a lossless
    // codec or without a limit.
    showRowEnabled (targetBox, targetLabel, ! lossless && maxSizeMB > 0);
}

void VideoLimitRows::showHint (const juce::String& text)
{
    hintLabel.setText (text, juce::dontSendNotification);
}

void VideoLimitRows::applyColours()
{
    colourLabels ({ &hintLabel }, optionsStyle::dimText());
}

int VideoLimitRows::shownMaxSizeMB (const OptionsMirrors& mirrors)
{
    const auto stored = mirrors.videoMaxSizeMB;
    // The comparison with offId is needed because 1 is itself an item id: a stored 1 would
    // otherwise pass as a limit of 1 MB. A stored 75 is no item and gives 0.
    return stored > offId && hasComboItem (maxSizeItems, stored) ? stored : 0;
}

int VideoLimitRows::shownTargetSeconds (const OptionsMirrors& mirrors)
{
    const auto stored = mirrors.videoTargetSeconds;
    // A stored 45 is no item, so 60 is shown and used for the estimate, while the mirror keeps 45.
    return stored > 0 && hasComboItem (targetItems, stored) ? stored : defaultTarget;
}
