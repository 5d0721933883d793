/*
 * Turns the analyser's bins into points about a pixel apart and paints them over a cached backdrop
 * with guides. The tick calls preparePoints, which fills the level points, peak points and
 * highlights in step, so one index serves all three. paint reuses those points and rebuilds them
 * only when the plot or the axis has changed since. The signature is taken from the same points,
 * which lets the tick compare what is shown without drawing it.
 */
#include "canvas/kit/look/ColourMaps.h"
#include "canvas/kit/glow/GlowSetting.h"
#include "canvas/kit/look/Fonts.h"
#include "canvas/kit/look/Theme.h"
#include "widgets/common/ColumnCurve.h"
#include "widgets/common/ContentSignature.h"
#include "widgets/common/WidgetBackdrop.h"
#include "widgets/spectrum/SpectrumAxis.h"
#include "widgets/spectrum/SpectrumWidget.h"

#include <bit>

// How the spectrum paints: guides, then one point per pixel column drawn as bars, a curve with its
// glow and fill, the ghost of the peaks and the readout.

namespace
{
constexpr float plotMargin = 3.0f;
constexpr float spectrumFloorDb = -90.0f;   // the plot shows -90 dB to 0 dB
constexpr int guideFrequencies[] = { 100, 1000, 10000 };
constexpr float guideLevels[] = { -20.0f, -40.0f, -60.0f, -80.0f };
constexpr float curveStrokeWidth = 1.5f;

// Shapes: which of bars, curve and fill a shape draws.
constexpr int barsOnly = 0;
constexpr int curveAndFill = 1;
constexpr int barsAndCurve = 2;

float levelToY (float db, float bottom, float height)
{
    // -90 dB lies on the bottom edge, -45 dB halfway up and 0 dB at the top; levels outside that
    // range are held at the edges.
    return bottom - height * juce::jlimit (0.0f, 1.0f, (db - spectrumFloorDb) / -spectrumFloorDb);
}

juce::String guideLabel (int hertz)
{
    return hertz >= 1000 ? juce::String (hertz / 1000) + "k" : juce::String (hertz);
}

} // namespace

juce::Rectangle<float> SpectrumWidget::plotArea() const
{
    // The 6 is the margin on both sides. A widget smaller than that gets an empty plot, not a
    // negative size.
    return { plotMargin, plotMargin, (float) juce::jmax (getWidth() - 6, 0), (float) juce::jmax (getHeight() - 6, 0) };
}

juce::Colour SpectrumWidget::baseColour() const
{
    // One colour to stand for the whole map: the glow uses it with every map, the stroke only with
    // the accent map.
    return colourMap == accentColourMap ? theme().accent.withAlpha (1.0f) : colourMapColour (colourMap, 0.712f);
}

void SpectrumWidget::preparePoints()
{
    // Stored before the early return, so that paint compares against the latest plot even when
    // there are no points.
    preparedPlot = plotArea();
    levelPoints.clear();
    peakPoints.clear();
    pointHighlights.clear();
    const int bins = analyser.size / 2;
    if (bins < 2)
        return;

    // This must come before collectPoints, which reads the positions, the tilt and the sample rate
    // from the cache.
    updateBinCache (bins, scope.getSampleRate(), preparedPlot.getWidth());
    collectPoints (preparedPlot);
}

juce::uint64 SpectrumWidget::signature() const
{
    // Peaks, highlights and the note count only while they are in use, so hidden data causes no
    // repaint. Shape and colours are not part of it: changing them needs a repaint of its own, as
    // applyColourMap does.
    ContentSignature shown;
    shown.addPoints (levelPoints);
    if (peakHold)
        shown.addPoints (peakPoints);
    if (isHighlighting())
        for (const auto value : pointHighlights)
            shown.addLevel (value);
    if (showNote)
        shown.addText (noteReadout());
    return shown.get();
}

void SpectrumWidget::paint (juce::Graphics& g)
{
    const auto plot = plotArea();
    const auto sampleRate = scope.getSampleRate();
    ContentSignature under;
    // The key holds what the layer's drawing depends on here: both flags, plus the scale and the
    // sample rate that place the guides. A new setting that alters the backdrop or guides has to
    // be added to it.
    under.addWord ((juce::uint64) backdrop.showBg).addWord ((juce::uint64) backdrop.showGuides).addWord ((juce::uint64) scale);
    under.addWord (std::bit_cast<juce::uint64> (sampleRate));
    staticLayer.draw (g, getLocalBounds().toFloat(), under.get(), [this, plot, sampleRate] (juce::Graphics& lg, bool onClear)
    {
        if (backdrop.showBg)
            fillWidgetBackdrop (lg, getLocalBounds().toFloat(), onClear);
        if (backdrop.showGuides)
            paintGuides (lg, plot, sampleRate);
    });

    // the tick's points, unless the plot or the axis changed since
    const int bins = analyser.size / 2;
    // When the plot differs the cache check is skipped, as preparePoints makes it itself. When the
    // check rebuilds the cache, preparePoints finds it current and only collects the points again.
    if (plot != preparedPlot || (bins >= 2 && updateBinCache (bins, sampleRate, plot.getWidth())))
        preparePoints();
    // The fill reads pairs of neighbouring points, so fewer than two must not get past here.
    if (bins < 2 || levelPoints.size() < 2)
        return;

    // The tests exclude rather than select, so a shape outside 0 to 2 draws bars, curve and fill
    // together.
    if (shape != curveAndFill)
        paintBars (g, plot);
    if (shape != barsOnly)
        paintCurve (g, plot);

    if (peakHold)
    {
        ghost.traceCurve (peakPoints);
        ghost.stroke (g, 1.0f, ColumnCurve::Paint::of (theme().textSecondary.withAlpha ((juce::uint8) 178)));
    }

    if (showNote)
        paintReadout (g, plot);
}

void SpectrumWidget::paintGuides (juce::Graphics& g, juce::Rectangle<float> plot, double sampleRate) const
{
    const auto bottom = plot.getBottom();
    g.setFont (getInterfaceFont (10.0f, 400));
    for (const auto hertz : guideFrequencies)
    {
        // A guide at or above the Nyquist frequency would be held at the right edge under a wrong
        // label. At 16 kHz the 10k guide is left out.
        if (hertz >= sampleRate / 2.0)
            continue;
        const auto x = plot.getX() + spectrumAxisPosition (hertz, sampleRate, scale) * plot.getWidth();
        g.setColour (theme().outline);
        g.drawVerticalLine ((int) x, plot.getY(), bottom);
        g.setColour (theme().textMuted);
        g.drawText (guideLabel (hertz), juce::Rectangle<float> (x + 2.0f, bottom - 12.0f, 32.0f, 12.0f),
                    juce::Justification::bottomLeft, true);
    }

    if (plot.isEmpty())
        return;
    g.setColour (theme().outline.withAlpha ((juce::uint8) 128));
    // The cast drops the fraction so that the one pixel line starts on a whole pixel. The -20 dB
    // line sits 70/90 of the height above the bottom.
    for (const auto db : guideLevels)
        g.fillRect (plot.getX(), (float) (int) (bottom - plot.getHeight() * (db - spectrumFloorDb) / -spectrumFloorDb), plot.getWidth(), 1.0f);
}

// Returns true when it had to rebuild. Position and tilt depend only on the five key values, so a
// steady spectrum skips the logarithms for each bin.
bool SpectrumWidget::updateBinCache (int bins, double sampleRate, float plotWidth)
{
    auto& cache = binCache;
    if (cache.bins == bins && cache.sampleRate == sampleRate && cache.width == plotWidth
        && cache.scale == scale && cache.slope == slope)
        return false;

    // The vectors are moved through the new value and back, so their storage is kept and the
    // resize allocates only when the bins outgrow it.
    cache = { bins, sampleRate, plotWidth, scale, slope, std::move (cache.x), std::move (cache.tilt) };
    cache.x.resize ((size_t) bins);
    cache.tilt.resize ((size_t) bins);
    for (int k = 0; k < bins; ++k)
    {
        // At 48 kHz and 2048 samples bin 1 is 23.4 Hz and each further bin adds as much.
        const auto frequency = (float) (sampleRate * k / analyser.size);
        // Measured from the plot's left edge; collectPoints adds the plot's own x.
        cache.x[(size_t) k] = spectrumAxisPosition (frequency, sampleRate, scale) * plotWidth;
        cache.tilt[(size_t) k] = spectrumSlopeOffset (slope, frequency);
    }
    return true;
}

void SpectrumWidget::collectPoints (juce::Rectangle<float> plot)
{
    const auto bottom = plot.getBottom();
    const auto height = plot.getHeight();
    const auto bins = analyser.size / 2;
    const auto highlighted = isHighlighting();
    // New points start at least a pixel after the last, so the width plus a few spare is enough to
    // avoid growing while collecting.
    const auto reserve = (size_t) plot.getWidth() + 8;
    levelPoints.reserve (reserve);
    peakPoints.reserve (reserve);
    pointHighlights.reserve (reserve);

    // The first bin at or above 20 Hz: at 48 kHz and 8192 samples, 3.41 rounds up to bin 4. The
    // loop starts at 1 at the least, which keeps the DC bin out.
    const auto firstBin = (int) std::ceil (spectrumLowestFrequency * analyser.size / binCache.sampleRate);
    for (int k = juce::jmax (1, firstBin); k < bins; ++k)
    {
        // a bin whose frequency rounds below 20 Hz stays off the plot
        if ((float) (binCache.sampleRate * k / analyser.size) < (float) spectrumLowestFrequency)
            continue;

        const auto i = (size_t) k;
        const auto x = binCache.x[i] + plot.getX();
        const auto shown = analyser.fallingLevel[i];
        const auto peak = analyser.peakLevel[i];
        // A bin at the floor takes no tilt; otherwise a positive slope would lift silence off the
        // bottom line at high frequencies.
        const auto levelY = levelToY (shown <= spectrumFloorDb ? spectrumFloorDb : shown + binCache.tilt[i], bottom, height);
        const auto peakY = levelToY (peak <= spectrumFloorDb ? spectrumFloorDb : peak + binCache.tilt[i], bottom, height);
        // 0.5 is the neutral value: highlightFactor turns it into exactly 1.
        const auto value = highlighted && i < highlightValues.size() ? highlightValues[i] : 0.5f;

        // bins within a pixel of the last point merge into it: the louder one wins
        if (! levelPoints.empty() && x - levelPoints.back().x < 1.0f)
        {
            // A smaller y is higher on screen. The point keeps the x of its first bin, so the next
            // distance is measured from there, and it takes the highlight of the bin that won.
            if (levelY < levelPoints.back().y)
            {
                levelPoints.back().y = levelY;
                pointHighlights.back() = value;
            }
            // The peak merges on its own, as the highest peak may belong to a different bin from
            // the loudest level.
            peakPoints.back().y = juce::jmin (peakPoints.back().y, peakY);
            continue;
        }
        levelPoints.emplace_back (x, levelY);
        peakPoints.emplace_back (x, peakY);
        pointHighlights.push_back (value);
    }

    // The first bin usually lies right of 20 Hz, so both lines are stretched to begin at the
    // plot's left edge.
    if (levelPoints.size() >= 2)
    {
        levelPoints.front().x = plot.getX();
        peakPoints.front().x = plot.getX();
    }
}

// Bars and fill share these colours, one for each pixel column, rebuilt when the column count, the
// map or the theme's colours change.
void SpectrumWidget::updateColumnColours (int columns)
{
    auto& cache = columnColours;
    const auto accent = theme().accent, base = theme().plotBackground;
    if (cache.columns == columns && cache.map == colourMap && cache.accent == accent && cache.base == base)
        return;

    cache.columns = columns;
    cache.map = colourMap;
    cache.accent = accent;
    cache.base = base;
    cache.colours.resize ((size_t) columns);
    // Runs from 0.28 of the map to just under 1: the last of 100 columns takes 0.28 + 0.72 * 0.99
    // = 0.993.
    for (int i = 0; i < columns; ++i)
        cache.colours[(size_t) i] = colourMapColour (colourMap, 0.28f + 0.72f * (float) i / (float) columns);
}

void SpectrumWidget::paintBars (juce::Graphics& g, juce::Rectangle<float> plot)
{
    const auto bottom = plot.getBottom();
    // At least one column, so that the index limit below never has its upper bound under its
    // lower.
    const auto columns = juce::jmax (1, juce::roundToInt (plot.getWidth() + plotMargin) - (int) plotMargin);
    updateColumnColours (columns);
    const auto accent = colourMap == accentColourMap;
    const auto accentColour = theme().accent.withAlpha (1.0f);
    const auto barBottom = (int) std::ceil (bottom);

    bars.clear();
    for (size_t i = 0; i < levelPoints.size(); ++i)
    {
        const auto y = levelPoints[i].y;
        // A point on the bottom line has no height and gets no bar.
        if (y >= bottom)
            continue;

        const auto x0 = juce::roundToInt (levelPoints[i].x);
        // Each bar reaches to the next point, which closes the gaps at low frequencies where bins
        // lie many pixels apart. The last bar is about a pixel wide.
        const auto x1 = i + 1 < levelPoints.size() ? juce::roundToInt (levelPoints[i + 1].x) : juce::roundToInt (levelPoints[i].x + 1.0f);
        const auto top = (int) std::floor (y);
        const auto barHeight = barBottom - top;

        // The colours count from the plot's left edge, the points from the widget's, hence the
        // margin taken off.
        const auto source = accent ? accentColour : columnColours.colours[(size_t) juce::jlimit (0, columns - 1, x0 - (int) plotMargin)];
        const auto t = juce::jlimit (0.0f, 1.0f, (bottom - y) / juce::jmax (plot.getHeight(), 1.0f));
        const auto factor = highlightFactor (pointHighlights[i]);
        // Taller bars are brighter, from 0.85 at the bottom to 1 at full height, before the
        // highlight scales them.
        const auto brightness = (0.85f + 0.15f * t) * factor;
        // The fourth value is 2 up to a highlight factor of 1 and 5 at a factor of 2, but no more
        // than the bar's height.
        bars.push_back ({ x0, juce::jmax (1, x1 - x0), top,
                          juce::jlimit (1, juce::jmax (1, barHeight), juce::roundToInt (2.0f + 3.0f * juce::jmax (factor - 1.0f, 0.0f))),
                          scaleColourBrightness (source, brightness, 1.0f), scaleColourBrightness (source, 1.45f * brightness, 1.0f) });
    }
    barWriter.draw (g, barBottom, bars);
}

void SpectrumWidget::paintCurve (juce::Graphics& g, juce::Rectangle<float> plot)
{
    // The fill and the stroke below both use this trace, so it has to come first.
    curve.traceCurve (levelPoints);
    const auto colour = baseColour();

    // The glow is drawn before the fill and the stroke so that it lies beneath them.
    if (isGlowEnabled())
    {
        glow.traceCurve (levelPoints, getWidth());
        glow.draw (g, colour, CurveGlow::strokeRings (curveStrokeWidth, glowFactor()), getHeight());
    }

    if (shape != barsAndCurve)
        paintFill (g, plot);

    if (colourMap == accentColourMap)
    {
        curve.stroke (g, curveStrokeWidth, ColumnCurve::Paint::of (colour));
        return;
    }

    const auto rightEdge = plot.getWidth() + plotMargin;
    juce::ColourGradient gradient (colourMapColour (colourMap, 0.28f), plotMargin, 0.0f, colourMapColour (colourMap, 1.0f), rightEdge, 0.0f, false);
    // Seven inner stops make the blend follow the map, not a straight mix of its ends. Stop 4
    // takes the map at 0.64.
    for (int k = 1; k < 8; ++k)
        gradient.addColour (k / 8.0, colourMapColour (colourMap, 0.28f + 0.72f * (float) k / 8.0f));
    // The strip has one entry for each pixel of the widget's width, so it is remade when the
    // gradient or the width changes.
    if (gradient != strokeGradient || (int) strokeStrip.size() != getWidth())
    {
        strokeGradient = gradient;
        ColumnCurve::makeStrip (strokeStrip, gradient, getWidth(), ColumnCurve::Paint::Along::x);
    }
    curve.stroke (g, curveStrokeWidth, ColumnCurve::Paint::of (strokeStrip, ColumnCurve::Paint::Along::x));
}

// The glow has one strength for the whole curve, taken from the largest highlight value. With an
// amount of 0.5 and a largest value of 1 it is 1.5; it never drops below 0.25, so some glow
// remains.
float SpectrumWidget::glowFactor() const
{
    if (! isHighlighting() || pointHighlights.empty())
        return 1.0f;
    const auto loudest = juce::jmax (0.0f, *std::max_element (pointHighlights.begin(), pointHighlights.end()));
    return juce::jmax (0.25f, 1.0f + highlightAmount * (2.0f * loudest - 1.0f));
}

// Relies on paintCurve having just traced the level points. Accent fills are fainter than those
// from a colour map.
void SpectrumWidget::paintFill (juce::Graphics& g, juce::Rectangle<float> plot)
{
    const auto columns = juce::jmax (1, juce::roundToInt (plot.getWidth() + plotMargin) - (int) plotMargin);
    updateFillColours (columns, colourMap == accentColourMap ? 0.55f : 0.85f);
    curve.fillUnder (g, plot.getBottom(), ColumnCurve::Paint::of (fillColours, ColumnCurve::Paint::Along::x));
}

void SpectrumWidget::updateFillColours (int columns, float fillAlpha)
{
    const auto highlighted = isHighlighting();
    const auto accent = theme().accent, base = theme().plotBackground;
    // Highlights can change with every tick, so the colours are kept only when highlighting is off
    // now and was off at the last build. That forces one rebuild after it is switched off. The
    // alpha needs no place in the key because it follows from the map.
    if (! highlighted && ! fillKey.highlighted && fillKey.columns == columns && fillKey.map == colourMap && fillKey.accent == accent
        && fillKey.base == base)
        return;
    fillKey = { columns, colourMap, accent, base, highlighted };
    updateColumnColours (columns);

    // one colour per pixel column from the widget's left edge; the plot's first column's stands
    // in the margin
    const auto useAccent = colourMap == accentColourMap;
    const auto accentColour = accent.withAlpha (1.0f);
    fillColours.resize ((size_t) (columns + (int) plotMargin));
    size_t j = 0;
    for (int i = 0; i < columns; ++i)
    {
        // the highlight between the two points around this column
        const auto x = (float) i + plotMargin;
        // Columns and points both run left to right, so j only moves forward and the points are
        // walked once. It stops at the second last point, which keeps j + 1 valid.
        while (j + 2 < levelPoints.size() && levelPoints[j + 1].x < x)
            ++j;
        // The least span avoids a division by zero; the limit on the fraction holds columns
        // outside the two points at the nearer point's value.
        const auto span = juce::jmax (levelPoints[j + 1].x - levelPoints[j].x, 1.0e-4f);
        const auto fraction = juce::jlimit (0.0f, 1.0f, (x - levelPoints[j].x) / span);
        const auto value = pointHighlights[j] + (pointHighlights[j + 1] - pointHighlights[j]) * fraction;
        const auto factor = highlightFactor (value);
        const auto source = useAccent ? accentColour : columnColours.colours[(size_t) i];
        // The factor scales the opacity as well as the brightness, so weak parts of the spectrum
        // fade towards the background.
        fillColours[(size_t) i + (size_t) plotMargin] = scaleColourBrightness (source, factor, factor * fillAlpha).getPixelARGB();
    }
    std::fill_n (fillColours.begin(), (size_t) plotMargin, fillColours[(size_t) plotMargin]);
}

void SpectrumWidget::paintReadout (juce::Graphics& g, juce::Rectangle<float> plot) const
{
    const auto text = noteReadout();
    if (text.isEmpty())
        return;
    g.setColour (theme().textPrimary);
    g.setFont (getFont (13.0f, 600));
    // Inset 6 px from the plot on each side; the height is held to 16 px so that the text stays in
    // the top corner.
    const juce::Rectangle<float> box (9.0f, 9.0f, juce::jmax (plot.getWidth() - 12.0f, 0.0f),
                                      juce::jmin (juce::jmax (plot.getHeight() - 12.0f, 0.0f), 16.0f));
    g.drawText (text, box, juce::Justification::topRight, true);
}
