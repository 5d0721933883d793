#pragma once
#include "canvas/kit/layers/LookStamp.h"
#include "canvas/kit/layers/PictureTiles.h"

#include <functional>
#include <optional>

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

    /** A rectangle of one colour (in the widget's coordinates) at the bottom of the layer, such as
        a backdrop's middle, which the layer fills itself: the tiles wholly inside it that nothing
        else draws on are blended as that colour without being written or read. */
    struct Plain
    {
        juce::Rectangle<float> area;
        juce::Colour colour;

        bool operator== (const Plain&) const = default;
    };

    /** Draws the layer over g, whose origin is the widget's top-left; area is the part of the
        widget the layer covers. It is painted anew through paint (in the widget's coordinates)
        when the area, scale, look, key or plain changed, into a picture that starts clear but
        for the plain. Where the picture would not land on whole device pixels, the plain and
        paint draw straight into g. With a plain, paint draws everything but it. */
    void draw (juce::Graphics& g, juce::Rectangle<float> area, juce::uint64 key, const Painter& paint,
               std::optional<Plain> plain = {});

    /** How many times the picture has been painted anew. */
    int getNumRepaints() const noexcept { return repaints; }

private:
    void paintPicture (const Painter& paint);
    juce::Rectangle<int> wholePlainTiles() const;
    void fillUnder (juce::Rectangle<int> plainTiles);

    juce::Image picture;
    PictureTiles tiles { 8, 8 };   // small: a thin guide or scale line leaves the tiles beside it plain
    juce::Rectangle<float> madeArea;
    juce::Rectangle<int> pixels;   // the picture's place among the widget's physical pixels
    float scale = 0.0f;
    LookStamp look;
    juce::uint64 madeFor = 0;
    std::optional<Plain> madePlain;
    int repaints = 0;
};
