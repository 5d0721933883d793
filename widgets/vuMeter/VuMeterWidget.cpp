/*
 * Measures the signal and keeps the state behind the VU meter's picture. On a tick the latest
 * scope window is read into frames, measure turns it into RMS and peak decibels for one or two
 * meters, and applyBallistics moves the meter's state towards them. The tick then compares what
 * would be drawn with what was drawn before and repaints only on a difference, while the setters
 * repaint at once. The frames must be read before measure is called, because measure takes its
 * samples from there.
 */
#include "widgets/vuMeter/VuMeterWidget.h"
#include "widgets/common/ContentSignature.h"
#include "widgets/common/WidgetAttributes.h"

namespace
{
// The layout keys, in the order they are written.
constexpr const char* channelKey = "channel";
constexpr const char* fastKey = "fast";
constexpr const char* vuColourMapKey = "colorMap";

constexpr double vuWindowSeconds = 0.05;
// The lowest reading decibels gives. It lies above restingDb, the level a meter starts from, so
// even silence lifts a new meter from -120 towards -100; both are below the -60 dB end of the
// scale and show no bar.
constexpr float vuFloorDb = -100.0f;
constexpr float restingDb = -120.0f;
constexpr float clipDb = -0.1f;
constexpr float peakFallPerTick = 0.6f;

// The share of the remaining distance to the new level covered in one tick. Fast, rising from -60
// towards 0 dB: -60 + 60 * 0.6 = -24, then -24 + 24 * 0.6 = -9.6.
struct Ballistics
{
    float rising, falling;
};
constexpr Ballistics fastBallistics { 0.6f, 0.3f };
constexpr Ballistics slowBallistics { 0.35f, 0.1f };

float decibels (double amplitude)
{
    // Zero is caught before the logarithm, which would give minus infinity and spoil the smoothed
    // level. An amplitude of 0.5 gives about -6 dB.
    return amplitude > 0.0 ? juce::jmax (vuFloorDb, (float) (20.0 * std::log10 (amplitude))) : vuFloorDb;
}
} // namespace

VuMeterWidget::VuMeterWidget (const ScopeBuffer& scopeBuffer)
    : scope (scopeBuffer)
{
}

VuMeterWidget::~VuMeterWidget() = default;

//==============================================================================
void VuMeterWidget::setChannel (int newChannel)
{
    // outside the list no meter would ever measure
    channel = juce::jlimit ((int) stereo, (int) sideChannel, newChannel);
    repaint();
}

void VuMeterWidget::setFast (bool shouldBeFast)
{
    fast = shouldBeFast;
    repaint();
}

void VuMeterWidget::setColourMap (int mapId)
{
    colorMap = mapId;
    repaint();
}

void VuMeterWidget::applyColourMap (int mapId)
{
    setColourMap (mapId);
}

juce::String VuMeterWidget::meterLabel (int meterIndex) const
{
    if (channel == stereo)
        return meterIndex == 0 ? "L" : "R";
    // Indexed by the channel number. Entry 0 only fills the place of stereo, which has returned
    // above.
    constexpr const char* letters[] = { "L", "L", "R", "M", "S" };
    return juce::isPositiveAndBelow (channel, (int) std::size (letters)) ? letters[channel] : "S";
}

//==============================================================================
void VuMeterWidget::applyBallistics (MeterState& meter, float rmsDb, float peakDb, bool fast)
{
    const auto& speed = fast ? fastBallistics : slowBallistics;
    const auto k = rmsDb > meter.level ? speed.rising : speed.falling;
    meter.level = juce::jmax (restingDb, meter.level + (rmsDb - meter.level) * k);

    // A peak equal to the held one also renews the hold. Below it, the 48 hold ticks run out
    // first, and from the next tick on the line falls 0.6 dB at a time, but not below the present
    // peak.
    if (peakDb >= meter.peak)
    {
        meter.peak = peakDb;
        meter.holdTicks = peakHoldTicks;
    }
    else if (meter.holdTicks > 0)
    {
        --meter.holdTicks;
    }
    else
    {
        meter.peak = juce::jmax (meter.peak - peakFallPerTick, peakDb);
    }

    // The clip state has a countdown of its own, so it can outlast the held peak: it clears on the
    // 91st tick in a row without a new clip.
    if (peakDb >= clipDb)
    {
        meter.clip = true;
        meter.clipTicks = clipHoldTicks;
    }
    else if (meter.clipTicks > 0)
    {
        --meter.clipTicks;
    }
    else
    {
        meter.clip = false;
    }
}

float VuMeterWidget::scaleFraction (float dB)
{
    return juce::jlimit (0.0f, 1.0f, (dB + 60.0f) / 60.0f);
}

void VuMeterWidget::tick()
{
    frames.read (scope, ScopeFrames::windowLength (vuWindowSeconds * scope.getSampleRate(), 64, ScopeBuffer::size));
    if (channel == stereo)
    {
        measure (leftChannel, meterA);
        measure (rightChannel, meterB);
    }
    else
    {
        measure (channel, meterA);
    }

    // what the meters show: a silent meter stands still once its bar, peak and dot have fallen
    ContentSignature shown;
    const auto areas = wells();
    for (size_t i = 0; i < areas.size(); ++i)
    {
        const auto& meter = i == 0 ? meterA : meterB;
        const auto picture = pictureOf (areas[i], meter);
        // The label is left out because it changes only with the channel, and setChannel repaints
        // by itself.
        shown.addPosition (picture.bar.getY()).addPosition (picture.peak.getY()).addColour (picture.barColour).addWord (meter.clip ? 1 : 0);
    }
    repaintWhenChanged (shown.get());
}

void VuMeterWidget::measure (int signal, MeterState& meter)
{
    double sumOfSquares = 0.0;
    float peak = 0.0f;
    const auto count = frames.size();
    for (int i = 0; i < count; ++i)
    {
        const auto l = frames.left[(size_t) i], r = frames.right[(size_t) i];
        // Mid and side are halved so that they stay within the range of the inputs: l = 0.5 and r
        // = -0.5 give mid 0 and side 0.5. A signal that is not left, right or side is measured as
        // mid.
        const auto x = signal == leftChannel ? l : signal == rightChannel ? r : signal == sideChannel ? (l - r) * 0.5f : (l + r) * 0.5f;
        sumOfSquares += (double) x * (double) x;
        peak = juce::jmax (peak, std::abs (x));
    }
    // An empty window counts as silence instead of dividing by zero.
    const auto rms = count > 0 ? std::sqrt (sumOfSquares / count) : 0.0;
    applyBallistics (meter, decibels (rms), decibels (peak), fast);
}

//==============================================================================
void VuMeterWidget::saveAttributes (juce::XmlElement& element) const
{
    // Saved as a number, so changing the order of the Channel enum would change what saved layouts
    // mean.
    element.setAttribute (channelKey, channel);
    element.setAttribute (fastKey, fast ? 1 : 0);
    element.setAttribute (vuColourMapKey, colorMap);
    writeBackdropFlags (element, backdrop);
}

void VuMeterWidget::loadAttributes (const juce::XmlElement& element)
{
    setChannel (readIntAttribute (element, channelKey, channel, stereo, sideChannel));
    setFast (readLayoutFlag (element, fastKey, fast));
    setColourMap (readLayoutInt (element, vuColourMapKey, colorMap));
    readBackdropFlags (element, backdrop);
    // The backdrop flags are read without going through one of the setters above, so their change
    // needs this repaint.
    repaint();
}
