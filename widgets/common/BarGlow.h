#pragma once
#include "canvas/kit/glow/GlowPainter.h"

#include <array>
#include <vector>

// The glow under a meter bar (the VU meter's bars, the loudness bar, the stereometer's correlation
// bar): the glow painter's style-5 layers around a filled bar, faded over 0.35 of the glow radius
// towards the widget's edges, in the painter's own integer steps. The blurred mask of a rectangle
// is the product of a blurred row and a blurred column, so each layer is two short profiles and
// every pixel a few multiplications, instead of a mask of the whole widget blurred on every frame;
// only around rounded corners that a narrow layer shows is the mask made in two dimensions. Rows
// that come out alike are copied, and the profiles across the bar are kept while it keeps its
// place across. The layer blit asks for the glow a row at a time as it blends it: no picture of
// the widget is kept. Message thread, while painting.
class BarGlow
{
public:
    BarGlow();

    /** When glow is in effect, the bar has an area and the radius is positive: draws the glow of
        the bar (a rounded rectangle with that corner, in component coordinates) over the widget's
        bounds in the colour at that radius and strength 1, leaving out the areas in `covered`,
        which opaque paint covers afterwards. */
    void draw (juce::Graphics& g, juce::Rectangle<int> widgetBounds, juce::Rectangle<float> bar, float corner,
               juce::Colour colour, float radius, const juce::RectangleList<int>& covered = {});

    /** The whole pixels that a fill of the area covers completely, less a margin (a corner). */
    static juce::Rectangle<int> wholePixelsInside (juce::Rectangle<float> area, float margin = 0.0f);

private:
    static constexpr int numLayers = 3;

    /** One layer's blurred mask along one axis, 0..255 per physical pixel of the widget's image
        (between whole values where a reduced mask is sampled between its pixels). */
    struct Profile
    {
        /** Remakes the values unless the same bar edges, place and blur made them. */
        void update (float start, float end, int origin, int imageStart, int length, float blurRadius);

        std::vector<float> values;
        std::array<float, 5> madeFor { -1.0f, -1.0f, -1.0f, -1.0f, -1.0f };
    };

    /** The exact mask of the bar over a part of the image (0..255, row by row), for layers narrow
        enough to show the rounding of its corners. */
    struct Patch
    {
        juce::Rectangle<int> area;
        std::vector<juce::uint8> values;
    };

    struct Placement;
    void makePatches (int layer, const Placement& placement, float blurRadius);
    /** Makes count pixels of the glow's row y from column x0 (physical pixels of the widget). */
    void makeRow (int x0, int y, int count, juce::uint32* out);
    void composeRow (juce::uint32* out, int count, const juce::uint16* columnFades, juce::uint16 rowFade) const;

    GlowPainter styleLayers;                             // the style's layer colours and radii
    std::array<std::array<juce::uint16, 4>, numLayers> layerColours {};   // premultiplied a, r, g, b
    std::array<Profile, numLayers> across, down;
    std::array<std::vector<Patch>, numLayers> patches;
    std::vector<juce::uint16> fadeAcross, fadeDown;      // the painter's fade factors, 1..256
    std::array<std::vector<juce::uint16>, numLayers> rowMasks;
    std::vector<juce::uint32> lastRow;                   // the row made last, which alike rows copy
    std::array<float, numLayers + 1> lastRowKey {};      // its profiles' values down and its fade
    int lastRowStart = 0;
};
