/*
 * Draws the gear from theme colours at every repaint, as eight short spokes around an outlined hub
 * on a card, so hovering changes both the border and the gear without an image.
 */
#include "canvas/WidgetGearButton.h"
#include "canvas/kit/look/Theme.h"

namespace
{
constexpr int spokeCount = 8;
constexpr float hubRadius = 3.41f;
constexpr float spokeEnd = 5.5f;
constexpr float lineWidth = 1.4f;
} // namespace

void WidgetGearButton::paint (juce::Graphics& g)
{
    paintCard (g, theme().cardBackground, theme().accent.withAlpha (isHovered() ? 1.0f : 0.6f), 5.0f);

    const juce::Point<float> centre ((float) getWidth() / 2, (float) getHeight() / 2);
    juce::Path spokes;
    for (int k = 0; k < spokeCount; ++k)
    {
        // Spoke k points k/8 of a turn from the positive x axis: k = 2 gives 90 degrees, which is
        // straight down because y grows downwards.
        const auto angle = juce::MathConstants<float>::twoPi * (float) k / (float) spokeCount;
        const juce::Point<float> direction (std::cos (angle), std::sin (angle));
        spokes.addLineSegment ({ centre + direction * hubRadius, centre + direction * spokeEnd }, lineWidth);
    }

    g.setColour (isHovered() ? theme().textPrimary : theme().iconColour);
    g.fillPath (spokes);
    g.drawEllipse (centre.x - hubRadius, centre.y - hubRadius, hubRadius * 2, hubRadius * 2, lineWidth);
}
