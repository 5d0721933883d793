#pragma once
#include "canvas/kit/glow/GlowGroupPicture.h"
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
// seen before blurs nothing. Each group's glow is composed once into a picture kept while it is
// drawn again and again (a budget holds those of groups shown lately), and is blended a row
// at a time where the clip shows it, faded at the edges of its area when it has one. Message thread
// only.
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

    /** What becomes of pieces of a group whose glows overlap: summed (their masks kept, a chord
        of pieces seen before blurs nothing), or blurred together as their shape (as one path's
        glow shows them, blurred again for each new set of such pieces). */
    enum class Overlaps
    {
        summed,
        blurredTogether
    };

    void setOverlaps (Overlaps newOverlaps);

    /** As GlowPainter's: the area the glow shows in, in component coordinates, and how wide its
        edges fade; with a fade width or an area below 1 px the glow shows wherever it reaches. */
    void setArea (juce::Rectangle<int> newArea, int newFadeWidth);

    /** Draws the groups' glows of that radius, each over those before it, around the pieces
        filled, or stroked with the stroke type. Nothing while glow is off or the radius is not
        positive. */
    void draw (juce::Graphics& g, float radius, const std::vector<Group>& groups,
               const std::optional<juce::PathStrokeType>& stroke = std::nullopt);

    /** Forgets the kept masks and pictures. */
    void clear();

    const PieceMasks& getMasks() const noexcept { return masks; }

    /** How many groups' pictures are kept. */
    int getNumPictures() const noexcept { return (int) pictures.size(); }

private:
    // A group's glow as composed, and what for.
    struct Kept
    {
        std::vector<juce::Path> pieces;
        std::optional<juce::PathStrokeType> stroke;
        float scale;
        std::array<ShadowLayer, 3> layers;
        std::unique_ptr<GlowGroupPicture> picture;
        juce::uint64 lastUse;
    };

    GlowGroupPicture& pictureFor (const Group& group, const std::array<ShadowLayer, 3>& layers, const std::optional<juce::PathStrokeType>& stroke,
                                  float scale);
    std::vector<GlowGroupPicture::Source> sourcesFor (const Group& group, const std::array<ShadowLayer, 3>& layers,
                                                      const std::optional<juce::PathStrokeType>& stroke, float scale);
    void keepWithinBudget (juce::uint64 firstUseOfThisDrawing);
    /** Where the group's pieces start, in physical pixels: the grid its reduced masks sit on. */
    static juce::Point<int> originOf (const Group& group, float scale);

    int style = 0;
    Overlaps overlaps = Overlaps::summed;
    juce::Rectangle<int> area;
    int fadeWidth = 0;
    PieceMasks masks;
    std::vector<Kept> pictures;
    size_t pictureBytes = 0;
    juce::uint64 uses = 0;
};
