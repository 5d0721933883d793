/*
 * Turns the newest audio into one coloured line per tick. resized() has to come first: it builds
 * the ring, whose row count sets both the automatic FFT order and the analysis axis. tick() then
 * measures power per row, smooths it, converts it to tilted decibels and looks up colours before
 * handing the line to the ring. paint() only draws that stored picture, so changes to analysis or
 * colour settings show in new lines, not in old ones.
 */
#include "widgets/spectrogram/SpectrogramWidget.h"
#include "canvas/kit/look/ColourMaps.h"
#include "canvas/kit/look/Theme.h"
#include "widgets/common/ScopeFrames.h"
#include "widgets/common/WidgetAttributes.h"

#include <limits>

namespace
{
constexpr float spectrogramFloorDb = -100.0f;
// From this weight on, the old value would contribute at most a thousandth, so tick() skips the
// smoothing.
constexpr float noSmoothingFrom = 0.999f;
constexpr juce::uint32 unpreparedBackground = 0xFF0A0A0C;

// Automatic orders by the frequency axis's length in pixels.
constexpr int largeAxis = 420;
constexpr int mediumAxis = 240;

constexpr float spectrogramMaxFloat = std::numeric_limits<float>::max();

// The layout keys, in the order they are written.
constexpr const char* reassignKey = "reassign";
constexpr const char* smoothingKey = "smoothAlpha";
constexpr const char* spectrogramAutoFftKey = "autoFft";
constexpr const char* spectrogramOrderKey = "fftOrder";
constexpr const char* tiltKey = "tilt";
constexpr const char* spectrogramColourMapKey = "colorMap";
constexpr const char* orientationKey = "spectroOrient";
constexpr const char* curveKey = "spectroCurve";
constexpr const char* boostKey = "spectroBoost";
} // namespace

// Keeps a reference only, so the buffer must outlive the widget. Nothing is analysed until
// resized() has set prepared.
SpectrogramWidget::SpectrogramWidget (ScopeBuffer& scopeBuffer)
    : scope (scopeBuffer)
{
}

SpectrogramWidget::~SpectrogramWidget() = default;

std::unique_ptr<VizWidget> makeSpectrogramWidget (ScopeBuffer& scopeBuffer)
{
    return std::make_unique<SpectrogramWidget> (scopeBuffer);
}

//==============================================================================
void SpectrogramWidget::setReassign (bool sharp) { reassign = sharp; }
void SpectrogramWidget::setColourMap (int mapId) { colourMap = mapId; }
void SpectrogramWidget::setCurve (int newCurve) { curve = newCurve; }

void SpectrogramWidget::setSmoothing (float alpha)
{
    // The comparison also rejects NaN, and the cap turns infinity into a finite weight, which
    // tick() treats as no smoothing.
    if (alpha > 0.0f)
        smoothAlpha = juce::jmin (alpha, spectrogramMaxFloat);
}

void SpectrogramWidget::setAutoFft (bool automatic)
{
    autoFft = automatic;
    // The automatic order needs the ring's row count; before preparation only the flag is kept and
    // resized() picks the order later.
    if (autoFft && prepared)
    {
        requestedOrder = automaticOrder();
        analyser.setOrder (requestedOrder);
    }
}

void SpectrogramWidget::setFftOrder (int order)
{
    // Leaves autoFft alone: while that is on, the next resized() replaces this order.
    requestedOrder = juce::jlimit (SpectrogramAnalyser::minOrder, SpectrogramAnalyser::maxOrder, order);
    analyser.setOrder (requestedOrder);
}

void SpectrogramWidget::setTilt (float dbPerOctave)
{
    if (std::isfinite (dbPerOctave))
        tilt = dbPerOctave;
}

void SpectrogramWidget::setBoost (float newBoost)
{
    if (std::isfinite (newBoost))
        boost = newBoost;
}

void SpectrogramWidget::setOrientation (int newOrientation)
{
    const auto vertical = newOrientation != 0;
    const auto changed = vertical != isVertical();
    // Stored before resized(), which reads it through isVertical(). The raw number is kept for
    // saving, but going from 1 to 2 is no change and leaves the picture alone.
    orientation = newOrientation;
    if (! changed)
        return;
    history.clear();
    resized();
    repaint();
}

void SpectrogramWidget::applyColourMap (int mapId)
{
    colourMap = mapId;
    repaint();
}

int SpectrogramWidget::automaticOrder() const noexcept
{
    // Depends on the orientation as well as the size: a 600 x 300 widget has 300 rows and gets
    // order 12 when horizontal, but 600 rows and order 13 when vertical.
    const auto length = ring.getRows();
    return length >= largeAxis ? 13 : length >= mediumAxis ? 12 : 11;
}

SpectrogramAnalyser::Axis SpectrogramWidget::axis() const
{
    // Read on each call, so a new sample rate reaches the axis at the next tick.
    const auto sampleRate = scope.getSampleRate();
    return { ring.getRows(), SpectrogramAnalyser::Axis::topFor (sampleRate), sampleRate };
}

int SpectrogramWidget::intensityIndex (float levelDb, int intensityCurve, float brightness) noexcept
{
    // -90 dB is the map's start; Logarithmic reaches its end at -6 dB, Linear by amplitude too
    const auto above = levelDb + 90.0f;
    // At -48 dB above is 42: Logarithmic gives 42 / 84 = 0.5 and, without brightness, index 128;
    // Linear gives 10^2.1 / 10^4.2, about 0.008, and index 2.
    const auto amount = intensityCurve == 1 ? juce::jlimit (0.0f, 1.0f, std::pow (10.0f, above / 20.0f) / std::pow (10.0f, 4.2f))
                                            : juce::jlimit (0.0f, 1.0f, above / 84.0f);
    // The amount is already limited to 0..1 here, so brightness scales the position on the map:
    // 0.5 doubles it, and the second limit holds the result at the map's end.
    const auto value = juce::jlimit (0.0f, 1.0f, (1.0f + 2.0f * brightness) * amount);
    return juce::jlimit (0, 255, (int) (255.0f * value + 0.5f));
}

//==============================================================================
void SpectrogramWidget::resized()
{
    // Comes before the order is chosen, as automaticOrder() reads the new ring's rows.
    ring.rebuild (getWidth(), getHeight(), isVertical());
    prepared = true;
    if (autoFft)
        requestedOrder = automaticOrder();
    analyser.setOrder (requestedOrder);
    // The old powers belong to the old rows; tick() starts again from zeros when the sizes differ.
    history.clear();
    alikeLines = 0;
}

void SpectrogramWidget::tick()
{
    if (! prepared || ! ring.isValid() || ! analyser.isReady())
        return;

    // The order fixes how many frames are read, so the mid block matches the transform's length.
    const auto n = analyser.getSize();
    scope.readLatestWithMid (left, right, mid, n);

    const auto rows = axis();
    const auto count = (size_t) rows.rows;
    rowLevels.assign (count, spectrogramFloorDb);
    rowPowers.assign (count, 0.0f);
    // silence transforms to nothing: every row stays without power
    if (! ScopeFrames::allZero (mid.getRawDataPointer(), mid.size()))
    {
        if (reassign)
            analyser.measureSharp (mid.getRawDataPointer(), rows, rowPowers);
        else
            analyser.measureClassic (mid.getRawDataPointer(), rows, rowPowers);
    }

    if (smoothAlpha < noSmoothingFrom)
    {
        // Starting from zero, a steady power of 4 at weight 0.75 gives 3, then 3.75. The result
        // goes back into rowPowers, so levels and colours use the smoothed power.
        if (history.size() != count)
            history.assign (count, 0.0f);
        for (size_t i = 0; i < count; ++i)
            history[i] = rowPowers[i] = (1.0f - smoothAlpha) * history[i] + smoothAlpha * rowPowers[i];
    }

    // amplitude relative to a full-scale sine, then the tilt above 1 kHz
    const auto toAmplitude = 20.0f * std::log10 (2.0f / (float) n);
    updateColourTable();
    column.resize (count);
    for (size_t i = 0; i < count; ++i)
    {
        const auto power = rowPowers[i];
        // Zero power has no finite logarithm and takes the floor directly. The factor is 10
        // because power is squared amplitude; at 4096 frames the offset is about -66.2 dB.
        auto level = power > 0.0f ? juce::jmax (10.0f * std::log10 (power) + toAmplitude, spectrogramFloorDb) : spectrogramFloorDb;
        // The lower limit of 1 makes the logarithm 0 up to 1 kHz, so low rows stay untilted. At 3
        // dB per octave a 4 kHz row gains 6 dB.
        level += tilt * (float) std::log2 (juce::jmax (rows.frequencyOf ((double) i) / 1000.0, 1.0));
        rowLevels[i] = level;
        column[i] = colourTable.colours[(size_t) intensityIndex (level, curve, boost)];
    }

    // once every line of the picture is alike (silence that has scrolled through), moving it on
    // changes nothing
    alikeLines = column == previousColumn ? juce::jmin (alikeLines + 1, ring.getColumns()) : 1;
    previousColumn = column;
    ring.writeColumn (column);
    ++linesWritten;
    // With 300 lines, it takes 300 equal columns in a row before the constant 0 replaces the
    // running count; one differing column starts the count again.
    repaintWhenChanged (alikeLines >= ring.getColumns() ? 0 : linesWritten);
}

void SpectrogramWidget::updateColourTable()
{
    auto& table = colourTable;
    const auto accent = theme().accent, base = theme().plotBackground;
    // The theme's colours are part of the check, so a theme change rebuilds the table at the next
    // tick, while unchanged ticks skip 256 colour computations.
    if (table.map == colourMap && table.accent == accent && table.base == base)
        return;

    table.map = colourMap;
    table.accent = accent;
    table.base = base;
    // The exponent keeps both ends of the map and lowers the middle: entry 128 reads the map at
    // about 0.42 instead of 0.5.
    for (size_t i = 0; i < table.colours.size(); ++i)
        table.colours[i] = colourMapColour (colourMap, std::pow ((float) i / 255.0f, 1.25f));
}

void SpectrogramWidget::paint (juce::Graphics& g)
{
    if (prepared && ring.isValid())
        ring.paint (g);
    else if (backdrop.showBg)
        g.fillAll (juce::Colour (unpreparedBackground));
}

//==============================================================================
void SpectrogramWidget::saveAttributes (juce::XmlElement& element) const
{
    // Keys and meanings must match loadAttributes(), which passes the current values as fallbacks.
    writeFlagAttribute (element, reassignKey, reassign);
    writeFloatAttribute (element, smoothingKey, smoothAlpha);
    writeFlagAttribute (element, spectrogramAutoFftKey, autoFft);
    // before the first preparation the order asked for is the one to keep
    element.setAttribute (spectrogramOrderKey, analyser.getOrder() < 0 ? requestedOrder : analyser.getOrder());
    writeFloatAttribute (element, tiltKey, tilt);
    element.setAttribute (spectrogramColourMapKey, colourMap);
    element.setAttribute (orientationKey, orientation);
    element.setAttribute (curveKey, curve);
    writeFloatAttribute (element, boostKey, boost);
    writeBackdropFlags (element, backdrop);
}

void SpectrogramWidget::loadAttributes (const juce::XmlElement& element)
{
    setReassign (readLayoutFlag (element, reassignKey, reassign));
    setSmoothing ((float) readLayoutReal (element, smoothingKey, smoothAlpha));
    const auto automatic = readLayoutFlag (element, spectrogramAutoFftKey, autoFft);
    // A stored order counts only when Auto is off; otherwise setAutoFft() or resized() picks one
    // from the axis.
    if (! automatic)
        setFftOrder (readLayoutInt (element, spectrogramOrderKey, requestedOrder));
    setAutoFft (automatic);
    setTilt (readFloatAttribute (element, tiltKey, tilt, -spectrogramMaxFloat, spectrogramMaxFloat));
    setColourMap (readLayoutInt (element, spectrogramColourMapKey, colourMap));
    // May call resized(), which uses autoFft and requestedOrder, so both are loaded before it.
    setOrientation (readLayoutInt (element, orientationKey, orientation));
    setCurve (readLayoutInt (element, curveKey, curve));
    setBoost (readFloatAttribute (element, boostKey, boost, -spectrogramMaxFloat, spectrogramMaxFloat));
    readBackdropFlags (element, backdrop);
    // Most setters above do not repaint by themselves, so one request here covers them.
    repaint();
}
