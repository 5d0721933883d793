#include "canvas/kit/look/ColourMaps.h"
#include "canvas/kit/look/Theme.h"
#include "widgets/common/BarGlow.h"
#include "widgets/vuMeter/VuMeterWidget.h"

// How the VU meter draws: one meter or two side by side, each a well, a bar over a fixed
// gradient, the held peak's line, the clip dot and a label.

namespace
{
constexpr float inset = 3.0f;
constexpr float meterGap = 4.0f;
constexpr float labelBand = 14.0f;
constexpr int gradientSteps = 6;
} // namespace

void VuMeterWidget::paint (juce::Graphics& g)
{
    const auto area = getLocalBounds().toFloat().reduced (inset);
    const juce::Rectangle<float> usable { area.getX(), area.getY(), juce::jmax (0.0f, area.getWidth()), juce::jmax (0.0f, area.getHeight()) };

    if (channel != stereo)
    {
        drawMeter (g, usable, meterA, meterLabel (0), glowA);
        return;
    }

    auto rest = usable;
    const auto leftWidth = juce::jlimit (0.0f, usable.getWidth(), (usable.getWidth() - meterGap) / 2.0f);
    const auto left = rest.removeFromLeft (leftWidth);
    rest.removeFromLeft (juce::jmin (meterGap, rest.getWidth()));
    drawMeter (g, left, meterA, meterLabel (0), glowA);
    drawMeter (g, rest, meterB, meterLabel (1), glowB);
}

void VuMeterWidget::drawMeter (juce::Graphics& g, juce::Rectangle<float> area, const MeterState& meter,
                               const juce::String& label, GlowPainter& glow)
{
    if (backdrop.showBg)
    {
        g.setColour (theme().plotBackground);
        g.fillRoundedRectangle (area, 2.0f);
    }

    const auto x = area.getX() + 2.0f, y = area.getY() + 2.0f;
    const auto w = juce::jmax (area.getWidth() - 4.0f, 0.0f), h = juce::jmax (area.getHeight() - 4.0f, 0.0f);
    const auto band = juce::jmin (h, labelBand);
    const auto column = h - band;
    const auto bottom = y + column;

    const auto level = scaleFraction (meter.level);
    const auto barTop = bottom - column * level;
    const auto start = isLightTheme() ? 0.45f : 0.0f;
    const auto mapAt = [this, start] (float t) { return colourMapColour (colorMap, start + (1.0f - start) * t); };
    const auto barColour = colorMap == 0 ? theme().accent : mapAt (level);

    const juce::Rectangle<float> bar { x, barTop, w, bottom - barTop };
    drawBarGlow (glow, g, getLocalBounds(), bar, 1.0f, barColour, w);

    if (! bar.isEmpty())
    {
        if (colorMap == 0)
        {
            g.setColour (theme().accent);
        }
        else
        {
            // the gradient spans the whole column: a rising bar uncovers more of it
            juce::ColourGradient gradient (mapAt (0.0f), x, bottom, mapAt (1.0f), x, y, false);
            for (int i = 1; i < gradientSteps; ++i)
                gradient.addColour ((double) i / gradientSteps, mapAt ((float) i / gradientSteps));
            g.setGradientFill (gradient);
        }
        g.fillRect (bar);
    }

    g.setColour (theme().textPrimary);
    g.fillRect (x, bottom - column * scaleFraction (meter.peak) - 1.0f, w, 2.0f);

    if (meter.clip)
    {
        g.setColour (theme().accent);
        g.fillEllipse (x + w / 2.0f - 3.0f, y + 2.0f, 6.0f, 6.0f);
    }

    g.setColour (theme().textSecondary);
    g.setFont (getFont (11.0f, 400));
    g.drawText (label, juce::Rectangle<float> (x, bottom, w, band), juce::Justification::centred, true);
}
