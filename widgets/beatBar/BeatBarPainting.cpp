/*
 * Paints from one reading of the beat, so layout, glow and cells agree within a frame. The glow
 * goes under the cells, and a plain halo takes its place when glow is off.
 */
#include "canvas/kit/look/Fonts.h"
#include "canvas/kit/glow/GlowSetting.h"
#include "canvas/musicControls/MetronomeBar.h"
#include "canvas/kit/look/Theme.h"
#include "widgets/beatBar/BeatBarLayout.h"
#include "widgets/beatBar/BeatBarWidget.h"

// The beat bar's picture: readouts, subdivision ticks, then the cells over the current beat's glow.

namespace
{
constexpr float blockCorner = 4.0f;
constexpr float haloCorner = 5.0f;
constexpr float tickCorner = 1.0f;
constexpr float dotShare = 0.8f;        // of the cell's smaller side
constexpr float dotHaloGrowth = 0.18f;  // of the dot's diameter, on every side
constexpr float glowFadeShare = 0.35f;
constexpr juce::uint8 blockHaloAlpha = 0x38;
constexpr juce::uint8 dotHaloAlpha = 0x40;

// The smaller side sets the diameter, so the dot stays round and inside its cell.
juce::Rectangle<float> dotIn (juce::Rectangle<float> cell)
{
    const auto diameter = dotShare * juce::jmin (cell.getWidth(), cell.getHeight());
    return juce::Rectangle<float> (diameter, diameter).withCentre (cell.getCentre());
}

// The outline that the glow follows. It must match what paintDot and paintBlock fill, or the glow
// would not line up with the cell. A style other than dots counts as a block.
juce::Path cellShape (juce::Rectangle<float> cell, int style)
{
    juce::Path shape;
    if (style == BeatBarWidget::dots)
        shape.addEllipse (dotIn (cell));
    else
        shape.addRoundedRectangle (cell, blockCorner);
    return shape;
}

void paintReadouts (juce::Graphics& g, const BeatBarLayout& layout, const BeatBarWidget::Beat& shown, bool bar, bool bpm)
{
    // The row is empty when neither readout is shown or no height is left for it.
    if (layout.readoutRow.isEmpty())
        return;

    g.setFont (getNoteFont (layout.textSize, 500));
    if (bar)
    {
        g.setColour (theme().textSecondary);
        g.drawText (shown.barText, layout.readoutRow, juce::Justification::centredLeft, false);
    }
    if (bpm)
    {
        g.setColour (theme().textMuted);
        g.drawText (shown.bpmText, layout.readoutRow, juce::Justification::centredRight, false);
    }
}

void paintTicks (juce::Graphics& g, const BeatBarLayout& layout)
{
    for (int i = 0; i < layout.tickCount; ++i)
    {
        // The first tick of each beat has its own colour: with subdivision 4 and 4 beats these are
        // ticks 0, 4, 8 and 12.
        g.setColour (i % layout.subdivision == 0 ? theme().textMuted : theme().outline);
        g.fillRoundedRectangle (layout.tick (i), tickCorner);
    }
}

void paintBlock (juce::Graphics& g, juce::Rectangle<float> cell, juce::Colour fill, juce::Colour base, bool current, bool halo)
{
    if (halo)
    {
        g.setColour (base.withAlpha (blockHaloAlpha));
        g.fillRoundedRectangle ({ cell.getX() - 2.0f, cell.getY() - 2.0f, juce::jmax (0.0f, cell.getWidth() + 4.0f),
                                  juce::jmax (0.0f, cell.getHeight() + 4.0f) }, haloCorner);
    }
    g.setColour (fill);
    g.fillRoundedRectangle (cell, blockCorner);
    g.setColour (current ? theme().outline : theme().controlBorder);
    // The outline is moved in by half a pixel so that its 1 pixel stroke stays within the cell.
    // The limits at 0 matter for cells without width.
    g.drawRoundedRectangle ({ cell.getX() + 0.5f, cell.getY() + 0.5f, juce::jmax (0.0f, cell.getWidth() - 1.0f),
                              juce::jmax (0.0f, cell.getHeight() - 1.0f) }, blockCorner, 1.0f);
}

void paintDot (juce::Graphics& g, juce::Rectangle<float> cell, juce::Colour fill, juce::Colour base, bool halo)
{
    const auto dot = dotIn (cell);
    if (halo)
    {
        g.setColour (base.withAlpha (dotHaloAlpha));
        // A dot 50 wide grows by 9 on every side, so its halo is 68 wide.
        g.fillEllipse (dot.expanded (dotHaloGrowth * dot.getWidth()));
    }
    g.setColour (fill);
    g.fillEllipse (dot);
}
} // namespace

void BeatBarWidget::paint (juce::Graphics& g)
{
    const auto shown = readBeat();
    const auto layout = BeatBarLayout::compute (getWidth(), getHeight(), shown.beats, shown.subdivision, showBpm || showBar);
    paintReadouts (g, layout, shown, showBar, showBpm);
    paintTicks (g, layout);

    const auto glowing = isGlowEnabled();
    // A beat outside the bar has no cell to glow. The loop below needs no such test, since no u
    // equals that beat.
    if (shown.active && glowing && juce::isPositiveAndBelow (shown.beat, shown.beats))
    {
        const auto cell = layout.cell (shown.beat);
        const auto side = juce::jmin (cell.getWidth(), cell.getHeight());
        // The fade scales with the cell: a smaller side of 52 gives 0.35 * 52, rounded to 18
        // pixels.
        glow.setArea (getLocalBounds(), juce::jmax (0, juce::roundToInt (glowFadeShare * side)));
        drawGlowFill (glow, g, cellShape (cell, style), cellFill (shown, shown.beat), side, 1.0f);
    }

    for (int u = 0; u < shown.beats; ++u)
    {
        const auto cell = layout.cell (u);
        const auto current = shown.active && u == shown.beat;
        // Just the current cell can have a halo, in the base colour of its beat, where beat 0 is
        // told apart from the others.
        const auto halo = current && ! glowing;
        if (style == dots)
            paintDot (g, cell, cellFill (shown, u), beatColour (u == 0), halo);
        else
            paintBlock (g, cell, cellFill (shown, u), beatColour (u == 0), current, halo);
    }
}
