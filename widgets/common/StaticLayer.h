#pragma once
#include "canvas/kit/layers/LookStamp.h"
#include "canvas/kit/layers/PictureTiles.h"

#include <functional>
#include <optional>
#include <vector>

// What an audio widget draws under its moving content (its backdrop, wells, guides and scales),
// kept as a picture of physical pixels for as long as the layer's area, the display scale, the
// look and the widget's own key for it stay the same. A frame blends it through the layer blit
// with its tiles: the plain areas (most of a large widget) blend one colour without being read,
// several pixels at a time, where a translucent fill through the Graphics costs several times
// more. Message thread, while painting.
class StaticLayer
{
public:
    /** Paints the layer; onClear tells that g is a picture, clear but for a declared plain (which
        a reach lets go first), not the widget's target. */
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

    /** Where on the plain the painting can draw: rectangles (in the widget's coordinates) that
        cover all it draws there. Asked only when the picture is painted anew, so it may take some
        working out; what it gives must follow from the area, key and plain alone. */
    using Reach = std::function<std::vector<juce::Rectangle<float>>()>;

    /** Draws the layer over g, whose origin is the widget's top-left; area is the part of the
        widget the layer covers. It is painted anew through paint (in the widget's coordinates)
        when the area, scale, look, key or plain changed, into a picture that starts clear but
        for the plain. Where the picture would not land on whole device pixels, the plain and
        paint draw straight into g. With a plain, paint draws everything but it; with a reach as
        well, the picture's tiles wholly inside the plain that the reach misses are neither
        written nor read (a large plain then costs next to nothing to make), and what paint
        draws beyond the reach on the plain may be lost. */
    void draw (juce::Graphics& g, juce::Rectangle<float> area, juce::uint64 key, const Painter& paint,
               std::optional<Plain> plain = {}, const Reach& reach = {});

    /** How many times the picture has been painted anew. */
    int getNumRepaints() const noexcept { return repaints; }

private:
    void paintPicture (const Painter& paint, const Reach& reach);
    juce::Rectangle<int> wholePlainTiles() const;
    /** Per tile, whether the painting may draw on it: all tiles but those of plainTiles the
        reach misses. */
    std::vector<juce::uint8> openTiles (juce::Rectangle<int> plainTiles, const Reach& reach) const;
    /** The open tiles, a run of them a rectangle, in picture pixels. */
    std::vector<juce::Rectangle<int>> openRuns (const std::vector<juce::uint8>& open) const;
    /** Clears the open tiles' runs, but within plainFirst, where they get the plain's colour. */
    void prepareOpenTiles (const std::vector<juce::Rectangle<int>>& runs, juce::Rectangle<int> plainFirst);
    /** Gives the plain's tiles its colour: by colour alone out of the reach, else (unless it went
        first) under what the painting drew. */
    void fillUnder (juce::Rectangle<int> plainTiles, bool plainFirst);
    /** Whether the blit will go by the tiles rather than read the whole picture. */
    bool blitsByTiles (juce::Graphics& g, juce::Point<float> topLeft) const;
    /** Writes the even tiles known by their colour alone. */
    void writeEvenTiles();
    /** The picture's size for the area in use, before the picture is made at it. */
    juce::Rectangle<int> pictureBounds() const noexcept;
    juce::Rectangle<int> tileArea (int column, int row) const;

    juce::Image picture;
    PictureTiles tiles { 8, 8 };   // small: a thin guide or scale line leaves the tiles beside it plain
    std::vector<juce::uint8> written;   // per tile, whether its pixels are what it shows (else it is even, known by colour)
    juce::Rectangle<float> madeArea;
    juce::Rectangle<int> pixels;   // the picture's place among the widget's physical pixels
    float scale = 0.0f;
    LookStamp look;
    juce::uint64 madeFor = 0;
    std::optional<Plain> madePlain;
    int repaints = 0;
};
