#include "tests/SavePicture.h"
#include "widgets/common/ColumnBars.h"

#include <gtest/gtest.h>

namespace
{
constexpr int barsWidth = 200, barsHeight = 100, bottom = 96;

/** Bars of every width and height a spectrum has: one a column, wider ones, bars that share a
    column with later ones, caps taller than their bar, bars off the picture's sides. */
std::vector<ColumnBars::Bar> someBars()
{
    std::vector<ColumnBars::Bar> bars;
    for (int x = -3; x < 120; ++x)
        bars.push_back ({ x, 1, 40 + (x * 37) % 50, 2 + x % 4, juce::Colour::fromHSV ((float) (x + 3) / 130.0f, 0.8f, 0.7f, 1.0f),
                          juce::Colour::fromHSV ((float) (x + 3) / 130.0f, 0.5f, 1.0f, 1.0f) });
    bars.push_back ({ 120, 7, 12, 3, juce::Colours::darkcyan, juce::Colours::cyan });
    bars.push_back ({ 126, 5, 94, 9, juce::Colours::darkred, juce::Colours::red });
    bars.push_back ({ 126, 1, 60, 2, juce::Colours::darkgreen, juce::Colours::green });
    bars.push_back ({ 131, 30, 60, 1, juce::Colours::olive, juce::Colours::yellow });
    bars.push_back ({ 190, 20, 5, 4, juce::Colours::purple, juce::Colours::pink });
    return bars;
}

/** The bars as the Graphics draws two rectangles each, or written by ColumnBars. */
juce::Image paint (float scale, juce::Point<float> offset, bool written)
{
    juce::Image image (juce::Image::ARGB, juce::roundToInt (barsWidth * scale), juce::roundToInt (barsHeight * scale), true, juce::SoftwareImageType());
    image.clear (image.getBounds(), juce::Colour (0xff203040));
    juce::Graphics g (image);
    g.addTransform (juce::AffineTransform::scale (scale));
    // a list of rectangles: a band across with a hole in it
    g.reduceClipRegion (0, 10, barsWidth, 80);
    g.excludeClipRegion ({ 50, 30, 40, 30 });
    g.addTransform (juce::AffineTransform::translation (offset));
    const auto bars = someBars();
    if (written)
    {
        ColumnBars writer;
        writer.draw (g, bottom, bars);
        return image;
    }
    for (const auto& bar : bars)
    {
        g.setColour (bar.body);
        g.fillRect (bar.left, bar.top, bar.width, bottom - bar.top);
        g.setColour (bar.cap);
        g.fillRect (bar.left, bar.top, bar.width, juce::jmin (bar.capHeight, bottom - bar.top));
    }
    return image;
}
} // namespace

TEST (ColumnBars, WritesWhatTheGraphicsFillsForEachBarWithinTheClip)
{
    struct Case
    {
        const char* name;
        float scale;
        juce::Point<float> offset;
    };
    for (const auto& c : { Case { "scale 1", 1.0f, {} }, Case { "scale 2", 2.0f, {} }, Case { "moved a whole pixel", 1.0f, { 3.0f, -2.0f } },
                           Case { "scale 1.5, drawn as rectangles", 1.5f, {} }, Case { "off whole pixels", 1.0f, { 0.5f, 0.25f } } })
    {
        const auto expected = paint (c.scale, c.offset, false), written = paint (c.scale, c.offset, true);
        int apart = 0;
        for (int y = 0; y < expected.getHeight(); ++y)
            for (int x = 0; x < expected.getWidth(); ++x)
                apart += expected.getPixelAt (x, y) == written.getPixelAt (x, y) ? 0 : 1;
        EXPECT_EQ (apart, 0) << c.name;
        if (c.scale == 1.0f && c.offset.isOrigin())
        {
            EXPECT_TRUE (testsupport::savePicture (written, "column-bars.png"));
        }
    }
}
