/*
 * Turns the meter states into geometry and draws it. The path runs from wells, which splits the
 * widget, through pictureOf, which places the parts of one meter inside its well, to drawMeter,
 * which paints them from back to front: well, glow, bar, peak line, clip dot, label. The tick uses
 * the same wells and pictureOf to decide on a repaint, so a change to the geometry there reaches
 * both. Each meter has its own glow and well layer, while the colour rows used by fillGradientBar
 * are shared.
 */
#include "canvas/kit/look/ColourMaps.h"
#include "canvas/kit/look/Theme.h"
#include "widgets/vuMeter/VuMeterWidget.h"

// How the VU meter draws: one meter or two side by side, each a well (kept as a picture), a bar
// over a fixed gradient, the held peak's line, the clip dot and a label. The glow of a bar lights
// the whole widget, so it is drawn only where no opaque paint covers it afterwards.

namespace
{
constexpr float inset = 3.0f;
constexpr float meterGap = 4.0f;
constexpr float labelBand = 14.0f;
// Six segments need seven stops: the two ends and five between them.
constexpr int gradientSteps = 6;
constexpr float wellCorner = 2.0f;
constexpr float glowCorner = 1.0f;
} // namespace

std::vector<juce::Rectangle<float>> VuMeterWidget::wells() const
{
    const auto area = getLocalBounds().toFloat().reduced (inset);
    const juce::Rectangle<float> usable { area.getX(), area.getY(), juce::jmax (0.0f, area.getWidth()), juce::jmax (0.0f, area.getHeight()) };
    if (channel != stereo)
        return { usable };

    auto rest = usable;
    // With 94 usable pixels each meter gets (94 - 4) / 2 = 45. Below the width of the gap the left
    // well shrinks to zero, and the gap takes whatever is left.
    const auto leftWidth = juce::jlimit (0.0f, usable.getWidth(), (usable.getWidth() - meterGap) / 2.0f);
    const auto left = rest.removeFromLeft (leftWidth);
    rest.removeFromLeft (juce::jmin (meterGap, rest.getWidth()));
    return { left, rest };
}

// Places the parts of one meter, 2 pixels in from the well's edges. A well 120 high leaves 116: 14
// for the label and 102 for the column, so a level of -30 dB, half the scale, gives a bar 51 high.
VuMeterWidget::MeterPicture VuMeterWidget::pictureOf (juce::Rectangle<float> well, const MeterState& meter) const
{
    const auto x = well.getX() + 2.0f, y = well.getY() + 2.0f;
    const auto w = juce::jmax (well.getWidth() - 4.0f, 0.0f), h = juce::jmax (well.getHeight() - 4.0f, 0.0f);
    // In a very short well the label takes the height first and the column shrinks to zero.
    const auto band = juce::jmin (h, labelBand);
    const auto column = h - band;
    const auto bottom = y + column;

    const auto level = scaleFraction (meter.level);
    const auto barTop = bottom - column * level;
    // On a light theme the colour map is used only from 0.45 upwards, so half level picks 0.45 +
    // 0.55 * 0.5 = 0.725. fillGradientBar uses the same start; the two must agree, or the glow
    // would not match the colour at the top of the bar.
    const auto start = isLightTheme() ? 0.45f : 0.0f;
    // The peak line is 2 pixels high and centred on its level, hence the -1. At -60 dB or less it
    // straddles the column's bottom edge.
    return { well,
             { x, y, w, column },
             { x, barTop, w, bottom - barTop },
             { x, bottom - column * scaleFraction (meter.peak) - 1.0f, w, 2.0f },
             { x, bottom, w, band },
             colorMap == 0 ? theme().accent : colourMapColour (colorMap, start + (1.0f - start) * level) };
}

void VuMeterWidget::paint (juce::Graphics& g)
{
    const auto shown = wells();
    if (shown.size() == 1)
    {
        drawMeter (g, pictureOf (shown[0], meterA), meterA, meterLabel (0), glowA, wellA, {});
        return;
    }

    // the right meter's well hides what the left meter's glow would light there
    const auto rightWell = backdrop.showBg ? BarGlow::wholePixelsInside (shown[1], wellCorner) : juce::Rectangle<int>();
    // The left meter has to come first: its glow is left out under rightWell, and only the right
    // meter's well, drawn next, fills that place.
    drawMeter (g, pictureOf (shown[0], meterA), meterA, meterLabel (0), glowA, wellA, rightWell);
    drawMeter (g, pictureOf (shown[1], meterB), meterB, meterLabel (1), glowB, wellB, {});
}

void VuMeterWidget::drawMeter (juce::Graphics& g, const MeterPicture& picture, const MeterState& meter,
                               const juce::String& label, BarGlow& glow, StaticLayer& well, juce::Rectangle<int> coveredLater)
{
    if (backdrop.showBg)
    {
        well.draw (g, picture.well, 0, [&picture] (juce::Graphics& wg, bool)
        {
            wg.setColour (theme().plotBackground);
            wg.fillRoundedRectangle (picture.well, wellCorner);
        });
    }

    const auto& bar = picture.bar;
    // Only pixels wholly inside the bar count as covered, as the glow still shows through those
    // the bar's edge covers in part. This relies on the bar being painted opaque afterwards; a
    // translucent bar would show a hole in the glow.
    juce::RectangleList<int> covered (BarGlow::wholePixelsInside (bar));
    covered.add (coveredLater);
    glow.draw (g, getLocalBounds(), bar, glowCorner, picture.barColour, picture.column.getWidth(), covered);

    if (! bar.isEmpty())
    {
        if (colorMap == 0)
        {
            g.setColour (theme().accent);
            g.fillRect (bar);
        }
        else
        {
            fillGradientBar (g, picture);
        }
    }

    g.setColour (theme().textPrimary);
    g.fillRect (picture.peak);

    if (meter.clip)
    {
        const auto& column = picture.column;
        g.setColour (theme().accent);
        g.fillEllipse (column.getX() + column.getWidth() / 2.0f - 3.0f, column.getY() + 2.0f, 6.0f, 6.0f);
    }

    g.setColour (theme().textSecondary);
    g.setFont (getFont (11.0f, 400));
    g.drawText (label, picture.label, juce::Justification::centred, true);
}

void VuMeterWidget::fillGradientBar (juce::Graphics& g, const MeterPicture& picture)
{
    // The gradient spans the whole column: a rising bar uncovers more of it. Its colour in each
    // row is taken once from the gradient itself, and the bar is filled a run of rows at a time.
    const auto& column = picture.column;
    auto& rows = gradientRows;
    const auto light = isLightTheme();
    // The colours depend on map, theme and column but not on the level, so a moving bar reuses
    // them.
    if (rows.map != colorMap || rows.light != light || rows.column != column)
    {
        rows.map = colorMap;
        rows.light = light;
        rows.column = column;

        const auto start = light ? 0.45f : 0.0f;
        const auto mapAt = [this, start] (float t) { return colourMapColour (colorMap, start + (1.0f - start) * t); };
        // Position 0 is the column's bottom and 1 its top, the direction in which the level rises.
        juce::ColourGradient gradient (mapAt (0.0f), column.getX(), column.getBottom(), mapAt (1.0f), column.getX(), column.getY(), false);
        for (int i = 1; i < gradientSteps; ++i)
            gradient.addColour ((double) i / gradientSteps, mapAt ((float) i / gradientSteps));

        // The strip starts at the widget's top and not at the column's, so that a row's index is
        // its y in the widget. The rows above the column stay transparent, and at least one row
        // keeps the image valid.
        const auto height = juce::jmax (1, (int) std::ceil (column.getBottom()));
        juce::Image strip (juce::Image::ARGB, 1, height, true, juce::SoftwareImageType());
        {
            juce::Graphics sg (strip);
            sg.setGradientFill (gradient);
            sg.fillRect (0, (int) std::floor (column.getY()), 1, height - (int) std::floor (column.getY()));
        }
        rows.colours.resize ((size_t) height);
        for (int y = 0; y < height; ++y)
            rows.colours[(size_t) y] = strip.getPixelAt (0, y);
    }

    const auto& bar = picture.bar;
    // The bar's ends are rounded outwards to whole rows, then limited to the rows that have a
    // colour.
    const auto last = juce::jmin ((int) rows.colours.size(), (int) std::ceil (bar.getBottom()));
    for (auto row = juce::jmax (0, (int) std::floor (bar.getY())); row < last;)
    {
        auto end = row + 1;
        while (end < last && rows.colours[(size_t) end] == rows.colours[(size_t) row])
            ++end;
        g.setColour (rows.colours[(size_t) row]);
        // The intersection trims the rows at the ends back to the bar's true edges: with a top at
        // 20.4, row 20 is filled only from 20.4 to 21.
        g.fillRect (bar.getIntersection ({ bar.getX(), (float) row, bar.getWidth(), (float) (end - row) }));
        row = end;
    }
}
