/*
 * Keeps the alpha switch and the codec list in step with the mirrors. A change by the user is
 * stored in host.mirrors, then hintsChanged lets the card rewrite its hints and check its rows,
 * and the editor's callback comes last. The codec box works with positions in alphaCodecs, while
 * the callback receives the codec's own id.
 */
#include "options/pages/videoStreaming/VideoAlphaRows.h"
#include "options/OptionsStyle.h"
#include "options/pages/shared/RowLabels.h"

namespace
{
constexpr int alphaBoxWidth = 220;
const char* const alphaHintText = "Writes a real alpha channel so the take composites over other footage with no keying. "
                                  "Needs a transparent background.";

// Keeps one entry per codec, empty names included, so that an index here is also the position in
// alphaCodecs.
juce::StringArray codecNames (const std::vector<AlphaCodecInfo>& codecs)
{
    juce::StringArray names;
    for (const auto& codec : codecs)
        names.add (juce::String::fromUTF8 (codec.name));
    return names;
}
} // namespace

VideoAlphaRows::VideoAlphaRows (OptionsPageHost pageHost, std::function<void()> onHintsChanged)
    : host (pageHost), hintsChanged (std::move (onHintsChanged))
{
    auto& content = host.content();
    alphaSwitch.onChange = [this] (bool on)
    {
        // Stored before hintsChanged, because the hints and the page's row check both read alphaOn
        // from host.mirrors.
        host.mirrors.alphaOn = on;
        hintsChanged();
        callIfSet (host.callbacks().onVideoAlphaToggle, on);
    };
    content.addChildComponent (alphaSwitch);

    addRowLabel (content, codecLabel);
    codecBox.onChange = [this]
    {
        const auto position = codecBox.getSelectedId() - 1;
        const auto& codecs = host.mirrors.alphaCodecs;
        // An empty selection has id 0 and so position -1; leaving here keeps the stored codec and
        // reports nothing.
        if (! juce::isPositiveAndBelow (position, (int) codecs.size()))
            return;
        host.mirrors.alphaCodecIndex = position;
        hintsChanged();
        callIfSet (host.callbacks().onAlphaCodecChange, codecs[(size_t) position].id);
    };
    content.addChildComponent (codecBox);

    addHintLabel (content, hintLabel, getInterfaceFont (11.0f, 400));
}

void VideoAlphaRows::layOut (OptionsPageLayout& layout)
{
    const auto& mirrors = host.mirrors;
    if (! mirrors.alphaAvailable)
        return;

    auto& cursor = layout.cursor;
    const auto rowWidth = cursor.getArea().getWidth() - 32;
    layout.addToggleRow (cursor.takeRow (OptionsPageLayout::toggleRowHeight (alphaHintText, rowWidth)), "Transparent video (alpha)",
                         alphaHintText, alphaSwitch);
    if (! mirrors.alphaOn)
        return;

    layout.placeLabelAndControl (cursor.takeRow (OptionsPageLayout::rowHeight), codecLabel, OptionsPageLayout::rowLabelWidth, codecBox, alphaBoxWidth);
    layout.placeControl (hintLabel, cursor.takePlainRow (fittedLabelHeight (hintLabel, rowWidth, hintRowHeight)));
}

void VideoAlphaRows::showMirrors (const OptionsMirrors& mirrors)
{
    const auto names = codecNames (mirrors.alphaCodecs);
    // The list is rebuilt just when the names differ, as clear also drops the selection. That is
    // why setSelectedId has to follow the refill.
    if (names != listedNames)
    {
        listedNames = names;
        codecBox.clear (juce::dontSendNotification);
        // A codec without a name is skipped but still uses up its number: with the second of three
        // unnamed, the ids are 1 and 3, and id 3 still leads to position 2.
        for (int i = 0; i < names.size(); ++i)
            if (names[i].isNotEmpty())
                codecBox.addItem (names[i], i + 1);
    }
    codecBox.setSelectedId (mirrors.alphaCodecIndex + 1, juce::dontSendNotification);
    alphaSwitch.setOn (mirrors.alphaOn, false);
}

void VideoAlphaRows::showHint (const AlphaHint& hint)
{
    // Remembered so that a later applyColours, called without a new hint, picks the same colour
    // again.
    warning = hint.warning;
    hintLabel.setText (hint.text, juce::dontSendNotification);
    applyColours();
}

void VideoAlphaRows::applyColours()
{
    colourLabels ({ &hintLabel }, warning ? optionsStyle::accent() : optionsStyle::hintText());
}

bool VideoAlphaRows::isActive (const OptionsMirrors& mirrors)
{
    // alphaOn can still be set while no codecs are offered, so both are tested.
    return mirrors.alphaOn && mirrors.alphaAvailable;
}

const AlphaCodecInfo* VideoAlphaRows::chosenCodec (const OptionsMirrors& mirrors)
{
    // The result points into the mirrors' own vector, so it must not be kept beyond a change of
    // alphaCodecs.
    const auto position = mirrors.alphaCodecIndex;
    return juce::isPositiveAndBelow (position, (int) mirrors.alphaCodecs.size()) ? &mirrors.alphaCodecs[(size_t) position] : nullptr;
}
