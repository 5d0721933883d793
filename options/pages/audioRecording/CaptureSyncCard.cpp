/*
 * Keeps one offset in milliseconds in step between a slider, an editable label and the host. The
 * slider holds the value: dragging it, stepping it or typing a different offset all end in its
 * change handler, which updates the label, the host's mirror and then the callback. Values that
 * come the other way, through showMirrors, are set without notification and so are not reported
 * back. Typed text passes through typedOffset first, so the slider is handed whole numbers within
 * its range.
 */
#include "options/pages/audioRecording/CaptureSyncCard.h"
#include "options/OptionsStyle.h"
#include "options/pages/shared/RowLabels.h"

namespace
{
constexpr int syncValueWidth = 64, valueHeight = 22, sliderHeight = 20, sliderGap = 10;

const char* const hintText = "Delays the played synth to line up with mic / desktop capture in the recording. "
                             "Leave near the estimate, or nudge until it lines up.";

juce::String milliseconds (int ms)
{
    return juce::String (ms) + " ms";
}
} // namespace

CaptureSyncCard::CaptureSyncCard (OptionsPageHost pageHost)
    : host (pageHost)
{
    auto& content = host.content();
    addRowLabel (content, syncLabel);

    // The step of 1 keeps the slider on whole milliseconds, so the casts of its value to int drop
    // nothing.
    slider.setRange (lowest, highest, 1.0);
    slider.onValueChange = [this]
    {
        const auto ms = (int) slider.getValue();
        valueLabel.setText (milliseconds (ms), juce::dontSendNotification);
        // The mirror is written before the callback runs, so code called from there that reads it
        // finds the new offset.
        host.mirrors.captureSyncMs = ms;
        callIfSet (host.callbacks().onCaptureSyncChange, ms);
    };
    content.addChildComponent (slider);

    valueLabel.setFont (getNoteFont (12.0f, 400));
    valueLabel.setJustificationType (juce::Justification::centredRight);
    // Editing starts on a double-click, not a single one; the last false makes a loss of focus
    // keep the typed text instead of discarding it.
    valueLabel.setEditable (false, true, false);
    // No stop of Tab: the arrow keys move the slider to any offset, a millisecond a step.
    valueLabel.setWantsKeyboardFocus (false);
    valueLabel.setTooltip ("Double-click to type an exact offset in ms.");
    valueLabel.setText (milliseconds (0), juce::dontSendNotification);
    valueLabel.onTextChange = [this] { offsetTyped(); };
    content.addChildComponent (valueLabel);

    addHintLabel (content, hintLabel, getInterfaceFont (12.5f, 400));
    hintLabel.setText (hintText, juce::dontSendNotification);
}

void CaptureSyncCard::layOut (OptionsPageLayout& layout)
{
    auto& cursor = layout.cursor;
    cursor.beginSection ("Sync");
    const auto row = cursor.takeRow (OptionsPageLayout::rowHeight);
    const auto value = juce::Rectangle<int> (row.getRight() - syncValueWidth, row.getY() + (row.getHeight() - valueHeight) / 2, syncValueWidth, valueHeight);
    const auto labelBounds = juce::Rectangle<int> (row.getX(), row.getY() + (row.getHeight() - OptionsPageLayout::rowLabelHeight) / 2, OptionsPageLayout::rowLabelWidth, OptionsPageLayout::rowLabelHeight);
    layout.placeControl (syncLabel, labelBounds);
    layout.placeControl (valueLabel, value);
    // The slider takes the width between label and value, less the gap; a row too narrow for that
    // gives it 0, not a negative width.
    layout.placeControl (slider, { labelBounds.getRight(), row.getY() + (row.getHeight() - sliderHeight) / 2,
                                   juce::jmax (0, value.getX() - sliderGap - labelBounds.getRight()), sliderHeight });

    const auto rowWidth = cursor.getArea().getWidth() - 32;
    layout.placeControl (hintLabel, cursor.takePlainRow (fittedLabelHeight (hintLabel, rowWidth, hintRowHeight)));
    cursor.endSection();
}

void CaptureSyncCard::showMirrors (const OptionsMirrors& mirrors)
{
    slider.setValue (mirrors.captureSyncMs, juce::dontSendNotification);
    // Setting a Label's text closes its open editor, so a refresh that arrives while the user
    // types must leave the label alone.
    if (! valueLabel.isBeingEdited())
        valueLabel.setText (milliseconds (mirrors.captureSyncMs), juce::dontSendNotification);
}

void CaptureSyncCard::applyColours()
{
    colourLabels ({ &valueLabel }, optionsStyle::groupHeadingText());
    valueLabel.setColour (juce::Label::backgroundWhenEditingColourId, optionsStyle::recessedSurface());
    valueLabel.setColour (juce::Label::textWhenEditingColourId, optionsStyle::primaryText());
    valueLabel.setColour (juce::Label::outlineWhenEditingColourId, optionsStyle::accent());
    colourLabels ({ &hintLabel }, optionsStyle::dimText());
}

int CaptureSyncCard::typedOffset (const juce::String& text, int current)
{
    const auto typed = text.trim().replace ("ms", "").trim();
    if (typed.isEmpty() || ! typed.containsOnly ("-+0123456789"))
        return current;

    auto characters = typed.getCharPointer();
    const auto negative = *characters == '-';
    if (*characters == '-' || *characters == '+')
        ++characters;

    // Stops at the first character that cannot continue the number; far beyond the range is enough.
    juce::int64 magnitude = 0;
    // Reading ends once the magnitude passes 201, so a long entry cannot overflow: 99999 is read
    // as far as 999 and clamped to 200, and -99999 becomes -100.
    for (; juce::CharacterFunctions::isDigit (*characters) && magnitude <= highest + 1; ++characters)
        magnitude = magnitude * 10 + (*characters - '0');

    return (int) juce::jlimit<juce::int64> (lowest, highest, negative ? -magnitude : magnitude);
}

//==============================================================================
void CaptureSyncCard::offsetTyped()
{
    const auto current = (int) slider.getValue();
    const auto ms = typedOffset (valueLabel.getText(), current);
    // Needed even when the offset stays the same, as the slider's handler does not run then and
    // the raw text would remain: "abc" turns back into the current value, and 250 typed at 200
    // shows "200 ms" again.
    valueLabel.setText (milliseconds (ms), juce::dontSendNotification);
    if (ms != current)
        slider.setValue (ms, juce::sendNotificationSync);
}
