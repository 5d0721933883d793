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

constexpr float reachSlack = 2.0f;   // beyond a stroke's half width: a flattened arc's chords, rounding
constexpr float reachBand = 4.0f;    // rows of a ring's reach worked out at a time
constexpr float labelLine = 12.0f;   // a line of the bar's labels' font, and more

/** Covers the rows of the ring about centre between inner and outer: of the centre's distance
    (round) or of |dx| + |dy| (diamond), a band of rows at a time, beside the centre on each side. */
void addRingReach (std::vector<juce::Rectangle<float>>& reach, juce::Point<float> centre, float inner, float outer, bool round)
{
    const auto across = [round] (float radius, float dy) { return round ? std::sqrt (juce::jmax (0.0f, radius * radius - dy * dy)) : juce::jmax (0.0f, radius - dy); };
    for (auto top = centre.y - outer; top < centre.y + outer; top += reachBand)
    {
        const auto bottom = juce::jmin (top + reachBand, centre.y + outer);
        const auto nearest = top > centre.y ? top - centre.y : bottom < centre.y ? centre.y - bottom : 0.0f;
        const auto farthest = juce::jmax (std::abs (top - centre.y), std::abs (bottom - centre.y));
        const auto outerX = across (outer, nearest);
        const auto innerX = farthest < inner ? across (inner, farthest) : 0.0f;
        if (innerX <= 0.0f)
        {
            reach.push_back ({ centre.x - outerX, top, 2.0f * outerX, bottom - top });
            continue;
        }
        reach.push_back ({ centre.x - outerX, top, outerX - innerX, bottom - top });
        reach.push_back ({ centre.x + innerX, top, outerX - innerX, bottom - top });
    }
}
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
    }, plain, [this, &layout] { return staticReach (layout); });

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

std::vector<juce::Rectangle<float>> StereometerWidget::staticReach (const Geometry& layout) const
{
    std::vector<juce::Rectangle<float>> reach;
    if (hasPlot() && backdrop.showGuides)
    {
        const auto centre = layout.centre;
        const auto radius = layout.scopeRadius;
        // a diamond's stroke reaches sqrt 2 as far in |dx| + |dy| as across its sides
        const auto spread = isPolar() ? 1.0f : std::numbers::sqrt2_v<float>;
        for (const auto& ring : guideRings)
        {
            const auto half = (ring.width / 2.0f + reachSlack) * spread;
            addRingReach (reach, centre, ring.scale * radius - half, ring.scale * radius + half, isPolar());
        }
        reach.push_back ({ centre.x - reachSlack, centre.y - radius - reachSlack, 2.0f * reachSlack, 2.0f * (radius + reachSlack) });
        reach.push_back ({ centre.x - radius - reachSlack, centre.y - reachSlack, 2.0f * (radius + reachSlack), 2.0f * reachSlack });
    }
    // the labels, centred on the bar, reach past a bar lower than a line of their font (and
    // past its ends where it is narrower than they are)
    if (stereoCorrBar)
        reach.push_back (layout.bar.expanded (labelLine, reachSlack + juce::jmax (0.0f, labelLine - layout.bar.getHeight()) / 2.0f));
    return reach;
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
