#include "canvas/kit/look/Theme.h"
#include "widgets/common/BarGlow.h"
#include "widgets/common/WidgetBackdrop.h"
#include "widgets/loudness/LoudnessWidget.h"

// How the loudness widget draws: the reading large, the caption under it, the bar below.

void LoudnessWidget::paint (juce::Graphics& g)
{
    const auto width = (float) getWidth(), height = (float) getHeight();
    if (backdrop.showBg)
        fillWidgetBackdrop (g, getLocalBounds().toFloat());

    const auto w = juce::jmax (width - 16.0f, 0.0f), h = juce::jmax (height - 16.0f, 0.0f);
    const auto valueHeight = 0.58f * h;
    const auto captionHeight = juce::jmin (h - valueHeight, 16.0f);
    const auto rest = h - valueHeight - captionHeight;
    const juce::Rectangle<float> bar { 10.0f, valueHeight + 8.0f + captionHeight + 2.0f, juce::jmax (w - 4.0f, 0.0f), juce::jmax (rest - 4.0f, 0.0f) };

    g.setColour (theme().textPrimary);
    g.setFont (getFont (juce::jmin (0.8f * valueHeight, 46.0f), 700));
    g.drawText (valueText(), juce::Rectangle<float> (8.0f, 8.0f, w, valueHeight), juce::Justification::centred, true);

    g.setColour (theme().textSecondary);
    g.setFont (getFont (12.0f, 400));
    g.drawText (captionText(), juce::Rectangle<float> (8.0f, valueHeight + 8.0f, w, captionHeight), juce::Justification::centred, false);

    if (backdrop.showBg)
    {
        g.setColour (theme().plotBackground);
        g.fillRoundedRectangle (bar, 2.0f);
    }

    const auto reading = (float) readingFor (mode);
    const auto filled = bar.withWidth (juce::jlimit (0.0f, 1.0f, (reading + 60.0f) / 60.0f) * bar.getWidth());
    drawBarGlow (glow, g, getLocalBounds(), filled, 2.0f, theme().accent, bar.getHeight());
    g.setColour (theme().accent);
    g.fillRoundedRectangle (filled, 2.0f);
}
