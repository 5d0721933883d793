/*
 * Paints the fill first, so the frame's line stays visible on top.
 */
#include "widgets/common/FramedBox.h"

namespace
{
constexpr float boxCorner = 1.0f;
} // namespace

void paintFramedBox (juce::Graphics& g, juce::Rectangle<float> box, juce::Colour fill, juce::Colour frame)
{
    g.setColour (fill);
    g.fillRoundedRectangle (box, boxCorner);
    g.setColour (frame);
    // A box 10 px wide gets its line centred from 0.5 to 9.5.
    g.drawRoundedRectangle (box.getX() + 0.5f, box.getY() + 0.5f, juce::jmax (0.0f, box.getWidth() - 1.0f),
                            juce::jmax (0.0f, box.getHeight() - 1.0f), boxCorner, 1.0f);
}
