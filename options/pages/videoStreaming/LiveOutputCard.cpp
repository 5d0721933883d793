/*
 * Builds the live output card's controls and connects them to the mirrors, the state the options
 * panel shows, and to the editor's callbacks. A choice by the user writes its mirror first, then
 * refreshes the hint or the layout, and is reported last. In the other direction showMirrors
 * copies the mirrors into the controls without notifying, and layOut places the rows that
 * host.mirrors calls for at that moment.
 */
#include "options/pages/videoStreaming/LiveOutputCard.h"
#include "capture/video/LiveOutput.h"
#include "options/OptionsStyle.h"
#include "options/pages/shared/ComboItems.h"
#include "options/pages/shared/RowLabels.h"
#include "options/pages/videoStreaming/VideoHintTexts.h"

namespace
{
constexpr int liveLabelWidth = 60, liveBoxWidth = 260, noteExtra = 6;

constexpr std::array<ComboItem, 3> alphaModeItems { { { 1, "Straight" },
                                                      { 2, "Premultiplied (OBS plugin, TouchDesigner, Resolume)" },
                                                      { 3, "Both (two servers)" } } };

const char* const publishHint = "Sends this window live to other apps as a GPU texture with its alpha channel -- TouchDesigner, "
                                "Resolume, Notch and Unreal receive it natively, with no file in between.";
const char* const receiversText = "Sends this window live to other apps as a GPU texture, with its alpha channel and no file in between. "
                                  "TouchDesigner, Resolume, Notch and Unreal receive Spout natively. OBS does NOT ship a Spout source -- "
                                  "it needs the third-party Off-World-Live Spout2 plugin; without it, OBS's own Window Capture already "
                                  "keeps full alpha.";
const char* const creditText = "Spout by Lynn Jarvis \xc2\xb7 BSD licence, full text in THIRD-PARTY-NOTICES.txt";
} // namespace

LiveOutputCard::LiveOutputCard (OptionsPageHost pageHost, std::function<void()> onRowsMayChange)
    : host (pageHost), rowsMayChange (std::move (onRowsMayChange))
{
    auto& content = host.content();
    liveSwitch.onChange = [this] (bool on)
    {
        // The mirror has to change before the relayout, because layOut reads liveOutputOn to
        // decide whether the alpha, hint, status and receivers rows are placed.
        host.mirrors.liveOutputOn = on;
        host.relayout();
        callIfSet (host.callbacks().onLiveOutputToggle, on);
    };
    content.addChildComponent (liveSwitch);

    addRowLabel (content, alphaLabel);
    addComboItems (alphaModeBox, alphaModeItems);
    alphaModeBox.onChange = [this]
    {
        // Item ids are the mode plus one, since a juce::ComboBox keeps id 0 for "nothing
        // selected". Premultiplied has id 2 and gives mode 1; an empty selection gives -1, which
        // the clamp turns into mode 0.
        const auto mode = juce::jlimit (0, 2, alphaModeBox.getSelectedId() - 1);
        host.mirrors.liveOutputAlphaMode = mode;
        updateLiveOutputHint();
        // The new hint may wrap to another number of lines, so the page is asked to compare
        // heights after the text is set.
        rowsMayChange();
        callIfSet (host.callbacks().onLiveOutputAlphaModeChange, mode);
    };
    content.addChildComponent (alphaModeBox);

    for (auto* label : { &hintLabel, &statusLabel, &receiversLabel, &creditLabel })
        addHintLabel (content, *label, getInterfaceFont (11.0f, 400));
    receiversLabel.setText (receiversText, juce::dontSendNotification);
    // The credit contains a middle dot as the two UTF-8 bytes c2 b7; juce::String's plain char
    // constructor expects ASCII, hence fromUTF8.
    creditLabel.setText (juce::String::fromUTF8 (creditText), juce::dontSendNotification);
    updateLiveOutputHint();
}

void LiveOutputCard::layOut (OptionsPageLayout& layout)
{
    auto& cursor = layout.cursor;
    cursor.beginSection ("Live output");
    const auto rowWidth = cursor.getArea().getWidth() - 32;
    layout.addToggleRow (cursor.takeRow (OptionsPageLayout::toggleRowHeight (publishHint, rowWidth)), "Publish to " + getLiveOutputName(),
                         publishHint, liveSwitch);

    if (host.mirrors.liveOutputOn)
    {
        layout.placeLabelAndControl (cursor.takeRow (OptionsPageLayout::rowHeight), alphaLabel, liveLabelWidth, alphaModeBox, liveBoxWidth);
        layout.placeControl (hintLabel, cursor.takePlainRow (fittedLabelHeight (hintLabel, rowWidth, hintRowHeight)));
        layout.placeControl (statusLabel, cursor.takePlainRow (fittedLabelHeight (statusLabel, rowWidth, statusRowHeight)));
        layout.placeControl (receiversLabel, cursor.takePlainRow (fittedLabelHeight (receiversLabel, rowWidth, 0) + noteExtra));
    }
    layout.placeControl (creditLabel, cursor.takePlainRow (fittedLabelHeight (creditLabel, rowWidth, 0) + noteExtra));
    cursor.endSection();
}

void LiveOutputCard::showMirrors (const OptionsMirrors& mirrors)
{
    liveSwitch.setOn (mirrors.liveOutputOn, false);
    // Without dontSendNotification the box's onChange would run and report the editor's own value
    // back to it as a choice of the user.
    alphaModeBox.setSelectedId (mirrors.liveOutputAlphaMode + 1, juce::dontSendNotification);
    updateLiveOutputHint();
    statusLabel.setText (mirrors.liveOutputStatus, juce::dontSendNotification);
}

void LiveOutputCard::applyColours()
{
    colourLabels ({ &hintLabel, &statusLabel, &receiversLabel, &creditLabel }, optionsStyle::hintText());
}

void LiveOutputCard::updateLiveOutputHint()
{
    // With nothing selected the argument is -1, which liveOutputHint answers with the straight
    // alpha text.
    hintLabel.setText (liveOutputHint (alphaModeBox.getSelectedId() - 1), juce::dontSendNotification);
}

bool LiveOutputCard::hintsNeedRelayout()
{
    // Within this card just the hint and the status change their text after construction, so the
    // other labels need no check. The heights passed here must stay the ones layOut uses for the
    // same labels.
    return needsOtherHeight (hintLabel, hintRowHeight) || needsOtherHeight (statusLabel, statusRowHeight);
}
