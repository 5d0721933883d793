/*
 * Draws the grid afresh from the widget's size and the level of each pad. One pass gathers the lit
 * pads for the glow, a second draws the pads and labels over it, and the device notice comes last
 * so that it lies on top. Both passes ask padLevel, so a pad glows exactly when it is drawn as
 * lit.
 */
#include "canvas/kit/look/ColourMaps.h"
#include "canvas/kit/glow/GlowSetting.h"
#include "canvas/kit/look/Theme.h"
#include "engine/theory/NoteNaming.h"
#include "widgets/padGrid/PadGridGeometry.h"
#include "widgets/padGrid/PadGridWidget.h"

// The pad grid's picture: the lit pads' glow, every pad lit or idle with its label, and the notice
// of an own device that is not there.

namespace
{
constexpr float litOutlineWidth = 1.5f;
constexpr float noticeHeight = 14.0f;

/** The colour towards white: each channel 255 - (255 - c) / (1 + 0.4 v), truncated. */
juce::Colour litOutline (juce::Colour colour, float level)
{
    // At level 1 a channel of 100 becomes 255 - 155 / 1.4, cut to 144; at level 0 it would stay
    // 100.
    const auto lighten = [level] (juce::uint8 c) { return (juce::uint8) (255.0f - (255.0f - (float) c) / (1.0f + 0.4f * level)); };
    // The opacity runs from 0.35 for the faintest level to 1 at full level, so a soft note still
    // gets a visible outline.
    const auto alpha = (juce::uint8) juce::roundToInt (juce::jlimit (0.0f, 1.0f, 0.65f * level + 0.35f) * 255.0f);
    return juce::Colour (lighten (colour.getRed()), lighten (colour.getGreen()), lighten (colour.getBlue()), alpha);
}
} // namespace

juce::Colour PadGridWidget::padColour (float level) const
{
    // The accent ignores the level, while a map is read from 0.3 upwards: level 0.5 looks up 0.65,
    // and the bottom of the map is never used.
    return mapId == 0 ? theme().accent : colourMapColour (mapId, 0.7f * level + 0.3f);
}

void PadGridWidget::paint (juce::Graphics& g)
{
    const PadGridGeometry geometry ((float) getWidth(), (float) getHeight(), cols, rows);
    const auto padCount = rows * cols;

    if (isGlowEnabled() && geometry.cell > 0.0f)
    {
        std::vector<juce::Path> lit;
        float brightest = 0.0f;
        for (int i = 0; i < padCount; ++i)
        {
            const auto level = padLevel (baseNote + i);
            if (level > 0.0f)
            {
                lit.emplace_back().addRoundedRectangle (geometry.padSquare (i), geometry.corner);
                brightest = juce::jmax (brightest, level);
            }
        }
        // All lit pads go into one layer with one colour, that of the strongest, so a soft pad
        // glows in the same colour as a loud one. The empty check skips the work when nothing is
        // lit.
        if (! lit.empty())
            glow.draw (g, geometry.cell, { { padColour (brightest), 1.0f, std::move (lit) } });
    }

    const auto labelFont = getFont (geometry.labelSize, 500);
    for (int i = 0; i < padCount; ++i)
    {
        const auto square = geometry.padSquare (i);
        const auto level = padLevel (baseNote + i);
        if (level > 0.0f)
        {
            const auto colour = padColour (level);
            // The mix starts at 0.12, so even velocity 1 tints the pad by about 13 percent.
            g.setColour (theme().controlBackground.interpolatedWith (colour, 0.88f * level + 0.12f));
            g.fillRoundedRectangle (square, geometry.corner);
            g.setColour (litOutline (colour, level));
            g.drawRoundedRectangle (square, geometry.corner, litOutlineWidth);
        }
        else
        {
            // Idle pads differ only in position, so the drawing relies on nothing but the
            // rectangle it is handed and the corner, which is captured by value.
            idlePads.draw (g, 0, square, [corner = geometry.corner] (juce::Graphics& pg, juce::Rectangle<float> pad)
                           {
                               pg.setGradientFill (juce::ColourGradient::vertical (theme().hoverBackground, pad.getY(),
                                                                                   theme().controlBackground, pad.getBottom()));
                               pg.fillRoundedRectangle (pad, corner);
                               pg.setColour (theme().outline);
                               pg.drawRoundedRectangle (pad, corner, 1.0f);
                           });
        }

        if (labels != 0)
        {
            // Pad numbers count from 1 although the index starts at 0.
            const auto text = labels == 1 ? juce::String (i + 1)
                                          : noteNameWithOctave (baseNote + i, standardMiddleCOctave, namingScheme(), getKeyIndex());
            g.setColour (level > 0.0f ? theme().textPrimary : theme().textSecondary);
            g.setFont (labelFont);
            g.drawText (text, square, juce::Justification::centred, true);
        }
    }

    paintDeviceNotice (g);
}

void PadGridWidget::paintDeviceNotice (juce::Graphics& g)
{
    // A widget that follows the app's own notes has no device to wait for, so it shows no notice.
    if (! hasOwnDevice() || getMidiInput().isDeviceOpen())
        return;

    g.setColour (theme().textMuted);
    g.setFont (getFont (10.0f, 400));
    // The escaped bytes are a dash in UTF-8; fromUTF8 is needed because a plain juce::String
    // literal is expected to be ASCII.
    g.drawText (getMidiDeviceName() + juce::String::fromUTF8 (" \xe2\x80\x94 waiting for device"),
                juce::Rectangle<float> (0.0f, 0.0f, (float) getWidth(), juce::jmin ((float) getHeight(), noticeHeight)),
                juce::Justification::centred, true);
}
