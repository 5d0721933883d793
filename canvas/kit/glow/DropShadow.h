#pragma once
#include "canvas/kit/glow/ShadowMask.h"

#include <optional>

// One layer of a drop shadow: its colour, blur radius, offset and spread, all in pixels.
struct ShadowLayer
{
    juce::Colour colour;
    int radius = 0;
    juce::Point<int> offset;
    int spread = 0;

    bool operator== (const ShadowLayer&) const = default;
};

// The blurred shadow of a filled or stroked path in one or more layers, drawn before the shape.
// Each layer keeps its blurred mask until its radius or spread or the shape changes; the layers
// blended in their colours and offsets make one image, kept until any of those changes. Both cover
// only what the Graphics could show (its clip), and grow when a later clip reaches further; a shape
// moved by whole pixels reuses them. Offsets are rounded to whole physical pixels. Message thread.
class DropShadow
{
public:
    DropShadow() = default;
    DropShadow (std::initializer_list<ShadowLayer> layers);

    //==============================================================================
    void addLayer (const ShadowLayer& layer);
    int getNumLayers() const noexcept { return (int) layers.size(); }
    const ShadowLayer& getLayer (int index) const { return layers[(size_t) index].settings; }

    /** Each setter does nothing when the value is unchanged. */
    void setColour (int index, juce::Colour colour);
    void setRadius (int index, int radius);
    void setOffset (int index, juce::Point<int> offset);
    void setSpread (int index, int spread);

    /** True while the layer keeps a blurred mask from an earlier render. */
    bool hasCachedMask (int index) const;

    //==============================================================================
    /** Draws the shadow of the filled path; returns the area its layers' images covered, in g's
        coordinates (empty when nothing was drawn). */
    juce::Rectangle<float> render (juce::Graphics& g, const juce::Path& path);

    /** Draws the shadow of the path stroked with that stroke type; returns the area as above. */
    juce::Rectangle<float> render (juce::Graphics& g, const juce::Path& path, const juce::PathStrokeType& stroke);

    /** The shadow as one premultiplied ARGB image of physical pixels (or of blocks of reduction
        x reduction physical pixels, sampled at their centres), and the area it covers in the
        path's coordinates. */
    struct Picture
    {
        juce::Image image; // null when nothing would show
        juce::Rectangle<float> area;
        int reduction = 1;
    };

    /** The shadow of the path (stroked when a stroke type is given) as a Graphics with that
        physical pixel scale and clip bounds (in the path's coordinates) would draw it. When every
        layer's blur is wide enough to be made at a reduced resolution, mayReduce lets the image
        keep the finest of those resolutions, to be scaled up by the caller. The image is the
        shadow's own: it holds until the next call. */
    Picture getPicture (const juce::Path& path, const std::optional<juce::PathStrokeType>& stroke, float scale, juce::Rectangle<int> clip,
                        bool mayReduce = false);

private:
    struct Layer
    {
        ShadowLayer settings;
        std::optional<ShadowMask> mask; // none until drawn, or after a change that needs a new one
    };

    juce::Rectangle<float> renderShape (juce::Graphics& g, const juce::Path& path, const std::optional<juce::PathStrokeType>& stroke);
    void setShape (const juce::Path& path, const std::optional<juce::PathStrokeType>& stroke, float scale, juce::Point<int> origin);
    juce::Point<int> offsetInPixels (const Layer& layer) const;
    void compose (juce::Rectangle<int> area, int unit);
    void dropComposite() noexcept { compositeIsCurrent = false; }

    std::vector<Layer> layers;

    // The shape the masks were made for: the path moved to its whole-pixel origin, stroke and scale,
    // and the outline that casts the shadow (the stroke's, for a stroked path).
    juce::Path shape;
    std::optional<juce::PathStrokeType> shapeStroke;
    float shapeScale = 0.0f;
    juce::Path outline;

    juce::Image composite;                  // the layers blended, in units, in its top-left part
    juce::Rectangle<int> compositeArea;     // physical pixels from the shape's origin, whole units
    int compositeUnit = 1;                  // physical pixels per image pixel along each axis
    bool compositeIsCurrent = false;
};
