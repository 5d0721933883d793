/*
 * Paints a check box and, using it, a whole keyboard row. Sizes are worked out from the row's
 * width and height on each call, and nothing is kept between calls.
 */
#include "options/pages/devices/ListRowPainting.h"
#include "canvas/kit/text/TextMeasure.h"
#include "options/OptionsStyle.h"

namespace
{
/** The check mark's corners, as fractions of the box. */
constexpr float checkMark[3][2] { { 0.20f, 0.52f }, { 0.42f, 0.78f }, { 0.82f, 0.24f } };
} // namespace

void paintListCheckBox (juce::Graphics& g, juce::Rectangle<float> box, bool on, float opacity)
{
    const auto accent = optionsStyle::accent().withMultipliedAlpha (opacity);
    g.setColour (on ? accent : optionsStyle::cardBorder().withMultipliedAlpha (opacity));
    g.drawRoundedRectangle (box, 1.0f, 1.4f);
    if (! on)
        return;

    // Scales a corner's fractions to the box, so the mark fits any size: in a box 16 wide at x =
    // 10, the first corner lies at 10 + 0.20 * 16 = 13.2.
    const auto corner = [&] (int i)
    {
        return juce::Point<float> (box.getX() + checkMark[i][0] * box.getWidth(), box.getY() + checkMark[i][1] * box.getHeight());
    };
    juce::Path mark;
    mark.startNewSubPath (corner (0));
    mark.lineTo (corner (1));
    mark.lineTo (corner (2));
    g.setColour (accent);
    g.strokePath (mark, juce::PathStrokeType (1.8f, juce::PathStrokeType::curved, juce::PathStrokeType::rounded));
}

void paintMidiKeyboardRow (juce::Graphics& g, int width, int height, const juce::String& name, bool enabled)
{
    const auto area = juce::Rectangle<int> (width, height).reduced (6, 2);
    // The smaller side keeps the box square: a row 26 high leaves 22 after the inset, and 16 once
    // 3 px are taken off each edge.
    const auto side = juce::jmin (area.getWidth(), area.getHeight());
    paintListCheckBox (g, area.withWidth (side).toFloat().reduced (3.0f), enabled, 1.0f);

    g.setFont (getInterfaceFont (13.0f, 400));
    g.setColour (enabled ? optionsStyle::primaryText() : optionsStyle::secondaryText());
    // The name starts 6 px after the square: 6 + 22 + 6 = 34. In a row 300 wide it gets 288 - 22 -
    // 6 = 260 px and so ends at 294, the right inset.
    drawElidedLine (g, name, juce::Rectangle<int> (side + 12, area.getY(), area.getWidth() - side - 6, area.getHeight()).toFloat(),
                    juce::Justification::centredLeft);
}
