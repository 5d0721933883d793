#include "canvas/kit/look/ColourMaps.h"
#include "canvas/kit/look/Theme.h"
#include "widgets/common/WidgetBackdrop.h"
#include "widgets/waveform/WaveformWidget.h"

// How the waveform draws: backdrop, the glow of every lane's envelope, then per lane its centre
// line and one column of pixels per history entry, the oldest at the left.

namespace
{
constexpr int glowFade = 12;
constexpr float glowRadius = 28.0f;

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

void WaveformWidget::paint (juce::Graphics& g)
{
    const auto width = getWidth();
    const auto height = (float) getHeight();
    if (backdrop.showBg)
        fillWidgetBackdrop (g, getLocalBounds().toFloat());
    if (columns < 1)
        return;

    const auto lanes = laneCount();
    const auto entryOf = [this] (int column) { return (size_t) ((column + writeIndex) % columns); };

    if (isGlowEnabled())
    {
        juce::Path envelope;
        for (int l = 0; l < lanes; ++l)
        {
            const auto lane = laneOf (l, lanes, height);
            const auto& track = getTrack (l);
            envelope.startNewSubPath (0.0f, lane.centre);
            for (int j = 0; j < columns; ++j)
                envelope.lineTo ((float) j, lane.yOf (track.maxs[entryOf (j)]));
            for (int j = columns - 1; j >= 0; --j)
                envelope.lineTo ((float) j, lane.yOf (track.mins[entryOf (j)]));
            envelope.closeSubPath();
        }
        // Multi-band glows in the Accent map's colour at 0.7
        const auto glowColour = colourMatters() ? colourMapColour (colorMode - 1, 0.7f) : theme().accent;
        glow.setArea (getLocalBounds(), glowFade);
        drawGlowFill (glow, g, envelope, glowColour, glowRadius, 1.0f);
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
        for (int j = 0; j < columns; ++j)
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
