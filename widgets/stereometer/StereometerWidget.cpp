/*
 * Turns the newest 50 ms of left/right pairs into what the stereometer shows, and decides when
 * that needs a repaint. Each tick reads the pairs, smooths the peak and the correlation, colours
 * the pairs, then hashes the resulting picture so that an unchanged one can be recognised. The
 * gain, geometry and point mapping are worked out on demand from the settings and the smoothed
 * peak, and both the hash and the painting use them, so the two agree on where a point lies.
 * Settings repaint directly and do not wait for a tick.
 */
#include "widgets/stereometer/StereometerWidget.h"
#include "canvas/kit/look/ColourMaps.h"
#include "widgets/common/ContentSignature.h"
#include "widgets/common/WidgetAttributes.h"

#include <numbers>

namespace
{
// The layout keys, in the order they are written; the last is read from old layouts only.
constexpr const char* modeKey = "mode";
constexpr const char* styleKey = "style";
constexpr const char* dotModeKey = "dotMode";
constexpr const char* unipolarKey = "stereoUnipolar";
constexpr const char* gainKey = "stereoGain";
constexpr const char* correlationBarKey = "stereoCorrBar";
constexpr const char* showGuidesKey = "showGuides";
constexpr const char* legacyLimitsKey = "stereoLimits";

constexpr double windowSeconds = 0.05;
constexpr float halfRoot2 = 0.70710677f;
// Entry 0 only fills the place: plotGain takes the automatic path before it would index with 0.
constexpr float fixedGains[] = { 1.0f, 1.0f, 2.0f, 4.0f, 8.0f };   // by stereoGain; 0 is Auto
constexpr float largestAutomaticGain = 24.0f;
// Mean square per channel, about -70 dB; below it the correlation fades instead of following
// noise.
constexpr float silentPower = 1.0e-7f;
constexpr int settlingTicks = 60;   // a second of silence: the bar has faded far below a pixel

/** -1 all left, +1 all right, 0 centred (or silent). */
float balanceOf (float left, float right)
{
    // Polarity is dropped, so a pair of equal size and opposite sign counts as centred. Left 0.6
    // and right 0.2 give (0.2 - 0.6) / 0.8 = -0.5.
    const auto sum = std::abs (right) + std::abs (left);
    return sum > 1.0e-9f ? (std::abs (right) - std::abs (left)) / sum : 0.0f;
}
} // namespace

StereometerWidget::StereometerWidget (const ScopeBuffer& scopeBuffer)
    : scope (scopeBuffer)
{
}

StereometerWidget::~StereometerWidget() = default;

//==============================================================================
void StereometerWidget::setMode (int newMode)
{
    mode = newMode;
    repaint();
}

void StereometerWidget::setStyle (int newStyle)
{
    style = newStyle;
    repaint();
}

// After settlingTicks the tick returns before colourPairs, so without the reset the colours of the
// former mode would stay.
void StereometerWidget::setDotMode (int newDotMode)
{
    dotMode = newDotMode;
    silentTicks = 0;   // the dots take the new colours even in silence
    repaint();
}

void StereometerWidget::setUnipolar (bool shouldFold)
{
    stereoUnipolar = shouldFold;
    repaint();
}

void StereometerWidget::setGain (int newGain)
{
    stereoGain = newGain;
    repaint();
}

void StereometerWidget::setCorrelationBar (bool shouldShow)
{
    stereoCorrBar = shouldShow;
    repaint();
}

// The inverse of the dotMode - 1 in colourPairs: map 3 is stored as dot mode 4 and looked up as
// map 3 again.
void StereometerWidget::applyColourMap (int mapId)
{
    // the same map; Accent means the plain accent dots
    setDotMode (mapId <= 0 ? staticDots : mapId + 1);
}

//==============================================================================
void StereometerWidget::tick()
{
    frames.read (scope, ScopeFrames::windowLength (windowSeconds * scope.getSampleRate(), 64, ScopeBuffer::size));
    const auto count = frames.size();

    double sumLL = 0.0, sumRR = 0.0, sumLR = 0.0;
    float peak = 0.0f;
    for (int i = 0; i < count; ++i)
    {
        const auto l = frames.left[(size_t) i], r = frames.right[(size_t) i];
        sumLL += (double) l * l;
        sumRR += (double) r * r;
        sumLR += (double) l * r;
        // Scaled so that both channels at 1 measure 1; one channel alone at 1 measures 0.707.
        peak = juce::jmax (peak, std::sqrt (l * l + r * r) * halfRoot2);
    }

    // Rises by half the gap per tick but falls by 1.5 % of it, so the automatic gain backs off at
    // once and recovers slowly: from 0, a peak of 0.8 gives 0.4, then 0.6.
    peakSmoothed += (peak - peakSmoothed) * (peak > peakSmoothed ? 0.5f : 0.015f);

    // An empty window divides by 1, gives 0 and takes the silent branch.
    const auto meanPower = (sumLL + sumRR) / (2.0 * juce::jmax (count, 1));
    if (meanPower < silentPower)
    {
        correlation *= 0.5f;   // fades to 0 in silence
    }
    else
    {
        // Dividing by both channels' energy removes level differences: right at half of left still
        // gives 1, and right = -left gives -1. With one channel silent the norm is 0 and the
        // result is taken as 0.
        const auto norm = std::sqrt (sumLL * sumRR);
        const auto instant = norm > 1.0e-9 ? (float) (sumLR / norm) : 0.0f;
        correlation += (instant - correlation) * 0.2f;
    }

    // Digital silence, once the bar has faded and the band filters have rung out, shows what the
    // last tick showed: nothing to colour, hash or repaint.
    const auto silent = ScopeFrames::allZero (frames.left.data(), count) && ScopeFrames::allZero (frames.right.data(), count);
    // Counts exact zeros only, a stricter test than silentPower; one non-zero sample starts the
    // count again.
    silentTicks = silent ? silentTicks + 1 : 0;
    if (silentTicks > settlingTicks)
        return;

    // Must run before shownContent, which uses the colours only when there is one for each pair
    // just read.
    colourPairs();
    const auto [signature, moving] = shownContent();
    repaintWhenChanged (signature, moving);
}

std::pair<juce::uint64, juce::RectangleList<int>> StereometerWidget::shownContent() const
{
    // the points as drawn (silence draws them all on the centre), their colours, the bar's end
    // and the number; and where they lie, as all else stands still
    ContentSignature shown;
    const auto layout = geometry();
    juce::Rectangle<float> moving;
    if (hasPlot())
    {
        const auto gain = plotGain();
        const auto count = frames.size();
        const auto coloured = dotMode != staticDots && colours.size() == frames.left.size();
        juce::Range<float> across, down;
        // The same stride as in paintPoints, so only drawn points are hashed: 2400 pairs give a
        // stride of 3 and 800 points.
        for (int i = 0; i < count; i += pointStride (count))
        {
            const auto point = mapPoint (frames.left[(size_t) i], frames.right[(size_t) i], layout.centre, layout.scopeRadius, gain);
            shown.addPoint (point);
            if (coloured)
                shown.addColour (colours[(size_t) i]);
            // The first point starts the range; growing the default 0..0 would pull the widget's
            // corner into the repaint area.
            across = i == 0 ? juce::Range<float> (point.x, point.x) : across.getUnionWith (point.x);
            down = i == 0 ? juce::Range<float> (point.y, point.y) : down.getUnionWith (point.y);
        }
        // a dot or a line reaches less than this beyond its point
        moving = juce::Rectangle<float> (across.getStart(), down.getStart(), across.getLength(), down.getLength()).expanded (3.0f);
    }
    else
    {
        shown.addText (correlationText());
        moving = layout.plot;
    }
    // A hidden bar has no width, so this is then 0 whatever the correlation.
    shown.addPosition (layout.bar.getWidth() / 2.0f * juce::jlimit (-1.0f, 1.0f, correlation));

    // and the bar with as far as its glow reaches
    juce::RectangleList<int> areas (moving.getSmallestIntegerContainer().getIntersection (getLocalBounds()));
    if (stereoCorrBar)
        areas.add (layout.bar.expanded (layout.bar.getHeight() + 4.0f).getSmallestIntegerContainer().getIntersection (getLocalBounds()));
    return { shown.get(), areas };
}

// Colours every pair, also those the stride skips, so colours and frames share their indices.
// Static dots leave the old colours in place, which is why readers test dotMode as well.
void StereometerWidget::colourPairs()
{
    const auto count = (size_t) frames.size();
    const auto& left = frames.left;
    const auto& right = frames.right;

    if (dotMode == multibandDots)
    {
        bandFilters.track (scope.getSampleRate());
        colours.resize (count);
        for (size_t i = 0; i < count; ++i)
            colours[i] = bandFilters.colourOf ((left[i] + right[i]) * 0.5f);
    }
    else if (dotMode == rgbDots)
    {
        colours.resize (count);
        for (size_t i = 0; i < count; ++i)
        {
            const auto b = balanceOf (left[i], right[i]);
            // Left is red, right blue and centre green: a balance of -0.5 gives red 0.5, green
            // 0.425 and blue 0.
            colours[i] = juce::Colour::fromFloatRGBA (juce::jmax (-b, 0.0f), (1.0f - std::abs (b)) * 0.85f, juce::jmax (b, 0.0f), 1.0f);
        }
    }
    else if (dotMode >= 2 && dotMode <= 6)
    {
        colours.resize (count);
        for (size_t i = 0; i < count; ++i)
        {
            const auto magnitude = std::sqrt (left[i] * left[i] + right[i] * right[i]);
            // Silence starts at 0.32 of the map and the top is reached at a magnitude of about
            // 0.45; 0.2 lands at 0.32 + 0.68 * 0.44 = 0.62.
            colours[i] = colourMapColour (dotMode - 1, 0.32f + 0.68f * juce::jlimit (0.0f, 1.0f, 2.2f * magnitude));
        }
    }
}

//==============================================================================
float StereometerWidget::plotGain() const
{
    // Scaled mode ignores the chosen gain. Negative values draw at 1, and those above 4 at 8.
    if (stereoGain != 0 && mode != scaledMode)
        return stereoGain < 0 ? 1.0f : fixedGains[juce::jmin (stereoGain, 4)];
    // Brings the smoothed peak to 92 % of the radius: 0.25 gives a gain of 3.68. Peaks below about
    // 0.038 meet the limit of 24.
    return juce::jlimit (1.0f, largestAutomaticGain, 0.92f / juce::jmax (peakSmoothed, 0.02f));
}

StereometerWidget::Geometry StereometerWidget::geometry() const
{
    const auto m = (float) juce::jmax (getWidth() - 12, 0);
    auto o = (float) juce::jmax (getHeight() - 12, 0);

    Geometry result {};
    if (stereoCorrBar)
    {
        // Bar and gap shrink before anything goes negative. At a height of 112, o is 100: the bar
        // takes 14 from y = 92, the gap 4, and the plot keeps 82.
        const auto t = juce::jmin (o, 14.0f);
        result.bar = { 6.0f, 6.0f + o - t, m, t };
        o = o - t - juce::jmin (o - t, 4.0f);
    }
    result.plot = { 6.0f, 6.0f, m, o };

    if (isPolar() && stereoUnipolar)
    {
        // Only the upper half disc is drawn, so its centre sits half the scope radius (0.47 r)
        // below the middle, which centres the half disc vertically.
        const auto r = juce::jmin (o, m / 2.0f);
        result.centre = { m / 2.0f + 6.0f, o / 2.0f + 6.0f + 0.47f * r };
        result.scopeRadius = 0.94f * r;
    }
    else
    {
        result.centre = { m / 2.0f + 6.0f, o / 2.0f + 6.0f };
        result.scopeRadius = 0.94f * juce::jmin (o, m) / 2.0f;
    }
    return result;
}

juce::Point<float> StereometerWidget::mapPoint (float left, float right, juce::Point<float> centre, float radius, float gain) const
{
    juce::Point<float> point;
    if (isPolar())
    {
        const auto angle = balanceOf (left, right) * std::numbers::pi_v<float> / 2.0f;
        // Points louder than the rim are held on it; the Lissajous branch has no such limit.
        const auto reach = juce::jmin (std::sqrt (left * left + right * right) * halfRoot2 * gain, 1.0f);
        // Pairs with a negative sum go to the lower half, while the balance alone decides the
        // side.
        const auto sign = left + right >= 0.0f ? 1.0f : -1.0f;
        point = { centre.x + std::sin (angle) * radius * reach, centre.y - std::cos (angle) * sign * radius * reach };
    }
    else
    {
        // With this scale |dx| + |dy| equals radius * gain * the larger channel's size, so the
        // outer guide diamond marks a channel reaching 1 after gain.
        const auto k = gain * radius / std::numbers::sqrt2_v<float>;
        point = { centre.x + (left - right) * halfRoot2 * k, centre.y - (left + right) * halfRoot2 * k };
    }

    // Mirrors the lower half upwards, in either kind of plot.
    if (stereoUnipolar)
        point.y = centre.y - std::abs (centre.y - point.y);
    return point;
}

juce::String StereometerWidget::correlationText() const
{
    return "Correlation " + juce::String (correlation, 2);
}

//==============================================================================
void StereometerWidget::saveAttributes (juce::XmlElement& element) const
{
    element.setAttribute (modeKey, mode);
    element.setAttribute (styleKey, style);
    element.setAttribute (dotModeKey, dotMode);
    element.setAttribute (unipolarKey, stereoUnipolar ? 1 : 0);
    element.setAttribute (gainKey, stereoGain);
    element.setAttribute (correlationBarKey, stereoCorrBar ? 1 : 0);
    writeBackdropFlags (element, backdrop);
}

void StereometerWidget::loadAttributes (const juce::XmlElement& element)
{
    setMode (readLayoutInt (element, modeKey, mode));
    setStyle (readLayoutInt (element, styleKey, style));
    setDotMode (readLayoutInt (element, dotModeKey, dotMode));
    setUnipolar (readLayoutFlag (element, unipolarKey, stereoUnipolar));
    setGain (readLayoutInt (element, gainKey, stereoGain));
    setCorrelationBar (readLayoutFlag (element, correlationBarKey, stereoCorrBar));
    // Has to come before the old key is looked at, so that the old switch has the last word on
    // showGuides.
    readBackdropFlags (element, backdrop);

    // old layouts kept the guides' switch under another name
    if (! element.hasAttribute (showGuidesKey) && element.hasAttribute (legacyLimitsKey))
        backdrop.showGuides = readLayoutFlag (element, legacyLimitsKey, true);
    // The backdrop flags change without a setter, so they need a repaint of their own.
    repaint();
}
