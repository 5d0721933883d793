#include "canvas/kit/look/Fonts.h"
#include "canvas/kit/look/Theme.h"
#include "widgets/common/BarGlow.h"
#include "widgets/common/ContentSignature.h"
#include "widgets/common/WidgetBackdrop.h"
#include "widgets/stereometer/StereometerWidget.h"

#include <numbers>

// How the stereometer draws: backdrop, guide rings or diamonds, the points of the last tick (or
// the correlation as a number) and the correlation bar.

namespace
{
constexpr float halfPi = std::numbers::pi_v<float> / 2.0f;
constexpr int mostPoints = 900;   // drawn of a tick's pairs at most

struct GuideRing
{
    float scale, width;
    bool faint;   // the grid colour at alpha 128 instead of its own
};
constexpr GuideRing guideRings[] = { { 1.0f, 1.4f, false }, { 0.66f, 1.0f, true }, { 0.33f, 1.0f, true } };
} // namespace

int StereometerWidget::pointStride (int count)
{
    return juce::jmax (1, (count + mostPoints - 1) / mostPoints);
}

juce::Path StereometerWidget::makeGuidePath (juce::Point<float> centre, float radius, float scale) const
{
    const auto r = scale * radius;
    juce::Path path;
    if (isPolar())
    {
        // angles from 12 o'clock, clockwise
        path.addCentredArc (centre.x, centre.y, r, r, 0.0f, -halfPi, halfPi, true);
        if (! stereoUnipolar)
            path.addCentredArc (centre.x, centre.y, r, r, 0.0f, halfPi, 3.0f * halfPi, true);
    }
    else
    {
        path.startNewSubPath (centre.x, centre.y - r);
        path.lineTo (centre.x + r, centre.y);
        path.lineTo (centre.x, centre.y + r);
        path.lineTo (centre.x - r, centre.y);
        path.closeSubPath();
    }
    return path;
}

void StereometerWidget::paint (juce::Graphics& g)
{
    const auto layout = geometry();
    ContentSignature under;
    under.addWord ((juce::uint64) backdrop.showBg).addWord ((juce::uint64) backdrop.showGuides).addWord ((juce::uint64) mode);
    under.addWord ((juce::uint64) stereoUnipolar).addWord ((juce::uint64) stereoCorrBar);
    // the backdrop's plain middle, most of a large widget, is the layer's to fill
    const auto bounds = getLocalBounds().toFloat();
    const auto plain = backdrop.showBg ? widgetBackdropPlain (bounds) : std::nullopt;
    staticLayer.draw (g, bounds, under.get(), [this, &layout, bounds] (juce::Graphics& lg, bool)
    {
        if (backdrop.showBg)
            fillWidgetBackdropEnds (lg, bounds);
        if (hasPlot() && backdrop.showGuides)
            paintGuides (lg, layout);
        if (stereoCorrBar)
            paintCorrelationScale (lg, layout.bar);
    }, plain);

    if (hasPlot())
    {
        paintPoints (g, layout);
    }
    else
    {
        g.setColour (theme().textSecondary);
        g.setFont (getFont (14.0f, 600));
        g.drawText (correlationText(), layout.plot, juce::Justification::centred, false);
    }

    if (stereoCorrBar)
        paintCorrelationBar (g, layout.bar);
}

void StereometerWidget::paintGuides (juce::Graphics& g, const Geometry& layout) const
{
    const auto grid = theme().outline;
    const auto centre = layout.centre;
    const auto radius = layout.scopeRadius;
    for (const auto& ring : guideRings)
    {
        g.setColour (ring.faint ? grid.withAlpha ((juce::uint8) 128) : grid);
        g.strokePath (makeGuidePath (centre, radius, ring.scale), juce::PathStrokeType (ring.width));
    }
    g.setColour (grid);
    g.drawLine (centre.x, centre.y - radius, centre.x, centre.y + radius);
    g.drawLine (centre.x - radius, centre.y, centre.x + radius, centre.y);
}

void StereometerWidget::paintPoints (juce::Graphics& g, const Geometry& layout) const
{
    const auto count = frames.size();
    const auto radius = layout.scopeRadius;
    const auto size = 0.0048f * radius;
    const auto lineWidth = juce::jlimit (1.0f, 1.8f, size);
    const auto half = juce::jlimit (0.8f, 1.4f, size);
    const auto gain = plotGain();
    const auto coloured = dotMode != staticDots && colours.size() == frames.left.size();
    const auto stride = pointStride (count);
    const auto pointOf = [&] (int i) { return mapPoint (frames.left[(size_t) i], frames.right[(size_t) i], layout.centre, radius, gain); };

    if (style == lineStyle && count >= 2)
    {
        if (coloured)
        {
            for (int i = stride; i < count; i += stride)
            {
                g.setColour (colours[(size_t) i].withAlpha ((juce::uint8) 158));
                g.drawLine ({ pointOf (i - stride), pointOf (i) }, lineWidth);
            }
        }
        else
        {
            juce::Path trace;
            trace.startNewSubPath (pointOf (0));
            for (int i = stride; i < count; i += stride)
                trace.lineTo (pointOf (i));
            g.setColour (theme().accent.withAlpha ((juce::uint8) 102));
            g.strokePath (trace, juce::PathStrokeType (lineWidth));
        }
        return;
    }

    if (! coloured)
        g.setColour (theme().accent.withAlpha ((juce::uint8) 128));
    for (int i = 0; i < count; i += stride)
    {
        if (coloured)
            g.setColour (colours[(size_t) i].withAlpha ((juce::uint8) 204));
        const auto point = pointOf (i);
        g.fillRect (point.x - half, point.y - half, 2.0f * half, 2.0f * half);
    }
}

namespace
{
constexpr float labelWidth = 16.0f;

/** The correlation bar's track between its "-1" and "+1" labels. */
juce::Rectangle<float> correlationTrack (juce::Rectangle<float> bar)
{
    const auto m = bar.getWidth(), t = bar.getHeight();
    const auto leftLabel = juce::jmin (m, labelWidth);
    const auto rightLabel = juce::jmin (m - leftLabel, labelWidth);
    return { bar.getX() + leftLabel + 2.0f, bar.getY() + 3.0f, juce::jmax (m - leftLabel - rightLabel - 4.0f, 0.0f), juce::jmax (t - 6.0f, 0.0f) };
}
} // namespace

void StereometerWidget::paintCorrelationScale (juce::Graphics& g, juce::Rectangle<float> bar) const
{
    const auto m = bar.getWidth(), t = bar.getHeight();
    const auto leftLabel = juce::jmin (m, labelWidth);
    const auto rightLabel = juce::jmin (m - leftLabel, labelWidth);
    g.setColour (theme().textMuted);
    g.setFont (getInterfaceFont (9.0f, 400));
    g.drawText ("-1", juce::Rectangle<float> (bar.getX(), bar.getY(), leftLabel, t), juce::Justification::centred, false);
    g.drawText ("+1", juce::Rectangle<float> (bar.getRight() - rightLabel, bar.getY(), rightLabel, t), juce::Justification::centred, false);

    if (backdrop.showBg)
    {
        g.setColour (theme().plotBackground);
        g.fillRoundedRectangle (correlationTrack (bar), 2.0f);
    }
}

void StereometerWidget::paintCorrelationBar (juce::Graphics& g, juce::Rectangle<float> bar)
{
    const auto track = correlationTrack (bar);
    const auto centre = track.getCentreX();
    const auto end = centre + track.getWidth() / 2.0f * juce::jlimit (-1.0f, 1.0f, correlation);
    const juce::Rectangle<float> filled { juce::jmin (end, centre), track.getY(), std::abs (end - centre), track.getHeight() };

    // the bar covers its own glow
    glow.draw (g, getLocalBounds(), filled, 2.0f, theme().accent, track.getHeight(), BarGlow::wholePixelsInside (filled));

    g.setColour (theme().accent);
    g.fillRect (filled);

    if (track.getHeight() > 0.0f)
    {
        g.setColour (theme().textSecondary);
        g.fillRect (std::floor (centre), track.getY(), 1.0f, track.getHeight());
    }
}
