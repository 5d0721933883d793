#include "canvas/kit/look/Theme.h"
#include "widgets/common/WidgetBackdrop.h"
#include "widgets/loudness/LoudnessWidget.h"

// How the loudness widget draws: the backdrop and the bar's track, kept; the reading large, the
// caption under it, the bar below.

namespace
{
constexpr float barCorner = 2.0f;
} // namespace

LoudnessWidget::Layout LoudnessWidget::layout() const
{
    const auto w = juce::jmax ((float) getWidth() - 16.0f, 0.0f), h = juce::jmax ((float) getHeight() - 16.0f, 0.0f);
    const auto valueHeight = 0.58f * h;
    const auto captionHeight = juce::jmin (h - valueHeight, 16.0f);
    const auto rest = h - valueHeight - captionHeight;
    const juce::Rectangle<float> bar { 10.0f, valueHeight + 8.0f + captionHeight + 2.0f, juce::jmax (w - 4.0f, 0.0f), juce::jmax (rest - 4.0f, 0.0f) };
    const auto reading = (float) readingFor (mode);
    return { { 8.0f, 8.0f, w, valueHeight },
             { 8.0f, valueHeight + 8.0f, w, captionHeight },
             bar,
             bar.withWidth (juce::jlimit (0.0f, 1.0f, (reading + 60.0f) / 60.0f) * bar.getWidth()) };
}

void LoudnessWidget::paint (juce::Graphics& g)
{
    const auto parts = layout();
    // the backdrop's plain middle, most of a large widget, is the layer's to fill: of it, only
    // the tiles under the bar's track are painted
    const auto bounds = getLocalBounds().toFloat();
    const auto plain = backdrop.showBg ? widgetBackdropPlain (bounds) : std::nullopt;
    staticLayer.draw (g, bounds, backdrop.showBg ? 1 : 0, [this, &parts, bounds] (juce::Graphics& lg, bool)
    {
        if (! backdrop.showBg)
            return;
        fillWidgetBackdropEnds (lg, bounds);
        lg.setColour (theme().plotBackground);
        lg.fillRoundedRectangle (parts.bar, barCorner);
    }, plain, [&parts] { return std::vector { parts.bar.expanded (1.0f) }; });

    g.setColour (theme().textPrimary);
    g.setFont (getFont (juce::jmin (0.8f * parts.value.getHeight(), 46.0f), 700));
    g.drawText (valueText(), parts.value, juce::Justification::centred, true);

    g.setColour (theme().textSecondary);
    g.setFont (getFont (12.0f, 400));
    g.drawText (captionText(), parts.caption, juce::Justification::centred, false);

    // the bar covers its own glow
    glow.draw (g, getLocalBounds(), parts.filled, barCorner, theme().accent, parts.bar.getHeight(),
               BarGlow::wholePixelsInside (parts.filled, barCorner));
    g.setColour (theme().accent);
    g.fillRoundedRectangle (parts.filled, barCorner);
}
