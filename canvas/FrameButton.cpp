/*
 * Tracks hover from the mouse callbacks, with a repaint at each change, and turns a release
 * without a drag into onClick; paintCard draws with the colours its caller chose for that state.
 */
#include "canvas/FrameButton.h"

FrameButton::FrameButton()
{
    setMouseCursor (juce::MouseCursor::PointingHandCursor);
}

void FrameButton::mouseEnter (const juce::MouseEvent&)
{
    hovered = true;
    repaint();
}

void FrameButton::mouseExit (const juce::MouseEvent&)
{
    hovered = false;
    repaint();
}

void FrameButton::mouseUp (const juce::MouseEvent& event)
{
    if (! event.mouseWasDraggedSinceMouseDown() && onClick)
        onClick();
}

void FrameButton::paintCard (juce::Graphics& g, juce::Colour fill, juce::Colour outline, float corner) const
{
    const auto bounds = getLocalBounds().toFloat();
    g.setColour (fill);
    g.fillRoundedRectangle (bounds, corner);

    constexpr float line = 1.2f;
    g.setColour (outline);
    // A stroke is centred on its path, so the path runs 0.6 px inside the bounds; the floor at 0
    // covers bounds under 1.2 px.
    g.drawRoundedRectangle (line / 2, line / 2, juce::jmax (bounds.getWidth() - line, 0.0f),
                            juce::jmax (bounds.getHeight() - line, 0.0f), corner, line);
}
