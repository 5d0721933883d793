#pragma once
#include "canvas/kit/layers/LookStamp.h"
#include "canvas/kit/layers/PictureTiles.h"

#include <functional>

// A picture of a widget's layers as they are while nothing on them is lit (key beds, black keys
// and their shadows), kept at physical pixel size and made again when the look, the physical
// scale, the area or the widget's own stamp of its settings changes. A paint blits it wherever
// nothing differs from it and paints the rest as usual. Message thread only.
class IdleLayer
{
public:
    /** Paints the layers of the area as while nothing is lit. */
    using Painter = std::function<void (juce::Graphics& g)>;

    /** Makes the picture of the area (in g's coordinates) when it is stale. False, with nothing
        made, where g would not take the picture's pixels one to one on whole device pixels: the
        layers are then painted as usual. */
    bool prepare (juce::Graphics& g, juce::Rectangle<int> area, juce::uint64 stamp, const Painter& paint);

    /** Draws the prepared picture into g where the region (in g's coordinates) shows it. The
        picture is blended: layers that cover their area opaquely show exactly what painting them
        would. */
    void draw (juce::Graphics& g, const juce::RectangleList<int>& region) const;

private:
    juce::Image picture;
    PictureTiles tiles;
    juce::Rectangle<int> pictureArea;
    float pictureScale = 0.0f;
    juce::uint64 pictureStamp = 0;
    LookStamp look;
};
