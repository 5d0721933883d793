/*
 * Drives the spectrum from samples to a repaint. Each tick picks the transform size, reads the
 * latest mid signal, measures it, moves the falling levels and peaks, updates the highlight, then
 * prepares the points and compares their signature. Later steps read what earlier ones wrote, so
 * their order matters. The setters limit or reject bad numbers where it matters to the levels, and
 * loading a layout goes through them too.
 */
#include "widgets/spectrum/SpectrumWidget.h"
#include "engine/theory/NoteNaming.h"
#include "widgets/common/ScopeFrames.h"
#include "widgets/common/WidgetAttributes.h"

#include <limits>

namespace
{
constexpr int defaultOrder = 11;
constexpr int wideOrder = 12;
constexpr int wideFromWidth = 451;   // wider than 450 px analyses 4096 samples

constexpr float minimumFall = 0.01f;
// Peaks fall at 0.42 of the levels' speed, so the ghost trails behind the curve.
constexpr float peakFallFactor = 0.42f;
constexpr float peakHoldSeconds = 0.75f;
constexpr double firstStepSeconds = 1.0 / 60.0;
constexpr double shortestStepSeconds = 1.0 / 240.0;
constexpr double longestStepSeconds = 0.1;

// The highlight's reference falls at 20 dB a second; the Contrast averages follow the levels with
// a time constant of about 5.6 s; a pause of more than half a second starts both afresh.
constexpr float referenceFallPerSecond = 20.0f;
constexpr double averagingRate = 0.003;
constexpr juce::uint32 longestHighlightGapMs = 500;
constexpr float highlightFloor = 1.0e-4f;

constexpr float spectrumMaxFloat = std::numeric_limits<float>::max();

// The layout keys, in the order they are written.
constexpr const char* spectrumAutoFftKey = "autoFFT";
constexpr const char* spectrumOrderKey = "fftOrder";
constexpr const char* scaleKey = "scale";
constexpr const char* shapeKey = "spectrumShape";
constexpr const char* showNoteKey = "showNote";
constexpr const char* peakHoldKey = "spectrumPeakHold";
constexpr const char* slopeKey = "spectrumSlope";
constexpr const char* fallKey = "spectrumFall";
constexpr const char* spectrumColourMapKey = "colorMap";
constexpr const char* highlightKey = "highlight";
constexpr const char* amountKey = "highlightAmount";
} // namespace

SpectrumWidget::SpectrumWidget (ScopeBuffer& scopeBuffer)
    : scope (scopeBuffer),
      clocks { [] { return juce::Time::getMillisecondCounterHiRes(); }, [] { return juce::Time::getMillisecondCounter(); } }
{
    analyser.setOrder (defaultOrder);
    // Goes through the setter so that the peaks' fall is set along with it, here to about 1.01 dB
    // a sixtieth.
    setFall (2.4f);
}

SpectrumWidget::~SpectrumWidget() = default;

std::unique_ptr<VizWidget> makeSpectrumWidget (ScopeBuffer& scopeBuffer)
{
    return std::make_unique<SpectrumWidget> (scopeBuffer);
}

//==============================================================================
void SpectrumWidget::setAutoFft (bool automatic) { autoFft = automatic; }
// Holds only while Auto is off; otherwise the next tick sets the order from the width.
void SpectrumWidget::setFftOrder (int order) { analyser.setOrder (order); }
void SpectrumWidget::setScale (int newScale) { scale = newScale; }
void SpectrumWidget::setShape (int newShape) { shape = newShape; }
void SpectrumWidget::setShowNote (bool show) { showNote = show; }
void SpectrumWidget::setPeakHold (bool hold) { peakHold = hold; }
void SpectrumWidget::setColourMap (int mapId) { colourMap = mapId; }

void SpectrumWidget::setSlope (float dbPerOctave)
{
    // A NaN or infinite slope would spread through the tilt into every point, so the old slope
    // stays.
    if (std::isfinite (dbPerOctave))
        slope = dbPerOctave;
}

void SpectrumWidget::setFall (float dbPerSixtieth)
{
    // NaN is turned away here because a limit cannot order it. Infinity passes on and becomes the
    // largest float.
    if (std::isnan (dbPerSixtieth))
        return;
    analyser.fallRate = juce::jlimit (minimumFall, spectrumMaxFloat, dbPerSixtieth);
    analyser.peakFallRate = peakFallFactor * analyser.fallRate;
}

void SpectrumWidget::setHighlight (int mode)
{
    mode = juce::jlimit (0, 2, mode);
    // A new mode starts the reference and the averages afresh; setting the same mode again leaves
    // them running.
    if (mode != highlight.mode)
        highlightPrimed = false;
    highlight.mode = mode;
}

void SpectrumWidget::setHighlightAmount (float amount)
{
    if (! std::isnan (amount))
        highlightAmount = juce::jlimit (0.0f, 1.0f, amount);
}

void SpectrumWidget::applyColourMap (int mapId)
{
    colourMap = mapId;
    repaint();
}

bool SpectrumWidget::isHighlighting() const noexcept
{
    // A negligible amount counts as off, which also spares the work on each bin.
    return highlight.mode != 0 && highlightAmount > highlightFloor;
}

float SpectrumWidget::highlightFactor (float value) const noexcept
{
    // With the amount at 1, a value of 1 doubles the brightness, 0.5 leaves it alone and 0 would
    // give none, so it is held at 0.15.
    return isHighlighting() ? juce::jmax (0.15f, 1.0f + highlightAmount * (2.0f * value - 1.0f)) : 1.0f;
}

//==============================================================================
void SpectrumWidget::tick()
{
    // This comes before the read because the analyser's size decides how many samples are fetched.
    if (autoFft)
        analyser.setOrder (getWidth() >= wideFromWidth ? wideOrder : defaultOrder);

    // silence transforms to nothing: every bin at the floor
    scope.readLatestWithMid (left, right, mid, analyser.size);
    if (ScopeFrames::allZero (mid.getRawDataPointer(), mid.size()))
        std::fill (analyser.level.begin(), analyser.level.end(), FftAnalyser::floorDb);
    else
        analyser.measure (mid.getRawDataPointer());

    const auto now = clocks.highResolutionMs();
    // The limits keep a stall from dropping the whole curve at once: a pause of 500 ms counts as
    // 100 ms. The first tick has no earlier time to measure from and takes a sixtieth.
    const auto seconds = ticked ? juce::jlimit (shortestStepSeconds, longestStepSeconds, (now - previousTickMs) / 1000.0)
                                : firstStepSeconds;
    ticked = true;
    previousTickMs = now;
    updateBins (seconds);

    if (isHighlighting())
        updateHighlight();
    else
        highlightValues.clear();

    // a silent spectrum stands still once every bin and peak has fallen to the floor
    preparePoints();
    // The signature reads the points, so they must already be prepared for this tick.
    repaintWhenChanged (signature());
}

void SpectrumWidget::updateBins (double seconds)
{
    // instant attack; the fall and the peaks' fall are given per sixtieth of a second
    const auto step = (float) seconds;
    // A fall of 2.4 is 144 dB a second, so the speed on screen does not depend on how often the
    // tick comes.
    const auto fall = analyser.fallRate * 60.0f * step;
    const auto peakFall = analyser.peakFallRate * 60.0f * step;

    for (size_t k = 0; k < analyser.level.size(); ++k)
    {
        const auto current = analyser.level[k];
        auto& shown = analyser.fallingLevel[k];
        // The fall stops at the measured level, so the shown level is never below it.
        shown = current > shown ? current : juce::jmax (shown - fall, current);

        auto& peak = analyser.peakLevel[k];
        auto& hold = analyser.holdTime[k];
        // A new peak restarts the hold. After 0.75 s without a higher level the peak sinks, but
        // not below the shown level, which has already been moved for this step.
        if (current > peak)
        {
            peak = current;
            hold = peakHoldSeconds;
        }
        else if (hold > 0.0f)
        {
            hold -= step;
        }
        else
        {
            peak = juce::jmax (peak - peakFall, shown);
        }
    }
}

void SpectrumWidget::updateHighlight()
{
    const auto bins = analyser.fallingLevel.size();
    // With another transform size the same index means another frequency, so the old averages no
    // longer apply.
    if (binAverages.size() != bins)
    {
        binAverages.assign (bins, 0.0f);
        highlightPrimed = false;
    }
    highlightValues.resize (bins);

    // bin 0 (the DC offset) never sets the reference
    auto loudest = FftAnalyser::floorDb;
    for (size_t k = 1; k < bins; ++k)
        loudest = juce::jmax (loudest, analyser.fallingLevel[k]);

    const auto now = clocks.milliseconds();
    const auto gap = now - lastHighlightMs;
    lastHighlightMs = now;
    // Without a recent update in the same mode there is nothing to smooth from, and both the
    // reference and the averages take the present levels.
    const auto smoothing = gap <= longestHighlightGapMs && highlightPrimed;
    const auto step = gap <= longestHighlightGapMs ? juce::jlimit (shortestStepSeconds, longestStepSeconds, gap / 1000.0)
                                                   : firstStepSeconds;
    // 60 * 0.003 is 0.18 a second, whose inverse is the 5.6 s. A step of a sixtieth moves an
    // average by about 0.3 percent of the difference.
    const auto alpha = (float) (1.0 - std::exp (-step * juce::jmax (60.0 * averagingRate, 1.0e-4)));

    // The reference rises at once with a louder bin and sinks by a third of a dB in a sixtieth of
    // a second.
    highlight.peak = smoothing ? juce::jmax (loudest, highlight.peak - referenceFallPerSecond * (float) step) : loudest;
    highlightPrimed = true;

    for (size_t k = 0; k < bins; ++k)
    {
        const auto level = analyser.fallingLevel[k];
        auto& average = binAverages[k];
        // Averages move only in Contrast. Their stale values do no harm to a later switch, since
        // changing the mode makes them start from the levels.
        if (highlight.mode == 2)
            average = smoothing ? average + (level - average) * alpha : level;
        highlightValues[k] = colourMapPosition (highlight, level, average);
    }
}

//==============================================================================
juce::String SpectrumWidget::noteReadout() const
{
    const auto& levels = analyser.fallingLevel;
    auto loudest = -1000.0f;
    size_t strongest = 0;
    // Bin 0 is passed over, so a strongest bin of 0 means that none was found. Of equal bins the
    // lowest wins.
    for (size_t k = 1; k < levels.size(); ++k)
    {
        if (levels[k] > loudest)
        {
            loudest = levels[k];
            strongest = k;
        }
    }
    // Levels of -82 dB or less give an empty text, and the readout is not drawn.
    if (strongest == 0 || loudest <= -82.0f)
        return {};

    // The bin's own frequency, without interpolation. Bin 20 at 48 kHz and 2048 samples is 468.75
    // Hz, which rounds to MIDI note 70: pitch class 10, octave 4, shown with 468 Hz.
    const auto frequency = scope.getSampleRate() * (double) strongest / (double) analyser.size;
    const auto midi = juce::roundToInt (12.0 * std::log2 (frequency / 440.0) + 69.0);
    // English letter names whatever the naming scheme
    return sharpNoteName (((midi % 12) + 12) % 12, 0) + juce::String (midi / 12 - 1) + "  "
           + juce::String ((juce::int64) frequency) + " Hz";
}

//==============================================================================
void SpectrumWidget::saveAttributes (juce::XmlElement& element) const
{
    writeFlagAttribute (element, spectrumAutoFftKey, autoFft);
    // The order in use is written even with Auto on, when it is the one last chosen from the
    // width.
    element.setAttribute (spectrumOrderKey, analyser.order);
    element.setAttribute (scaleKey, scale);
    element.setAttribute (shapeKey, shape);
    writeFlagAttribute (element, showNoteKey, showNote);
    writeFlagAttribute (element, peakHoldKey, peakHold);
    writeFloatAttribute (element, slopeKey, slope);
    // The peaks' fall is not written, since setFall derives it again on loading.
    writeFloatAttribute (element, fallKey, analyser.fallRate);
    element.setAttribute (spectrumColourMapKey, colourMap);
    element.setAttribute (highlightKey, highlight.mode);
    writeFloatAttribute (element, amountKey, highlightAmount);
    writeBackdropFlags (element, backdrop);
}

void SpectrumWidget::loadAttributes (const juce::XmlElement& element)
{
    // Each read is given the current value as its fallback. The keys must match those used in
    // saveAttributes.
    setAutoFft (readLayoutFlag (element, spectrumAutoFftKey, autoFft));
    setFftOrder (readLayoutInt (element, spectrumOrderKey, analyser.order));
    setScale (readLayoutInt (element, scaleKey, scale));
    setShape (readLayoutInt (element, shapeKey, shape));
    setShowNote (readLayoutFlag (element, showNoteKey, showNote));
    setPeakHold (readLayoutFlag (element, peakHoldKey, peakHold));
    setSlope (readFloatAttribute (element, slopeKey, slope, -spectrumMaxFloat, spectrumMaxFloat));
    setFall (readFloatAttribute (element, fallKey, analyser.fallRate, minimumFall, spectrumMaxFloat));
    setColourMap (readLayoutInt (element, spectrumColourMapKey, colourMap));
    // Loading a different mode also restarts the highlight's reference and averages.
    setHighlight (readLayoutInt (element, highlightKey, highlight.mode));
    setHighlightAmount (readFloatAttribute (element, amountKey, highlightAmount, 0.0f, 1.0f));
    readBackdropFlags (element, backdrop);
    repaint();
}
