#pragma once
#include "canvas/kit/glow/GlowPainter.h"
#include "canvas/kit/glow/PieceMasks.h"

#include <memory>
#include <optional>
#include <vector>

// The glow of shapes made of separate pieces (keys, nodes, pads, cells, lines), in one or more
// colour groups drawn as one picture, in GlowPainter's styles. Blur being linear, a group's mask is
// the sum of its pieces' masks (finer ones where their glows overlap, whole levels where a piece
// glows alone, as the blur of the group's shape shows it); each piece's blurred masks are kept (by
// shape, place within the masks' pixels, scale and glow) between chords, so that lighting pieces
// seen before blurs nothing. The picture is made a row at a time as it is drawn, where the clip shows it, and faded
// at the edges of its area when it has one: no image of it is kept. Message thread only.
class PieceGlow
{
public:
    /** Pieces that glow in one colour; no two pieces of a glow may overlap. */
    struct Group
    {
        juce::Colour colour;
        float strength = 1.0f;
        std::vector<juce::Path> pieces;
    };

    PieceGlow() = default;

    //==============================================================================
    /** Style 0..5 as GlowPainter's. */
    void setStyle (int newStyle) noexcept { style = newStyle; }
    int getStyle() const noexcept { return style; }

    /** As GlowPainter's: the area the glow shows in, in component coordinates, and how wide its
        edges fade; with a fade width or an area below 1 px the glow shows wherever it reaches. */
    void setArea (juce::Rectangle<int> newArea, int newFadeWidth);

    /** Draws the groups' glows of that radius, each over those before it, around the pieces
        filled, or stroked with the stroke type. Nothing while glow is off or the radius is not
        positive. */
    void draw (juce::Graphics& g, float radius, const std::vector<Group>& groups,
               const std::optional<juce::PathStrokeType>& stroke = std::nullopt);

    /** Forgets the kept masks. */
    void clear();

    const PieceMasks& getMasks() const noexcept { return masks; }

private:
    // A layer's mask for some of a group's pieces, where it lies from the glow's origin.
    struct PlacedMask
    {
        std::shared_ptr<const ShadowMask> mask;
        juce::Point<int> offset;   // physical pixels, a multiple of the mask's reduction
        size_t group, layer;
    };

    // What the last drawing's masks were made for, and the masks.
    struct Prepared
    {
        std::vector<std::vector<juce::Path>> pieces;
        std::optional<juce::PathStrokeType> stroke;
        float scale = 0.0f;
        std::vector<std::array<int, 3>> radii;   // per group and layer, 0 for a layer that shows nothing
        juce::Point<int> origin;
        std::vector<PlacedMask> masks;
    };

    void prepare (const std::vector<Group>& groups, const std::optional<juce::PathStrokeType>& stroke, float scale,
                  std::vector<std::array<int, 3>> radii);

    int style = 0;
    juce::Rectangle<int> area;
    int fadeWidth = 0;
    PieceMasks masks;
    Prepared prepared;
};
