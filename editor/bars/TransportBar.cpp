/*
 * Draws a play button, a time readout and a loop toggle, and switches the player they show. Clicks
 * and the two tab stops end in the same toggle methods, which do nothing without a loaded file.
 * The sizes come from computeMetrics(), used alike for the ideal width, the layout and the
 * painting, so the three agree for a given height. The player can change without the bar being
 * told, so a timer compares its state with what was seen last and repaints on a difference.
 */
#include "editor/bars/TransportBar.h"
#include "canvas/kit/look/Fonts.h"
#include "canvas/kit/look/Theme.h"
#include "instruments/player/MidiFilePlayer.h"

namespace
{
constexpr int transportPollMs = 33;
constexpr int loopHeight = 24;

float textWidth (const juce::Font& font, const juce::String& text)
{
    // Rounded up, so that text given a whole number of pixels is not cut.
    return std::ceil (font.getStringWidthFloat (text));
}
} // namespace

juce::String formatMinutesSeconds (double seconds)
{
    // NaN and infinity have no integer value to convert to, so they read as 0:00, as do negative
    // times.
    if (! std::isfinite (seconds) || seconds < 0.0)
        seconds = 0.0;
    // Fractions are cut off and hours are not split out: 125.9 s gives 2:05, and 3725 s gives
    // 62:05.
    const auto whole = (juce::int64) seconds;
    return juce::String (whole / 60) + ":" + juce::String (whole % 60).paddedLeft ('0', 2);
}

TransportBar::TransportBar (MidiFilePlayer& playerToControl)
    : player (playerToControl)
{
    playStop.onPress = [this] { togglePlaying(); };
    loopStop.onPress = [this] { toggleLooping(); };
    addChildComponent (playStop);
    addChildComponent (loopStop);
    startTimer (transportPollMs);
}

TransportBar::~TransportBar()
{
    stopTimer();
}

TransportBar::Metrics TransportBar::computeMetrics (int height) const
{
    Metrics m;
    // At a height of 30 the pad is 4, which leaves 22 inside; the gap is 5 and the play button 22.
    // With no font size set, 22 * 0.46 is about 10 and is raised to 11.
    m.pad = juce::jmin (10, juce::jmax (2, juce::roundToInt (0.12 * height)));
    m.innerHeight = juce::jmax (8, height - 2 * m.pad);
    m.fontSize = fontSize > 0.0f ? fontSize : juce::jlimit (11.0f, 22.0f, (float) m.innerHeight * 0.46f);
    m.loopPad = juce::jlimit (5, 14, juce::roundToInt (0.6f * m.fontSize));
    m.gap = juce::jlimit (4, 12, juce::roundToInt (0.16 * height));
    m.playSize = juce::jlimit (22, 40, m.innerHeight);
    // Measured on a fixed text and not on the current time, so the bar keeps its width while the
    // time runs.
    m.timeWidth = (int) textWidth (timeFont (m), "88:88 / 88:88") + 10;
    m.loopWidth = (int) textWidth (loopFont (m), "LOOP") + 2 * m.loopPad + 14;
    return m;
}

int TransportBar::getIdealWidth (int height) const
{
    const auto m = computeMetrics (height);
    return m.loopWidth + 2 * m.gap + 2 * m.pad + m.timeWidth + m.playSize;
}

void TransportBar::setFontSize (float newSize)
{
    if (juce::approximatelyEqual (fontSize, newSize))
        return;
    fontSize = newSize;
    // Lays out the inside only. The ideal width changes too, so the parent has to ask for it
    // again, as attachPlayer() does with its own resized().
    resized();
}

juce::Font TransportBar::timeFont (const Metrics& metrics) const
{
    return getNoteFont (metrics.fontSize, 600);
}

juce::Font TransportBar::loopFont (const Metrics& metrics) const
{
    return getInterfaceFont (0.85f * metrics.fontSize, 500);
}

void TransportBar::resized()
{
    // layOutParts() may return early or leave the loop toggle out; an area kept from before would
    // still be painted and take clicks.
    playArea = timeArea = loopArea = {};
    layOutParts();
    playStop.place (playArea);
    loopStop.place (loopArea);
    repaint();
}

void TransportBar::layOutParts()
{
    const auto m = computeMetrics (getHeight());
    const auto h = getHeight();
    const auto avail = juce::jmax (0, getWidth() - 2 * m.pad);
    if (avail == 0 || h == 0)
        return;

    const auto taken = juce::jmin (avail, m.playSize);
    const auto playHeight = juce::jmin (m.playSize, h);
    // The button keeps its width in a bar too narrow for it and is centred on what there is: 10 px
    // for a button of 22 starts it 6 px left of the pad.
    playArea = { m.pad + (taken - m.playSize) / 2, (h - playHeight) / 2, m.playSize, playHeight };

    auto rest = avail - taken;
    const auto firstGap = juce::jmin (m.gap, rest);
    rest -= firstGap;
    const auto timeX = m.pad + taken + firstGap;

    // At the ideal width the rest is exactly the gap, the toggle and the time, so the toggle just
    // fits. One pixel less leaves it out whole, and the time may use its room.
    if (rest >= m.gap + m.loopWidth + m.timeWidth)
    {
        const auto toggleHeight = juce::jmin (h, loopHeight);
        loopArea = { m.pad + avail - m.loopWidth, (h - toggleHeight) / 2, m.loopWidth, toggleHeight };
        rest -= m.loopWidth + juce::jmin (m.gap, rest - m.loopWidth);
    }

    // The time does not grow past its own width, so spare room lies between it and the toggle.
    timeArea = { timeX, 0, juce::jmax (0, juce::jmin (m.timeWidth, rest)), h };
}

void TransportBar::lookAndFeelChanged()
{
    resized();
}

void TransportBar::paint (juce::Graphics& g)
{
    // Worked out again from the same height as in the layout, so the fonts match the areas stored
    // there.
    const auto m = computeMetrics (getHeight());
    paintPlayButton (g);
    paintTime (g, m);
    paintLoopToggle (g, m);
}

void TransportBar::paintPlayButton (juce::Graphics& g) const
{
    if (playArea.isEmpty())
        return;

    const auto area = playArea.toFloat();
    g.setColour (theme().fieldBackground);
    g.fillRoundedRectangle (area, 4.0f);
    g.setColour (theme().controlBorder);
    g.drawRoundedRectangle (area.reduced (0.5f), 4.0f, 1.0f);

    g.setColour (player.fileLoaded ? theme().textPrimary : theme().textMuted);
    const auto cx = area.getCentreX(), cy = area.getCentreY();
    const auto s = 0.34f * juce::jmin (area.getWidth(), area.getHeight());
    if (player.playing)
    {
        // The two pause bars mirror each other about the centre: from -0.42 s to -0.08 s and from
        // 0.08 s to 0.42 s.
        g.fillRect (cx - 0.42f * s, cy - 0.55f * s, 0.34f * s, 1.1f * s);
        g.fillRect (cx + 0.42f * s - 0.34f * s, cy - 0.55f * s, 0.34f * s, 1.1f * s);
    }
    else
    {
        juce::Path triangle;
        triangle.addTriangle (cx - 0.36f * s, cy - 0.6f * s, cx - 0.36f * s, cy + 0.6f * s, cx + 0.55f * s, cy);
        g.fillPath (triangle);
    }
}

void TransportBar::paintTime (juce::Graphics& g, const Metrics& metrics) const
{
    if (timeArea.isEmpty())
        return;

    const auto font = timeFont (metrics);
    const auto position = formatMinutesSeconds (player.positionSeconds);
    const auto rest = " / " + formatMinutesSeconds (player.lengthSeconds);
    const auto p = (int) textWidth (font, position);

    g.setFont (font);
    g.setColour (player.fileLoaded ? theme().textPrimary : theme().textMuted);
    g.drawText (position, timeArea.withWidth (juce::jmax (0, juce::jmin (timeArea.getWidth(), p + 10))),
                juce::Justification::centredLeft, true);

    // The length is drawn whole or not at all. With 60 px of room, a position of 32 and a length
    // of 40 make 72, so the position stands alone.
    if (p + (int) textWidth (font, rest) < timeArea.getWidth())
    {
        g.setColour (theme().iconMuted);
        g.drawText (rest, timeArea.withTrimmedLeft (p), juce::Justification::centredLeft, true);
    }
}

void TransportBar::paintLoopToggle (juce::Graphics& g, const Metrics& metrics) const
{
    if (loopArea.isEmpty())
        return;

    const auto area = loopArea.toFloat();
    juce::Colour label;
    if (player.looping)
    {
        g.setColour (theme().accent);
        g.fillRoundedRectangle (area, 4.0f);
        label = textOnAccent (theme().accent);
    }
    else
    {
        g.setColour (theme().fieldBackground);
        g.fillRoundedRectangle (area, 4.0f);
        g.setColour (theme().controlBorder);
        g.drawRoundedRectangle (area.reduced (0.5f), 4.0f, 1.0f);
        label = theme().textPrimary;
    }

    g.setColour (label);
    g.setFont (loopFont (metrics));
    g.drawText (juce::String (juce::CharPointer_UTF8 ("\xe2\x86\xba LOOP")), loopArea, juce::Justification::centred, true);
}

void TransportBar::mouseUp (const juce::MouseEvent& event)
{
    // An empty area contains no point, so a toggle left out of the layout cannot be hit.
    const auto point = event.getPosition();
    if (playArea.contains (point))
        togglePlaying();
    else if (loopArea.contains (point))
        toggleLooping();
}

void TransportBar::togglePlaying()
{
    // Tested here and not in mouseUp, because the tab stops call this directly. Without a file
    // onChange is not called either.
    if (! player.fileLoaded)
        return;
    player.togglePlaying();
    changed();
}

void TransportBar::toggleLooping()
{
    if (! player.fileLoaded)
        return;
    player.looping = ! player.looping;
    changed();
}

void TransportBar::changed()
{
    // Shows the new state at once instead of at the next poll, up to 33 ms later.
    repaint();
    if (onChange)
        onChange();
}

void TransportBar::timerCallback()
{
    // Read once into locals, so the values compared are the ones remembered.
    const bool playing = player.playing;
    const bool looping = player.looping;
    // the length too: a file loaded in place of another, before anything plays, changes only it
    const auto timeText = formatMinutesSeconds (player.positionSeconds) + " / " + formatMinutesSeconds (player.lengthSeconds);
    // The text is compared, not the seconds: 12.1 and 12.9 both read 0:12, so playing repaints
    // about once a second and not at every poll.
    if (playing == lastPlaying && looping == lastLooping && timeText == lastTimeText)
        return;

    lastPlaying = playing;
    lastLooping = looping;
    lastTimeText = timeText;
    repaint();
}
