/*
 * Divides the widget's height from the bottom up: each part takes its rows and a gap from
 * innerHeight, and the cells get the remainder. Each amount taken is capped at what is left, so
 * the height cannot go negative.
 */
#include "widgets/beatBar/BeatBarLayout.h"

BeatBarLayout BeatBarLayout::compute (int width, int height, int beats, int subdivision, bool withReadouts)
{
    BeatBarLayout layout;
    layout.beats = juce::jmax (1, beats);
    layout.subdivision = juce::jmax (1, subdivision);
    layout.inset = juce::jmax (3, height / 12);
    const auto c = layout.inset;
    layout.innerWidth = juce::jmax (0, width - 2 * c);
    auto innerHeight = juce::jmax (0, height - 2 * c);

    // At 400 x 100 with 4 beats, subdivision 2 and readouts, the inset is 8 and the inner area 384
    // x 84. The readout row takes 18 at y = 74 and a gap of 4, leaving 62.
    if (withReadouts)
    {
        const auto rowHeight = juce::jlimit (12, 30, juce::roundToInt (0.22 * innerHeight));
        const auto used = juce::jmin (innerHeight, rowHeight);
        layout.readoutRow = { c, c + innerHeight - used, layout.innerWidth, used };
        layout.textSize = juce::jlimit (10.0f, 22.0f, 0.8f * (float) rowHeight);
        innerHeight -= used;
        innerHeight -= juce::jmin (innerHeight, juce::jmax (2, rowHeight / 4));
    }

    if (layout.subdivision >= 2)
    {
        // Continuing the example, ticks take 7 at y = 63 and a gap of 3, so the cells get 52. The
        // 8 ticks are 48 apart.
        const auto rowHeight = juce::jlimit (3, 10, juce::roundToInt (0.12 * innerHeight));
        layout.tickHeight = juce::jmin (innerHeight, rowHeight);
        innerHeight -= layout.tickHeight;
        layout.tickTop = c + innerHeight;
        innerHeight -= juce::jmin (innerHeight, juce::jmax (2, rowHeight / 2));
        layout.tickCount = layout.subdivision * layout.beats;
        layout.tickPitch = (float) layout.innerWidth / (float) layout.tickCount;
    }

    layout.cellsHeight = innerHeight;
    layout.cellGap = juce::jlimit (3.0f, 14.0f, 0.02f * (float) layout.innerWidth);
    layout.cellWidth = ((float) layout.innerWidth - (float) (layout.beats - 1) * layout.cellGap) / (float) layout.beats;
    return layout;
}

juce::Rectangle<float> BeatBarLayout::cell (int u) const
{
    // a bar too narrow for its gaps draws its cells without width
    return { (float) inset + (float) u * (cellWidth + cellGap), (float) inset, juce::jmax (0.0f, cellWidth), (float) cellsHeight };
}

juce::Rectangle<float> BeatBarLayout::tick (int i) const
{
    return { (float) inset + (float) i * tickPitch, (float) tickTop, juce::jmax (1.0f, 0.5f * tickPitch), (float) tickHeight };
}
