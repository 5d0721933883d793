/*
 * Draws one control with two press areas and sends mouse releases and keyboard presses to the same
 * two callbacks. The recording flag picks the label, the tag and the colours. It doesn't change on
 * a click: the owner has to call setRecording() once a take has started or stopped.
 */
#include "editor/bars/RecordControl.h"
#include "canvas/kit/look/Fonts.h"
#include "canvas/kit/text/TextMeasure.h"
#include "canvas/kit/look/Theme.h"

namespace
{
constexpr const char* formatTags[] = { "AUDIO", "VIDEO", "MIDI" };

juce::Font labelFont() { return getInterfaceFont (14.5f, 500); }
juce::Font tagFont() { return getNoteFont (10.5f, 500); }
} // namespace

RecordControl::RecordControl()
{
    // The callbacks are looked up at the press, so the owner may set or replace them after
    // construction.
    recordStop.onPress = [this] { call (onClick); };
    formatStop.onPress = [this] { call (onFormatClick); };
    addChildComponent (recordStop);
    addChildComponent (formatStop);
}

void RecordControl::call (const std::function<void()>& callback)
{
    if (callback)
        callback();
}

void RecordControl::setRecording (bool isRecording)
{
    if (recording == isRecording)
        return;
    recording = isRecording;
    repaint();
}

void RecordControl::setFormat (int newFormat)
{
    // The clamp also keeps the index into formatTags valid in getTagText().
    newFormat = juce::jlimit (0, 2, newFormat);
    if (format == newFormat)
        return;
    format = newFormat;
    repaint();
}

void RecordControl::setElapsedSeconds (int seconds)
{
    // Call setRecording (true) before sending seconds, since those that come earlier are dropped.
    if (! recording || elapsedSeconds == seconds)
        return;
    elapsedSeconds = seconds;
    repaint();
}

juce::String RecordControl::getTagText() const
{
    // 75 seconds give "01:15". Minutes don't roll over into hours, so 3600 seconds give "60:00".
    if (recording)
        return juce::String::formatted ("%02d:%02d", elapsedSeconds / 60, elapsedSeconds % 60);
    return formatTags[format];
}

juce::String RecordControl::getLabelText() const
{
    return recording ? "Stop" : "Record";
}

int RecordControl::getIdealWidth() const
{
    // The 85 px match paint(): the tag's chip starts 34 px after the label's width and is 14 px
    // wider than its text, the format area takes 26, and 11 stay free before the divider. Change
    // them together.
    return measureTextWidth (labelFont(), getLabelText()) + measureTextWidth (tagFont(), getTagText()) + 85;
}

void RecordControl::mouseUp (const juce::MouseEvent& event)
{
    const auto x = event.x, y = event.y;
    // A component also gets the release of a press that was dragged off it; such a release cancels
    // the press.
    if (x < 0 || x >= getWidth() || y < 0 || y >= getHeight())
        return;

    // In a control 200 px wide, x = 173 still records and x = 174 opens the formats.
    call (x < getWidth() - formatAreaWidth ? onClick : onFormatClick);
}

void RecordControl::resized()
{
    auto area = getLocalBounds();
    // The format area is cut off first and the record stop gets the rest, so both match the split
    // in mouseUp().
    formatStop.place (area.removeFromRight (juce::jmin (area.getWidth(), formatAreaWidth)));
    recordStop.place (area);
}

void RecordControl::paint (juce::Graphics& g)
{
    const auto w = getWidth(), h = getHeight();
    const auto midY = h / 2;
    const auto& palette = theme();

    g.setColour (recording ? palette.accent.withAlpha ((juce::uint8) 0x24) : palette.fieldBackground);
    g.fillRoundedRectangle (0.0f, 0.0f, (float) w, (float) h, 4.0f);
    g.setColour (recording ? palette.accent.withAlpha ((juce::uint8) 0xBF) : palette.controlBorder);
    g.drawRoundedRectangle (0.5f, 0.5f, (float) juce::jmax (w - 1, 0), (float) juce::jmax (h - 1, 0), 4.0f, 1.0f);

    const auto formatWidth = juce::jmin (w, formatAreaWidth);
    g.setColour (palette.divider);
    g.fillRect (w - formatWidth, midY - 8, 1, 16);

    g.setColour (palette.accent);
    g.fillEllipse (12.0f, (float) (midY - 3), 6.0f, 6.0f);

    const auto label = getLabelText();
    const auto labelWidth = measureTextWidth (labelFont(), label);
    g.setColour (palette.textPrimary);
    g.setFont (labelFont());
    // The label starts 8 px after the dot, which ends at x = 18; the 4 extra px give the text some
    // slack.
    g.drawText (label, 26, 0, labelWidth + 4, h, juce::Justification::centredLeft, false);

    const auto tag = getTagText();
    // The 34 px are the label's start at 26 plus a gap of 8; the 14 px leave 7 on each side of the
    // tag.
    const juce::Rectangle<int> chip (labelWidth + 34, midY - 9, measureTextWidth (tagFont(), tag) + 14, 18);
    g.setColour (recording ? palette.controlHover.withAlpha ((juce::uint8) 140) : palette.controlHover);
    g.fillRoundedRectangle (chip.toFloat(), 3.0f);
    g.setColour (recording ? palette.textSecondary : palette.iconMuted);
    g.setFont (tagFont());
    g.drawText (tag, chip, juce::Justification::centred, false);

    const auto cx = (float) (w - formatWidth) + (float) (formatWidth / 2);
    juce::Path chevron;
    chevron.addTriangle (cx - 4.0f, (float) (midY - 2), cx + 4.0f, (float) (midY - 2), cx, (float) (midY + 3));
    g.setColour (palette.iconMuted);
    g.fillPath (chevron);
}
