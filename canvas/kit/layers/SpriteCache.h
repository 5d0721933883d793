#pragma once
#include "canvas/kit/layers/LookStamp.h"
#include "canvas/kit/layers/PictureTiles.h"

#include <functional>
#include <vector>

// Pictures of small things a widget draws many times at places that share their offset from whole
// pixels (key bodies, cells, pads): one per kind, size, offset and display scale, at physical pixel
// size, made on first use and again after the look changed, then blitted. Where the Graphics does
// not put whole units on whole device pixels the thing is drawn straight into it instead.
// Message thread only.
class SpriteCache
{
public:
    /** Draws into g what paint draws into a rectangle of the area's size, at the area's place.
        paint draws into the rectangle it is given, and at most 2 physical pixels beyond it (an
        outline's outer half); kind tells apart things of one size that look different (every
        setting that changes the picture must be in it). */
    void draw (juce::Graphics& g, juce::uint64 kind, juce::Rectangle<float> area,
               const std::function<void (juce::Graphics&, juce::Rectangle<float>)>& paint);

    /** Forgets every picture (after a setting that changes them and is not in their kind). */
    void clear() { sprites.clear(); }

    int getNumPictures() const noexcept { return (int) sprites.size(); }

private:
    struct Sprite
    {
        juce::uint64 kind;
        float width, height, scale;
        juce::Point<float> offset;   // of the thing from the picture's first pixel, below a pixel
        juce::Image image;
        PictureTiles tiles { 8 };   // narrow: a thing's edges stay in their own tiles
    };

    std::vector<Sprite> sprites;
    LookStamp look;
};
