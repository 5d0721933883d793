#include "canvas/kit/glow/GlowSetting.h"
#include "canvas/kit/look/ColourMaps.h"
#include "canvas/kit/look/Theme.h"
#include "widgets/common/ContentSignature.h"
#include "widgets/common/WidgetBackdrop.h"
#include "widgets/waveform/WaveformWidget.h"

// How the waveform draws: backdrop, the glow of every lane's envelope, then per lane its centre
// line and one column of pixels per history entry, the oldest at the left. The picture is kept
// between frames and moved along as entries arrive (WaveformPicture); painting it afresh is left
// to scales it cannot follow.

namespace
{
constexpr int waveformGlowStyle = 5;
constexpr int glowFade = 12;
constexpr float glowRadius = 28.0f;

// How far the glow of a column reaches (its widest layer at glow amount 2, and a pixel for the
// mask's edge): the envelope around a few columns needs no more of the history than this.
constexpr int glowReach = 24;

struct Lane
{
    float centre, amplitude;

    float yOf (float value) const { return centre - juce::jlimit (-1.0f, 1.0f, value) * amplitude; }
};

Lane laneOf (int lane, int lanes, float height)
{
    return { (float) lane * height / (float) lanes + height / (2.0f * (float) lanes), 0.95f * height / (2.0f * (float) lanes) };
}
} // namespace

WaveformPicture::Look WaveformWidget::currentLook (int scale) const
{
    ContentSignature look;
    look.addColour (theme().controlBackground).addColour (theme().outline).addColour (theme().accent);
    look.addWord (isGlowEnabled() ? 1 : 0).addLevel (currentGlowAmount());
    look.addWord ((juce::uint64) colorMode).addWord ((juce::uint64) laneCount()).addColour (colourMapColour (colorMode - 1, 0.7f));
    look.addWord (backdrop.showBg ? 1 : 0).addWord (backdrop.showGuides ? 1 : 0).addWord ((juce::uint64) columns);
    return { getWidth(), getHeight(), scale, look.get() };
}

void WaveformWidget::updatePicture (int added)
{
    if (columns < 1 || getWidth() < 1 || getHeight() < 1)
        return;

    // painted with the glow the widget's frame gives it
    const auto effective = getEffectiveGlow();
    const ScopedGlowOverride frameGlow (effective.enabled, effective.amount);
    const auto look = currentLook (paintScale);
    const auto painter = [this] (juce::Graphics& g, juce::Range<int> shown, GlowPainter& painterGlow) { paintColumns (g, shown, painterGlow); };
    if (picture.isMadeFor (look))
        picture.scroll (added, writeIndex, painter);
    else
        picture.rebuild (look, writeIndex, alikeEntries >= columns, painter);
}

void WaveformWidget::paint (juce::Graphics& g)
{
    const auto scale = juce::jmax (1.0f, g.getInternalContext().getPhysicalPixelScaleFactor());
    if (columns < 1 || getWidth() < 1 || getHeight() < 1 || ! juce::approximatelyEqual (scale, std::round (scale)))
    {
        paintColumns (g, { 0, columns }, glow);
        return;
    }

    paintScale = (int) std::round (scale);
    const auto look = currentLook (paintScale);
    if (! picture.isMadeFor (look))
        picture.rebuild (look, writeIndex, alikeEntries >= columns,
                         [this] (juce::Graphics& pg, juce::Range<int> shown, GlowPainter& painterGlow) { paintColumns (pg, shown, painterGlow); });
    picture.paint (g);
}

void WaveformWidget::paintColumns (juce::Graphics& g, juce::Range<int> shown, GlowPainter& painter)
{
    const auto width = getWidth();
    const auto height = (float) getHeight();
    if (backdrop.showBg)
        fillWidgetBackdrop (g, getLocalBounds().toFloat());
    if (columns < 1)
        return;

    const auto lanes = laneCount();
    const auto entryOf = [this] (int column) { return (size_t) ((column + writeIndex) % columns); };

    shown = shown.getIntersectionWith ({ 0, columns });
    if (isGlowEnabled())
    {
        // The envelope of the columns within the glow's reach of those shown: beyond them another
        // edge closes it, where its light no longer reaches the shown columns. Over every column
        // it is the whole envelope, from the centre line at the left edge.
        const auto first = juce::jmax (0, shown.getStart() - glowReach - 2);
        const auto last = juce::jmin (columns - 1, shown.getEnd() + glowReach + 1);
        juce::Path envelope;
        for (int l = 0; l < lanes; ++l)
        {
            const auto lane = laneOf (l, lanes, height);
            const auto& track = getTrack (l);
            envelope.startNewSubPath ((float) first, first == 0 ? lane.centre : lane.yOf (track.maxs[entryOf (first)]));
            for (int j = first; j <= last; ++j)
                envelope.lineTo ((float) j, lane.yOf (track.maxs[entryOf (j)]));
            for (int j = last; j >= first; --j)
                envelope.lineTo ((float) j, lane.yOf (track.mins[entryOf (j)]));
            envelope.closeSubPath();
        }
        // Multi-band glows in the Accent map's colour at 0.7
        const auto glowColour = colourMatters() ? colourMapColour (colorMode - 1, 0.7f) : theme().accent;
        painter.setStyle (waveformGlowStyle);
        painter.setArea (getLocalBounds(), glowFade);
        drawGlowFill (painter, g, envelope, glowColour, glowRadius, 1.0f);
    }

    for (int l = 0; l < lanes; ++l)
    {
        const auto lane = laneOf (l, lanes, height);
        const auto& track = getTrack (l);
        if (backdrop.showGuides && width > 0)
        {
            g.setColour (theme().outline);
            g.fillRect (0, (int) lane.centre, width, 1);
        }

        if (! colourMatters())
            g.setColour (theme().accent);
        for (int j = shown.getStart(); j < shown.getEnd(); ++j)
        {
            const auto entry = entryOf (j);
            const auto y1 = lane.yOf (track.mins[entry]), y2 = lane.yOf (track.maxs[entry]);
            const auto top = juce::jmin (y1, y2);
            if (colourMatters())
                g.setColour (track.colours[entry]);
            g.fillRect ((float) j, top, 1.0f, juce::jmax (y1, y2) + 1.0f - top);
        }
    }
}
