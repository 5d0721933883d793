/*
 * Maps between the player's time and x positions along the strip, in both directions:
 * playedFraction() serves the drawing, seekToX() the mouse. A press starts a seek, drags move it
 * while the seeking flag is set, and the release clears the flag. The player is borrowed and may
 * be null.
 */
#include "editor/bars/SeekStrip.h"
#include "canvas/kit/look/Theme.h"
#include "instruments/player/MidiFilePlayer.h"

namespace
{
constexpr int stripGrabSlop = 4;      // px under the strip that still start a seek
constexpr int minBarLinePixels = 5;
} // namespace

double SeekStrip::playedFraction() const
{
    // A length of zero counts as nothing played, which also avoids the division.
    if (player == nullptr || player->lengthSeconds <= 0.0)
        return 0.0;
    return juce::jlimit (0.0, 1.0, player->positionSeconds / player->lengthSeconds);
}

bool SeekStrip::progressMoved()
{
    if (area.isEmpty() || player == nullptr)
        return false;

    const auto pixels = juce::roundToInt (area.getWidth() * playedFraction());
    // Lets the bar repaint only for visible movement: on a strip 300 px wide, a file of 180 s
    // moves one pixel every 0.6 s. The initial -1 matches no width, so the first call reports a
    // change.
    if (pixels == lastProgressPixel)
        return false;
    lastProgressPixel = pixels;
    return true;
}

void SeekStrip::paint (juce::Graphics& g) const
{
    if (area.isEmpty() || player == nullptr)
        return;

    const auto strip = area.toFloat();
    g.setColour (theme().plotBackground);
    g.fillRect (strip);

    const auto fraction = (float) playedFraction();
    if (fraction > 0.0f)
    {
        g.setColour (theme().accent);
        g.fillRect (strip.withWidth (fraction * strip.getWidth()));
    }

    const auto length = player->lengthSeconds;
    if (const auto bars = player->barTimes; length > 0.0 && bars != nullptr)
    {
        const auto count = (int) bars->size();
        const auto pixelsPerBar = strip.getWidth() / (float) juce::jmax (count, 1);
        // 1000 bars on 400 px have 0.4 px each; 5 / 0.4 rounds up to 13, so every 13th bar gets a
        // line, 5.2 px apart on average.
        const auto stride = pixelsPerBar >= (float) minBarLinePixels ? 1 : juce::jmax (1, (int) std::ceil ((float) minBarLinePixels / pixelsPerBar));

        g.setColour (juce::Colours::white.withAlpha ((juce::uint8) 87));
        for (int i = 0; i < count; i += stride)
        {
            const auto t = (double) (*bars)[(size_t) i];
            // Lines at the very start and end of the file are left out.
            if (t > 0.0 && t < length)
                g.fillRect (strip.getX() + (float) (t / length) * strip.getWidth(), strip.getY(), 1.0f, strip.getHeight());
        }
    }

    g.setColour (juce::Colours::white);
    g.fillRect (strip.getX() + fraction * strip.getWidth() - 1.0f, strip.getY(), 2.0f, strip.getHeight());
}

//==============================================================================
// A seek pauses the player, which stays paused afterwards.
bool SeekStrip::press (juce::Point<int> point)
{
    // Only the lower edge is tested: with a bottom of 6, y = 10 still seeks and y = 11 doesn't.
    // Any x is accepted, as seekToX() clamps it.
    if (area.isEmpty() || point.y > area.getBottom() + stripGrabSlop)
        return false;

    seeking = true;
    if (player != nullptr)
        player->setPlaying (false);
    seekToX (point.x);
    return true;
}

bool SeekStrip::drag (int x)
{
    // Only x counts here, so the pointer may leave the strip's height during a drag.
    if (seeking)
        seekToX (x);
    return seeking;
}

bool SeekStrip::release()
{
    // Returns the old flag while clearing it, so a release without a seek gives false.
    return std::exchange (seeking, false);
}

void SeekStrip::seekToX (int x)
{
    if (player == nullptr || area.isEmpty() || player->lengthSeconds <= 0.0)
        return;

    // On a strip from x = 0 to 300, x = 75 gives 0.25, which is 50 s into a file of 200 s.
    // Positions past either end stop at the file's start or end.
    const auto fraction = juce::jlimit (0.0, 1.0, (double) (x - area.getX()) / area.getWidth());
    player->seek (fraction * player->lengthSeconds);
}
