#include "canvas/kit/look/ColourMaps.h"
#include "canvas/kit/look/Theme.h"
#include "engine/theory/KeyTable.h"
#include "widgets/common/NoteColours.h"
#include "widgets/common/WidgetBackdrop.h"
#include "widgets/keyboard/KeyboardWidget.h"
#include "widgets/pianoRoll/PianoRollWidget.h"

// The roll's picture: backdrop, guides, the glow around the bars, then the bars, black keys on top.

namespace
{
constexpr float blackKeyShade = 0.72f;
constexpr float pastFarEdge = 4.0f;   // a bar older than the window reaches this far beyond the edge
constexpr float borderAlpha = 0.45f;
constexpr int fadeBuckets = 16;

/** A bar's outline: square corners on the now-line side while the note is held. */
void addBarOutline (juce::Path& path, const PianoRollWidget::RollBar& bar, bool nowLineAtTop)
{
    if (bar.radius <= 0.5f)
    {
        path.addRectangle (bar.x, bar.y, bar.width, bar.height);
        return;
    }
    const auto roundTop = ! bar.active || ! nowLineAtTop;
    const auto roundBottom = ! bar.active || nowLineAtTop;
    path.addRoundedRectangle (bar.x, bar.y, bar.width, bar.height, bar.radius, bar.radius,
                              roundTop, roundTop, roundBottom, roundBottom);
}
} // namespace

juce::Colour PianoRollWidget::noteColour (int note, const Lanes& lanes) const
{
    auto colour = rollColor != autoNoteColours ? noteColourForMode (rollColor, pitchClassOf (note), pitchClassOf (getKeyIndex()))
                : lanes.keyboard != nullptr    ? lanes.keyboard->getKeyboard().noteColour (note)
                                               : theme().accent;
    colour = colour.withAlpha (1.0f);
    if (rollBlackDark && OndelaKeyboardComponent::isBlackKey (note))
        colour = scaleColourBrightness (colour, blackKeyShade, colour.getFloatAlpha());
    return colour;
}

const std::vector<PianoRollWidget::RollBar>& PianoRollWidget::buildBars (const Lanes& lanes, double now)
{
    bars.clear();
    bars.reserve (history.size());

    const auto height = (double) getHeight();
    const auto reach = juce::jmax (height, 1.0);
    const auto pixelsPerSecond = reach / windowSeconds();

    for (const auto& entry : history)
    {
        const auto lane = lanes.of (entry.note);
        if (lane.isEmpty())
            continue;

        const auto tail = (entry.active ? 0.0 : now - entry.end) * pixelsPerSecond;
        if (tail > reach)
            continue;
        const auto head = juce::jmin ((now - entry.start) * pixelsPerSecond, reach + pastFarEdge);
        if (tail >= head)
            continue;

        const auto colour = noteColour (entry.note, lanes);
        const auto fraction = tail / reach;
        const auto fade = rollFade && fraction >= 0.0 ? 1.0 - juce::jmin (1.0, fraction) : 1.0;
        const auto alpha = juce::jmin (255, (int) std::lround (colour.getAlpha() * fade));
        const auto barHeight = (float) (head - tail);

        bars.push_back ({ lane.getStart(),
                          (float) (rollDir == 0 ? tail : height - head),
                          lane.getLength(),
                          barHeight,
                          juce::jmin (barHeight / 2.0f, lanes.keyUnit * rollCorner / 2.0f),
                          colour.withAlpha ((juce::uint8) alpha),
                          entry.active,
                          OndelaKeyboardComponent::isBlackKey (entry.note),
                          juce::jlimit (0, fadeBuckets - 1, (int) (fade * fadeBuckets)) });
    }
    return bars;
}

//==============================================================================
void PianoRollWidget::paint (juce::Graphics& g)
{
    if (getWidth() <= 0 || getHeight() <= 0)
        return;

    if (backdrop.showBg)
        fillWidgetBackdrop (g, getLocalBounds().toFloat());

    const auto lanes = currentLanes();
    if (backdrop.showGuides)
        paintGuides (g, lanes);

    buildBars (lanes, clock());
    if (bars.empty())
        return;

    if (const auto glow = getEffectiveGlow(); glow.enabled)
        paintGlow (g, lanes.keyUnit * 0.35f * glow.amount);
    paintBars (g);
}

void PianoRollWidget::paintGuides (juce::Graphics& g, const Lanes& lanes) const
{
    const auto height = (float) getHeight();
    g.setColour (theme().outline);

    // a line at the left of every C
    for (int note = lanes.low + pitchClassOf (-lanes.low); note <= lanes.high; note += 12)
        if (const auto lane = lanes.of (note); ! lane.isEmpty())
            g.fillRect (juce::Rectangle<float> (lane.getStart(), 0.0f, 1.0f, height));

    const auto nowLine = rollDir == 0 ? 0.0f : height;
    g.fillRect (juce::Rectangle<float> (0.0f, nowLine - 0.75f, (float) getWidth(), 1.5f));
}

void PianoRollWidget::paintBars (juce::Graphics& g) const
{
    juce::Path outline;
    for (const bool blackKeys : { false, true })
    {
        for (const auto& bar : bars)
        {
            if (bar.blackKey != blackKeys)
                continue;

            outline.clear();
            addBarOutline (outline, bar, rollDir == 0);
            g.setColour (bar.colour);
            g.fillPath (outline);

            if (rollBorder)
            {
                g.setColour (juce::Colours::black.withAlpha (juce::jmin (1.0f, borderAlpha * bar.colour.getFloatAlpha())));
                g.strokePath (outline, juce::PathStrokeType (1.0f));
            }
        }
    }
}
