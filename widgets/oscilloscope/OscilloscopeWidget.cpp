/*
 * Reads the newest samples on each tick, condenses the trace they would draw into a signature and
 * passes that on, so that an unchanged picture need not be painted again. Painting works from the
 * samples the last tick left behind and reads nothing itself. Both sides get the shown range and
 * the points from the same helpers, which keeps the signature true to the picture. The still
 * backdrop is drawn first, then the trace, either in one paint or coloured column by column from
 * the band colours.
 */
#include "widgets/oscilloscope/OscilloscopeWidget.h"
#include "canvas/kit/look/ColourMaps.h"
#include "canvas/kit/glow/GlowSetting.h"
#include "canvas/kit/look/Theme.h"
#include "widgets/common/ContentSignature.h"
#include "widgets/common/ScopeFrames.h"
#include "widgets/common/WidgetAttributes.h"
#include "widgets/common/WidgetBackdrop.h"

namespace
{
constexpr int fewestSamples = 64;
constexpr int mostSamples = 16384;

constexpr float fullScale = 0.9f;   // of the half height
constexpr float strokeWidth = 1.5f;
constexpr float glowRadius = 30.0f;
constexpr int glowFade = 12;
constexpr int scopeGlowStyle = 5;
constexpr juce::uint8 segmentAlpha = 242;

// The layout keys, in the order they are written.
constexpr const char* timeKey = "timeMs";
constexpr const char* triggerKey = "trigger";
constexpr const char* colourModeKey = "colorMode";
} // namespace

OscilloscopeWidget::OscilloscopeWidget (ScopeBuffer& scopeBuffer)
    : scope (scopeBuffer)
{
    glow.setStyle (scopeGlowStyle);
}

OscilloscopeWidget::~OscilloscopeWidget() = default;

std::unique_ptr<VizWidget> makeOscilloscopeWidget (ScopeBuffer& scopeBuffer)
{
    return std::make_unique<OscilloscopeWidget> (scopeBuffer);
}

//==============================================================================
void OscilloscopeWidget::setTimeMs (float milliseconds)
{
    // NaN and infinity are dropped and the old window stays. Any finite value is stored, even a
    // negative one, since tick limits the length in samples.
    if (std::isfinite (milliseconds))
        timeMs = milliseconds;
}

void OscilloscopeWidget::setTrigger (bool on) { trigger = on; }
void OscilloscopeWidget::setColourMode (int mode) { colourMode = mode; }

// Map ids from 1 up are stored one higher to skip the band mode: map 1 becomes mode 2, and
// paintTrace takes the one off again. Zero or less means the accent.
void OscilloscopeWidget::applyColourMap (int mapId)
{
    // the app-wide map never picks band colours
    colourMode = mapId <= 0 ? accentColours : mapId + 1;
    repaint();
}

//==============================================================================
void OscilloscopeWidget::tick()
{
    // limited before rounding, so that a huge window cannot overflow
    const auto sampleRate = scope.getSampleRate();
    // At 48000 Hz a window of 20 ms gives 960 samples, and 1920 are read; 1 ms would give 48 and
    // is raised to 64.
    windowSamples = ScopeFrames::windowLength ((double) timeMs * sampleRate / 1000.0, fewestSamples, mostSamples);
    scope.readLatestWithMid (left, right, mid, 2 * windowSamples);

    if (colourMode == bandColours)
    {
        bandFilters.track (sampleRate);
        sampleColours.resize ((size_t) mid.size());
        // The whole read is coloured, not just the newest window, because the trigger can move the
        // start back into the older half.
        for (int i = 0; i < mid.size(); ++i)
            sampleColours[(size_t) i] = bandFilters.colourOf (mid.getUnchecked (i));
    }

    // the trace as drawn: silence draws the same flat line tick after tick
    ContentSignature shown;
    if (mid.size() >= 2)
    {
        const auto length = shownLength();
        const auto start = traceStart();
        const auto step = pointStep (length);
        // The height of each point is enough, as its x follows from k, the length and the width.
        for (int k = 0; k < length; k += step)
            shown.addPosition (pointOf (k, start, length).y);
        // Every shown sample's colour counts here, not one per step, because paintSegments picks
        // its colours at a spacing of its own.
        if (colourMode == bandColours && sampleColours.size() == (size_t) mid.size())
            for (int k = 0; k < length; ++k)
                shown.addColour (sampleColours[(size_t) (start + k)]);
    }
    repaintWhenChanged (shown.get());
}

// With 4800 samples on 300 pixels the step is 4800 / 600 = 8. The inner limit avoids a division by
// zero at no width, and the outer one keeps the step at 1 or more, without which the loops over k
// would never end.
int OscilloscopeWidget::pointStep (int length) const noexcept
{
    // about two points a pixel
    return juce::jmax (1, length / juce::jmax (1, (int) (2.0f * (float) getWidth())));
}

int OscilloscopeWidget::shownLength() const noexcept
{
    // At least 2, so that pointOf never divides by zero. That holds even when mid is empty, so
    // callers must check mid.size() before they read samples.
    return juce::jlimit (2, juce::jmax (2, mid.size()), windowSamples);
}

int OscilloscopeWidget::traceStart() const noexcept
{
    // With 1920 samples and a window of 960, newest is 960. The search runs backwards from there,
    // so it finds the latest crossing, and any start it returns still has 960 samples after it. It
    // stops at 1 because it reads the sample before j. With no crossing, as in silence, the newest
    // window is shown.
    const auto newest = mid.size() - shownLength();
    if (trigger)
        for (int j = newest; j >= 1; --j)
            if (mid.getUnchecked (j - 1) <= 0.0f && mid.getUnchecked (j) > 0.0f)
                return j;
    return juce::jmax (0, newest);
}

//==============================================================================
juce::Point<float> OscilloscopeWidget::pointOf (int sample, int start, int length) const noexcept
{
    const auto width = (float) getWidth();
    const auto centre = (float) getHeight() / 2.0f;
    const auto value = juce::jlimit (-1.0f, 1.0f, mid.getUnchecked (start + sample));
    // Screen y grows downwards, hence the minus. At a height of 200 the centre is 100, so a sample
    // of 1 lands at y = 10 and one of -1 at 190.
    return { (float) sample * width / (float) (length - 1), centre - value * fullScale * centre };
}

void OscilloscopeWidget::paint (juce::Graphics& g)
{
    ContentSignature under;
    // The two switches decide what the still layer contains, so they make up its signature.
    under.addWord ((juce::uint64) backdrop.showBg).addWord ((juce::uint64) backdrop.showGuides);
    const auto bounds = getLocalBounds().toFloat();
    const auto plain = backdrop.showBg ? widgetBackdropPlain (bounds) : std::nullopt;
    staticLayer.draw (g, bounds, under.get(), [this, bounds] (juce::Graphics& lg, bool)
    {
        if (backdrop.showBg)
            fillWidgetBackdropEnds (lg, bounds);
        if (backdrop.showGuides)
        {
            lg.setColour (theme().outline);
            lg.fillRect (0, (int) ((float) getHeight() / 2.0f), getWidth(), 1);
        }
    }, plain);

    if (mid.size() < 2)
        return;

    const auto length = shownLength();
    const auto start = traceStart();
    const auto step = pointStep (length);
    // After a switch to band colours, sampleColours can be empty or of another length until the
    // next tick. The size check keeps the index in range, and the trace is drawn in the accent
    // meanwhile.
    if (colourMode == bandColours && sampleColours.size() == (size_t) mid.size())
        paintSegments (g, start, length, step);
    else
        paintTrace (g, start, length, step);
}

void OscilloscopeWidget::paintSegments (juce::Graphics& g, int start, int length, int step)
{
    // about one segment a pixel, each in the colour of the sample it ends on: the columns take
    // the colour of the segment that crosses their middle
    const auto segment = juce::jmax (step, length / juce::jmax (1, getWidth()));
    tracePoints.clear();
    for (int k = 0; k < length; k += segment)
        tracePoints.push_back (pointOf (k, start, length));
    // At a width of 0 or 1 the segment is as long as the window and leaves a single point.
    // Returning here also makes sure that the first value of ending, 1, is a valid index.
    if (tracePoints.size() < 2)
        return;

    segmentColours.resize ((size_t) getWidth());
    size_t ending = 1;
    for (int x = 0; x < getWidth(); ++x)
    {
        // Columns and points both run from left to right, so ending only moves forward and one
        // pass serves the whole width. It stops at the last point, which colours whatever columns
        // remain.
        while (ending + 1 < tracePoints.size() && tracePoints[ending].x < (float) x + 0.5f)
            ++ending;
        // Point number ending was taken at k = ending * segment, which is below length, so this
        // index stays inside the shown samples.
        segmentColours[(size_t) x] = sampleColours[(size_t) (start + (int) ending * segment)].withAlpha (segmentAlpha).getPixelARGB();
    }
    curve.traceLines (tracePoints);
    curve.stroke (g, strokeWidth, ColumnCurve::Paint::of (segmentColours, ColumnCurve::Paint::Along::x));
}

void OscilloscopeWidget::paintTrace (juce::Graphics& g, int start, int length, int step)
{
    tracePoints.clear();
    for (int k = 0; k < length; k += step)
        tracePoints.push_back (pointOf (k, start, length));

    // Only meaningful when byMap is true; the accent and band modes give -1 and 0 here and never
    // look up a map.
    const auto map = colourMode - 1;
    const auto byMap = colourMode > bandColours;
    const auto accent = theme().accent.withAlpha (1.0f);

    // the glow of the style's blurred layers, faded towards the edges; drawn from the trace's
    // columns, as a full-size blurred mask of a new trace each frame costs far more
    if (isGlowEnabled())
    {
        const auto glowColour = byMap ? colourMapColour (map, 0.75f) : accent;
        // configure has to come before getShadow, which supplies the layers that traceGlow draws.
        glow.configure (glowColour, glowRadius, 1.0f);
        traceGlow.traceLines (tracePoints, getWidth());
        traceGlow.draw (g, glowColour, CurveGlow::shadowRings (glow.getShadow(), strokeWidth), getHeight(), glowFade);
    }

    curve.traceLines (tracePoints);
    if (! byMap)
    {
        curve.stroke (g, strokeWidth, ColumnCurve::Paint::of (accent));
        return;
    }

    // brightest at the top and bottom, darkest on the centre line
    const auto middle = (float) getWidth() / 2.0f;
    juce::ColourGradient gradient (colourMapColour (map, 1.0f), middle, 0.0f, colourMapColour (map, 1.0f), middle, (float) getHeight(), false);
    gradient.addColour (0.5, colourMapColour (map, 0.5f));
    // The strip holds one colour per pixel row and is kept between frames; it is made again only
    // when the colours or the size have changed.
    if (gradient != traceGradient || (int) traceStrip.size() != getHeight())
    {
        traceGradient = gradient;
        ColumnCurve::makeStrip (traceStrip, gradient, getHeight(), ColumnCurve::Paint::Along::y);
    }
    curve.stroke (g, strokeWidth, ColumnCurve::Paint::of (traceStrip, ColumnCurve::Paint::Along::y));
}

//==============================================================================
void OscilloscopeWidget::saveAttributes (juce::XmlElement& element) const
{
    writeFloatAttribute (element, timeKey, timeMs);
    writeFlagAttribute (element, triggerKey, trigger);
    element.setAttribute (colourModeKey, colourMode);
    writeBackdropFlags (element, backdrop);
}

void OscilloscopeWidget::loadAttributes (const juce::XmlElement& element)
{
    // The limits span the whole float range, so the stored number comes back as written and tick
    // alone restricts the window.
    setTimeMs (readFloatAttribute (element, timeKey, timeMs, std::numeric_limits<float>::lowest(), std::numeric_limits<float>::max()));
    setTrigger (readLayoutFlag (element, triggerKey, trigger));
    setColourMode (readLayoutInt (element, colourModeKey, colourMode));
    readBackdropFlags (element, backdrop);
    // The setters above only store their values, so the repaint is asked for here.
    repaint();
}
