#pragma once
#include "canvas/kit/glow/DropShadow.h"

#include <array>

// The soft coloured glow that widgets draw under their bright elements: a three-layer drop shadow
// (wide faint halo to tight bright core) in one of six styles, rendered into a cached image of the
// widget's area whose edges fade out. Only the part of that image the shadow reaches and the
// Graphics can show is cleared, faded and drawn, so a small glow in a large widget costs little,
// and a repaint of the same glow only draws the image again. Each glowing element keeps its own.
// Message thread only.
class GlowPainter
{
public:
    GlowPainter();

    //==============================================================================
    /** Style 0..5; other values use a default row. */
    void setStyle (int newStyle) noexcept { style = newStyle; }
    int getStyle() const noexcept { return style; }

    /** The area of the offscreen image in component coordinates and how wide its edges fade.
        With a fade width or an area below 1 px the glow is drawn directly. */
    void setArea (juce::Rectangle<int> newArea, int newFadeWidth);

    /** Sets the layers' colours and radii from the style, the radius, the strength and the glow
        amount in force. */
    void configure (juce::Colour colour, float radius, float strength);

    /** Renders the glow of the path, filled, or stroked when a stroke type is given. */
    void draw (juce::Graphics& g, const juce::Path& path, const std::optional<juce::PathStrokeType>& stroke = std::nullopt);

    const DropShadow& getShadow() const noexcept { return shadow; }

    /** The layers, halo to core, that configure gives a painter of that style: colours and radii
        from the radius, the strength and the glow amount in force. */
    static std::array<ShadowLayer, 3> layersFor (int style, juce::Colour colour, float radius, float strength);

    /** How far beyond its shape a glow of that style and radius can light, in the radius's units
        and at the glow amount in force; a repaint that far around a changed shape covers its glow. */
    static int reach (int style, float radius);

    /** Fades the image's border of that width towards transparent with a smoothstep. */
    static void fadeEdges (juce::Image& image, int fadeWidth);

    /** The same for the pixels within that part of the image only. */
    static void fadeEdges (juce::Image& image, int fadeWidth, juce::Rectangle<int> within);

private:
    // What the cached image was rendered from.
    struct Rendering
    {
        juce::Path path;
        std::optional<juce::PathStrokeType> stroke;
        std::vector<ShadowLayer> layers;
        juce::Rectangle<int> area;
        int fadeWidth = 0;
        float scale = 0.0f;

        bool operator== (const Rendering&) const = default;
    };

    Rendering renderingFor (const juce::Path& path, const std::optional<juce::PathStrokeType>& stroke, float scale) const;

    int style = 0;
    juce::Rectangle<int> area;
    int fadeWidth = 0;
    juce::Image cachedImage;
    Rendering rendered;
    juce::Rectangle<int> renderedRegion; // the part of the image that holds the rendering
    juce::Rectangle<int> touched;        // the part of the image the last rendering put any light into
    DropShadow shadow;
};

/** Configures and draws a filled glow when glow is on, the path is not empty and radius and
    strength are positive. */
void drawGlowFill (GlowPainter& painter, juce::Graphics& g, const juce::Path& path, juce::Colour colour, float radius, float strength);

/** The cheaper glow: five translucent strokes of the path, widest first, 6 to 1.7 times width. */
void strokeGlowPasses (juce::Graphics& g, const juce::Path& path, juce::Colour colour, float width, float strength);
