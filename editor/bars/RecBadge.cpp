/*
 * Shows a marker that removes itself by counting timer ticks. show() fills the counter and starts
 * the timer, timerCallback() counts down and finally hides the component, and paint() turns the
 * ticks left into opacity.
 */
#include "editor/bars/RecBadge.h"
#include "canvas/kit/look/Fonts.h"
#include "canvas/kit/look/Theme.h"

namespace
{
constexpr float dotSize = 9.0f;
constexpr float textLeft = 15.0f;

juce::Colour withAlphaFraction (juce::Colour colour, float fraction)
{
    return colour.withAlpha ((juce::uint8) juce::roundToInt (juce::jlimit (0.0f, 1.0f, fraction) * 255.0f));
}
} // namespace

RecBadge::RecBadge()
{
    setInterceptsMouseClicks (false, false);
    setOpaque (false);
}

void RecBadge::show (bool isRecording)
{
    JUCE_ASSERT_MESSAGE_THREAD
    recording = isRecording;
    ticksLeft = ticksShown;
    setVisible (true);
    repaint();
    // Starting a running timer again restarts its interval, so a second show() gets its full time.
    startTimer (tickMs);
}

void RecBadge::timerCallback()
{
    if (--ticksLeft <= 0)
    {
        ticksLeft = 0;
        stopTimer();
        setVisible (false);
        return;
    }
    // Before the fade each tick would draw the same picture, so those repaints are saved.
    if (ticksLeft <= fadeTicks)
        repaint();
}

void RecBadge::paint (juce::Graphics& g)
{
    // Above 30 ticks the ratio is clamped to 1; with 15 left it is 0.5, which gives the dot an
    // alpha of 0.425.
    const auto fade = juce::jlimit (0.0f, 1.0f, (float) ticksLeft / (float) fadeTicks);
    const auto h = (float) getHeight();

    g.setColour (withAlphaFraction (recording ? theme().accent : theme().textLabel, fade * 0.85f));
    g.fillEllipse (0.0f, h * 0.5f - dotSize * 0.5f, dotSize, dotSize);

    g.setColour (withAlphaFraction (theme().textPrimary, fade * 0.8f));
    g.setFont (getNoteFont (11.0f, 600));
    g.drawText (recording ? "REC" : "STOPPED",
                juce::Rectangle<float> (textLeft, 0.0f, juce::jmax ((float) getWidth() - textLeft, 0.0f), h),
                juce::Justification::centredLeft, false);
}
