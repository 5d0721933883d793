/*
 * Turns recent audio into a ring of column entries and keeps the widget's settings. Each tick
 * reads a window of scope frames, cuts it into as many slices as the speed owes, and stores each
 * slice's minimum, maximum and colour at writeIndex in each lane in use. The kept picture is then
 * brought up to date, and a repaint is requested through a value that stands still while the whole
 * history looks alike. Changing a source, the size or the loaded layout starts the history again,
 * while a new colour mode leaves the entries in place.
 */
#include "widgets/waveform/WaveformWidget.h"
#include "canvas/kit/look/ColourMaps.h"
#include "widgets/common/BandColour.h"
#include "widgets/common/WidgetAttributes.h"

namespace
{
// The layout keys, in the order they are written.
constexpr const char* speedKey = "speed";
constexpr const char* colourModeKey = "colorMode";
constexpr const char* firstSourceKey = "wfSource1";
constexpr const char* secondSourceKey = "wfSource2";

constexpr float bandSmoothing = 0.25f;

// Columns at each edge of the kept picture painted afresh: more than the glow's fade (12 px) and
// its widest reach (24 px at glow amount 2, see the painting).
constexpr int pictureEdge = 25;

// Halving keeps mid and side within -1..1 when both channels are: left 1 and right -1 give a side
// of 1. Unknown source numbers fall through to mid.
float sampleOf (int source, float left, float right)
{
    switch (source)
    {
        case WaveformWidget::leftSource:  return left;
        case WaveformWidget::rightSource: return right;
        case WaveformWidget::sideSource:  return (left - right) * 0.5f;
        default:                          return (left + right) * 0.5f;
    }
}

float peakDecibels (float peak)
{
    // The test keeps zero away from the logarithm, so silence gives the floor of -100 dB.
    return peak > 0.0f ? juce::jmax (20.0f * std::log10 (peak), -100.0f) : -100.0f;
}
} // namespace

// The scope is held by reference and read in every tick, so it must outlive the widget.
WaveformWidget::WaveformWidget (const ScopeBuffer& scopeBuffer)
    : scope (scopeBuffer), picture (pictureEdge)
{
}

WaveformWidget::~WaveformWidget() = default;

//==============================================================================
void WaveformWidget::setSpeed (float columnsPerTick)
{
    // beyond any widget's width the owed columns would no longer fit an int
    if (! std::isnan (columnsPerTick))
        speed = juce::jlimit (0.0f, fastestSpeed, columnsPerTick);
}

void WaveformWidget::setColourMode (int mode)
{
    // Stored entries keep the colours they were written with; only later columns are coloured by
    // the new mode.
    colorMode = mode;
    repaint();
}

void WaveformWidget::setFirstSource (int source)
{
    wfSource1 = source;
    resetHistory();
}

void WaveformWidget::setSecondSource (int source)
{
    wfSource2 = source;
    resetHistory();
}

void WaveformWidget::applyColourMap (int mapId)
{
    // Map ids start one below their modes, since mode 1 is the band balance: map 1 becomes mode 2,
    // and this path never selects mode 1.
    setColourMode (mapId <= 0 ? accentColumns : mapId + 1);
}

//==============================================================================
void WaveformWidget::resetHistory()
{
    columns = getWidth() < 2 ? 1 : getWidth();
    for (auto* track : { &track1, &track2 })
    {
        track->mins.assign ((size_t) columns, 0.0f);
        track->maxs.assign ((size_t) columns, 0.0f);
        track->colours.assign ((size_t) columns, juce::Colour());
        track->bandsStarted = false;
    }
    writeIndex = 0;
    // Blank entries are all equal, so the whole history counts as alike from the start.
    alikeEntries = columns;
    repaint();
}

void WaveformWidget::resized()
{
    resetHistory();
}

void WaveformWidget::tick()
{
    if (columns < 1)
        resetHistory();

    // The filters follow the scope's sample rate before computeColumn runs any sample through
    // them.
    if (colorMode == multibandColumns)
        for (auto* track : { &track1, &track2 })
            track->bandFilters.track (scope.getSampleRate());

    frames.read (scope, ScopeFrames::windowLength (scope.getSampleRate() / 60.0, 1, ScopeBuffer::size));
    const auto d = frames.size();

    // The fraction carries over between ticks: a speed of 1.5 adds 1, 2, 1, 2 columns. It is taken
    // before the limit below, so columns beyond the width are dropped rather than owed later.
    const auto owed = columnFraction + speed;
    auto n = (int) owed;
    columnFraction = owed - (float) n;
    n = juce::jmin (n, columns);

    for (int i = 0; i < n; ++i)
    {
        // 64-bit products: d x n reaches 2^30
        const auto begin = (int) ((juce::int64) d * i / n);
        const auto end = (int) ((juce::int64) d * (i + 1) / n);
        computeColumn (track1, wfSource1, begin, end);
        if (wfSource2 != noSource)
            computeColumn (track2, wfSource2, begin, end);
        // Must run before writeIndex advances, because the comparison takes writeIndex as the
        // entry just written. One difference restarts the run at 1.
        alikeEntries = newestMatchesPrevious() ? juce::jmin (alikeEntries + 1, columns) : 1;
        writeIndex = (writeIndex + 1) % columns;
        ++written;
    }
    updatePicture (n);

    // a history of alike entries (silence, once it has scrolled through) moves without changing
    repaintWhenChanged (alikeEntries >= columns ? currentLook (paintScale).signature : written);
}

bool WaveformWidget::newestMatchesPrevious() const noexcept
{
    // Adding columns before the modulo keeps the index from going negative: at writeIndex 0 the
    // previous entry is the last one. With a single column both are the same entry and always
    // match.
    const auto newest = (size_t) writeIndex, previous = (size_t) ((writeIndex + columns - 1) % columns);
    for (int lane = 0; lane < laneCount(); ++lane)
    {
        const auto& track = getTrack (lane);
        if (track.mins[newest] != track.mins[previous] || track.maxs[newest] != track.maxs[previous]
            || track.colours[newest] != track.colours[previous])
            return false;
    }
    return true;
}

void WaveformWidget::computeColumn (Track& track, int source, int begin, int end)
{
    const auto multiband = colorMode == multibandColumns;
    // Starting at the opposite limits lets the first sample within -1..1 set both ends. A slice
    // wholly above 1 keeps a minimum of 1, which draws the same because painting clamps to that
    // range.
    float lowest = 1.0f, highest = -1.0f;
    double lowSum = 0.0, midSum = 0.0, highSum = 0.0;
    for (int i = begin; i < end; ++i)
    {
        const auto x = sampleOf (source, frames.left[(size_t) i], frames.right[(size_t) i]);
        highest = juce::jmax (highest, x);
        lowest = juce::jmin (lowest, x);
        if (multiband)
        {
            const auto bands = track.bandFilters.split (x);
            lowSum += (double) bands.low * bands.low;
            midSum += (double) bands.mid * bands.mid;
            highSum += (double) bands.high * bands.high;
        }
    }
    // Slices are empty when more columns are owed than frames were read: 3 frames over 4 columns
    // leave the first with 0..0. It is stored as a flat line at zero.
    if (end <= begin)
        lowest = highest = 0.0f;

    const auto column = (size_t) writeIndex;
    track.mins[column] = lowest;
    track.maxs[column] = highest;

    if (multiband)
    {
        const auto count = (double) juce::jmax (end - begin, 1);
        const auto low = (float) std::sqrt (lowSum / count), mid = (float) std::sqrt (midSum / count), high = (float) std::sqrt (highSum / count);
        // The first column after a reset takes its levels directly, so the colour doesn't fade in
        // from zero.
        if (track.bandsStarted)
        {
            track.low += (low - track.low) * bandSmoothing;
            track.mid += (mid - track.mid) * bandSmoothing;
            track.high += (high - track.high) * bandSmoothing;
        }
        else
        {
            track.bandsStarted = true;
            track.low = low;
            track.mid = mid;
            track.high = high;
        }

        // The small addend keeps the divisions below defined in silence.
        const auto total = track.low + track.mid + track.high + 1.0e-9f;
        const auto colour = bandColour (track.low / total, track.mid / total, track.high / total);
        // Brightness reaches full at a total of about 0.29 and stays at half below about 0.07, so
        // quiet columns remain visible.
        const auto brightness = juce::jlimit (0.5f, 1.0f, std::sqrt (juce::jlimit (0.0f, 1.0f, 3.5f * total)));
        track.colours[column] = juce::Colour::fromFloatRGBA (colour.getFloatRed() * brightness, colour.getFloatGreen() * brightness,
                                                             colour.getFloatBlue() * brightness, 1.0f);
    }
    else if (drawsMapColours())
    {
        const auto dB = peakDecibels (juce::jmax (std::abs (highest), std::abs (lowest)));
        // Maps -60..0 dB onto 0..1: a peak of 0.1 is -20 dB and lands at about 0.67.
        track.colours[column] = colourMapColour (colorMode - 1, juce::jlimit (0.0f, 1.0f, (dB + 60.0f) / 60.0f));
    }
    else
    {
        // transparent, so that a column written under Accent stays unseen under another gradient
        track.colours[column] = {};
    }
}

//==============================================================================
void WaveformWidget::saveAttributes (juce::XmlElement& element) const
{
    // The keys are shared with loadAttributes; changing their text would leave values in saved
    // layouts unread.
    writeFloatAttribute (element, speedKey, speed);
    element.setAttribute (colourModeKey, colorMode);
    element.setAttribute (firstSourceKey, wfSource1);
    element.setAttribute (secondSourceKey, wfSource2);
    writeBackdropFlags (element, backdrop);
}

void WaveformWidget::loadAttributes (const juce::XmlElement& element)
{
    setSpeed (readFloatAttribute (element, speedKey, speed, 0.0f, fastestSpeed));
    // The fields are set directly instead of through their setters, so the single reset at the end
    // serves them all.
    colorMode = readLayoutInt (element, colourModeKey, colorMode);
    wfSource1 = readLayoutInt (element, firstSourceKey, wfSource1);
    wfSource2 = readLayoutInt (element, secondSourceKey, wfSource2);
    readBackdropFlags (element, backdrop);
    resetHistory();
}
