#pragma once
#include <juce_graphics/juce_graphics.h>

#include <optional>

// One layer of a drop shadow: its colour, blur radius, offset and spread, all in pixels.
struct ShadowLayer
{
    juce::Colour colour;
    int radius = 0;
    juce::Point<int> offset;
    int spread = 0;
};

// The blurred shadow of a filled or stroked path in one or more layers, drawn before the shape.
// Each layer keeps its blurred mask until its radius or spread or the shape changes, and the mask
// in its colour until the colour changes too (offset is applied when drawing; a shape moved by whole
// pixels reuses both). Message thread.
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
    bool hasCachedMask (int index) const { return layers[(size_t) index].mask.isValid(); }

    //==============================================================================
    /** Draws the shadow of the filled path; returns the area its layers' images covered, in g's
        coordinates (empty when nothing was drawn). */
    juce::Rectangle<float> render (juce::Graphics& g, const juce::Path& path);

    /** Draws the shadow of the path stroked with that stroke type; returns the area as above. */
    juce::Rectangle<float> render (juce::Graphics& g, const juce::Path& path, const juce::PathStrokeType& stroke);

private:
    struct Layer
    {
        ShadowLayer settings;
        juce::Image mask;            // empty until drawn, or after a change that needs a new one
        juce::Point<int> maskOrigin; // physical pixels from the shape's origin
        juce::Image tinted;          // the mask in the layer's colour, empty after a colour change
    };

    juce::Rectangle<float> renderShape (juce::Graphics& g, const juce::Path& path, const std::optional<juce::PathStrokeType>& stroke);
    void buildMask (Layer& layer) const;
    static void tint (Layer& layer);

    std::vector<Layer> layers;

    // The shape the masks were made for: the path moved to its whole-pixel origin, stroke and scale.
    juce::Path shape;
    std::optional<juce::PathStrokeType> shapeStroke;
    float shapeScale = 0.0f;
};
