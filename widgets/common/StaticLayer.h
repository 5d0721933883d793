#pragma once
#include "canvas/kit/layers/LookStamp.h"
#include "canvas/kit/layers/PictureTiles.h"

#include <functional>

// What an audio widget draws under its moving content (its backdrop, wells, guides and scales),
// kept as a picture of physical pixels for as long as the layer's area, the display scale, the
// look and the widget's own key for it stay the same. A frame blends it through the layer blit
// with its tiles: the plain areas (most of a large widget) blend one colour without being read,
// several pixels at a time, where a translucent fill through the Graphics costs several times
// more. Message thread, while painting.
class StaticLayer
{
public:
    /** Paints the layer; onClear tells that g is a clear picture, not the widget's target. */
    using Painter = std::function<void (juce::Graphics& g, bool onClear)>;

    /** Draws the layer over g, whose origin is the widget's top-left; area is the part of the
        widget the layer covers. It is painted anew through paint (in the widget's coordinates)
        when the area, scale, look or key changed, into a picture that starts clear. Where the
        picture would not land on whole device pixels, paint draws straight into g. */
    void draw (juce::Graphics& g, juce::Rectangle<float> area, juce::uint64 key, const Painter& paint);

    /** How many times the picture has been painted anew. */
    int getNumRepaints() const noexcept { return repaints; }

private:
    juce::Image picture;
    PictureTiles tiles { 8, 8 };   // small: a thin guide or scale line leaves the tiles beside it plain
    juce::Rectangle<float> madeArea;
    juce::Rectangle<int> pixels;   // the picture's place among the widget's physical pixels
    float scale = 0.0f;
    LookStamp look;
    juce::uint64 madeFor = 0;
    int repaints = 0;
};
