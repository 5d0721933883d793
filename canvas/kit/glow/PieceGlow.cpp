/*
 * Draws the glow of groups of outlines from masks blurred piece by piece, and keeps the finished
 * group pictures for later repaints. draw looks up a picture for each group, has sourcesFor build
 * the ones it lacks, trims the store, and then hands rows to the blit one group at a time.
 * Pictures are placed in physical pixels from the Graphics' origin; only at the blit does a shift
 * turn these into pixels of the area's image. Each lookup stamps its picture with a rising use
 * count, which decides what is dropped first.
 */
#include "canvas/kit/glow/PieceGlow.h"
#include "canvas/kit/glow/EdgeFade.h"
#include "canvas/kit/glow/GlowSetting.h"
#include "canvas/kit/layers/LayerBlit.h"
#include "canvas/kit/layers/PixelGrid.h"

#include <map>
#include <numeric>

namespace
{
juce::Point<int> floorPoint (juce::Point<float> p)
{
    // A cast alone would round towards zero and put -0.5 in pixel 0 instead of pixel -1.
    return { (int) std::floor (p.x), (int) std::floor (p.y) };
}

/** Groups of the reaches that overlap, each a list of indices. */
std::vector<std::vector<size_t>> overlappingReaches (const std::vector<juce::Rectangle<int>>& reaches)
{
    // Union-find: following leader from an index ends at its group's root, which leads itself.
    // Overlap carries through chains, so if A meets B and B meets C, all three form one group even
    // where A and C do not touch.
    std::vector<size_t> leader (reaches.size());
    std::iota (leader.begin(), leader.end(), (size_t) 0);
    const auto find = [&leader] (size_t i)
    {
        // Each step also points i at its leader's leader, which shortens the chain for later
        // searches.
        while (leader[i] != i)
            i = leader[i] = leader[leader[i]];
        return i;
    };
    for (size_t i = 0; i < reaches.size(); ++i)
        for (size_t j = i + 1; j < reaches.size(); ++j)
            if (reaches[i].intersects (reaches[j]))
                leader[find (j)] = find (i);

    std::map<size_t, std::vector<size_t>> byLeader;
    for (size_t i = 0; i < reaches.size(); ++i)
        byLeader[find (i)].push_back (i);
    std::vector<std::vector<size_t>> groups;
    for (auto& [first, members] : byLeader)
        groups.push_back (std::move (members));
    return groups;
}

// Pictures of groups shown lately, beyond those of the drawing itself: so many bytes, and so many
// pictures (each drawing looks through them).
constexpr size_t pictureBudget = 24u << 20;
constexpr size_t mostPictures = 64;
} // namespace

void PieceGlow::setArea (juce::Rectangle<int> newArea, int newFadeWidth)
{
    // The pictures survive a new area: it only affects their scale, which is part of what they are
    // looked up by, and how draw cuts, places and fades them.
    area = newArea;
    fadeWidth = juce::jmax (newFadeWidth, 0);
}

void PieceGlow::setOverlaps (Overlaps newOverlaps)
{
    if (newOverlaps == overlaps)
        return;
    // The overlap mode is not part of what pictureFor compares, so pictures made in the old mode
    // would be found again unless dropped here. The masks can stay, as they are requested by
    // outline, scale, blur and precision.
    overlaps = newOverlaps;
    pictures.clear();
    pictureBytes = 0;
}

void PieceGlow::clear()
{
    masks.clear();
    pictures.clear();
    pictureBytes = 0;
}

std::vector<GlowGroupPicture::Source> PieceGlow::sourcesFor (const Group& group, const std::array<ShadowLayer, 3>& layers,
                                                             const std::optional<juce::PathStrokeType>& stroke, float scale)
{
    // Masks are made in physical pixels, each piece's from its corner on its reduction's grid from
    // the group's origin (where a blur of the group's shape has it), so that pieces of a shape at
    // places alike share them.
    std::vector<GlowGroupPicture::Source> sources;
    const auto origin = originOf (group, scale);
    // Layers with the same reduction share an outline. A map also keeps its values in place as it
    // grows, which the pointers in placedOutlines rely on.
    std::map<std::pair<size_t, int>, juce::Path> outlines;   // by piece and reduction
    for (const auto& layer : layers)
    {
        if (layer.radius <= 0 || layer.colour.isTransparent())
            continue;
        const auto blur = (float) layer.radius * scale;
        const auto reduction = ShadowMask::reductionFor (blur);

        // each piece's outline from its corner, and how far it lights
        std::vector<const juce::Path*> placedOutlines;
        // Empty pieces are skipped, so an index into reaches, offsets or placedOutlines is not an
        // index into group.pieces; this leads back to it.
        std::vector<size_t> pieceOf;
        std::vector<juce::Point<int>> offsets;
        std::vector<juce::Rectangle<int>> reaches;
        for (size_t i = 0; i < group.pieces.size(); ++i)
        {
            const auto& piece = group.pieces[i];
            if (piece.isEmpty())
                continue;
            const auto corner = floorPoint (piece.getBounds().getTopLeft() * scale) - origin;
            // The corner is rounded down to a multiple of the reduction from the origin. With
            // origin 10, corner 7 and reduction 4 the offset is 10 + 1 * 4 = 14, and the piece
            // starts 3 pixels inside its mask's frame.
            const auto offset = origin + juce::Point<int> (pixelgrid::floorDivide (corner.x, reduction), pixelgrid::floorDivide (corner.y, reduction)) * reduction;
            auto [outline, isNew] = outlines.try_emplace ({ i, reduction });
            if (isNew)
            {
                auto moved = piece;
                // The path is still in unscaled units, so the pixel offset is divided by the scale
                // before it is taken off.
                moved.applyTransform (juce::AffineTransform::translation (-(float) offset.x / scale, -(float) offset.y / scale));
                if (stroke.has_value())
                    stroke->createStrokedPath (outline->second, moved);
                else
                    outline->second = std::move (moved);
            }
            placedOutlines.push_back (&outline->second);
            pieceOf.push_back (i);
            offsets.push_back (offset);
            reaches.push_back (ShadowMask::reachOf (outline->second, scale, blur, 0.0f) + offset);
        }

        // A piece alone keeps whole levels, as a blur of the group's shape shows it there.
        // Pieces whose glows overlap are summed from finer masks, which add up without gathering
        // each one's rounding, or blurred together as the group's shape.
        for (const auto& members : overlappingReaches (reaches))
        {
            if (members.size() == 1)
            {
                const auto i = members.front();
                sources.push_back ({ masks.get (*placedOutlines[i], scale, blur), offsets[i], layer.colour });
                continue;
            }
            if (overlaps == Overlaps::blurredTogether)
            {
                // The smallest x and y may come from different pieces, yet the result stays on the
                // reduction's grid, since each offset is the origin plus a multiple of the
                // reduction.
                auto offset = offsets[members.front()];
                for (const auto i : members)
                    offset = { juce::jmin (offset.x, offsets[i].x), juce::jmin (offset.y, offsets[i].y) };
                juce::Path together;
                for (const auto i : members)
                {
                    // Starts again from the group's piece, because the outlines made above are
                    // each moved to their own corner and have lost their places relative to one
                    // another.
                    auto moved = group.pieces[pieceOf[i]];
                    moved.applyTransform (juce::AffineTransform::translation (-(float) offset.x / scale, -(float) offset.y / scale));
                    if (stroke.has_value())
                    {
                        juce::Path outline;
                        stroke->createStrokedPath (outline, moved);
                        together.addPath (outline);
                    }
                    else
                    {
                        together.addPath (moved);
                    }
                }
                sources.push_back ({ masks.get (together, scale, blur), offset, layer.colour });
                continue;
            }
            // Summed from the group's origin, where every offset sits on the reduction's grid.
            std::vector<std::shared_ptr<const ShadowMask>> held;
            std::vector<ShadowMask::Placed> summed;
            for (const auto i : members)
            {
                // summed holds bare pointers, so held must own the masks until sumOf has returned.
                held.push_back (masks.get (*placedOutlines[i], scale, blur, ShadowMask::Precision::fine));
                summed.push_back ({ held.back().get(), offsets[i] - origin });
            }
            sources.push_back ({ std::make_shared<const ShadowMask> (ShadowMask::sumOf (summed)), origin, layer.colour });
        }
    }
    return sources;
}

juce::Point<int> PieceGlow::originOf (const Group& group, float scale)
{
    std::optional<juce::Point<float>> topLeft;
    for (const auto& piece : group.pieces)
        if (! piece.isEmpty())
        {
            // Empty pieces are passed over because they light nothing and must not move the corner
            // that offsets are counted from.
            const auto corner = piece.getBounds().getTopLeft();
            topLeft = topLeft.has_value() ? juce::Point<float> (juce::jmin (topLeft->x, corner.x), juce::jmin (topLeft->y, corner.y)) : corner;
        }
    return topLeft.has_value() ? floorPoint (*topLeft * scale) : juce::Point<int>();
}

GlowGroupPicture& PieceGlow::pictureFor (const Group& group, const std::array<ShadowLayer, 3>& layers,
                                         const std::optional<juce::PathStrokeType>& stroke, float scale)
{
    // The match is exact, so the slightest change of scale, colour or shape makes a new picture.
    // The paths, the costliest to compare, come last.
    auto kept = std::find_if (pictures.begin(), pictures.end(), [&] (const Kept& k)
                              { return k.scale == scale && k.layers == layers && k.stroke == stroke && k.pieces == group.pieces; });
    if (kept == pictures.end())
    {
        auto picture = std::make_unique<GlowGroupPicture> (sourcesFor (group, layers, stroke, scale), originOf (group, scale));
        pictureBytes += picture->getNumBytes();
        // The picture sits behind a unique_ptr, so the reference returned here, which draw keeps
        // as a pointer, survives the vector growing with the next group.
        pictures.push_back ({ group.pieces, stroke, scale, layers, std::move (picture), 0 });
        kept = std::prev (pictures.end());
    }
    kept->lastUse = ++uses;
    return *kept->picture;
}

void PieceGlow::keepWithinBudget (juce::uint64 firstUseOfThisDrawing)
{
    // the least recently drawn go first; those of this drawing stay, however large
    while (pictureBytes > pictureBudget || pictures.size() > mostPictures)
    {
        const auto oldest = std::min_element (pictures.begin(), pictures.end(), [] (const Kept& a, const Kept& b) { return a.lastUse < b.lastUse; });
        // With uses at 7 before a drawing of three groups, firstUse is 8 and the stamps are 8 to
        // 10, so only pictures stamped 7 or lower may go. Once the oldest belongs to this drawing,
        // the store is left over budget.
        if (oldest == pictures.end() || oldest->lastUse >= firstUseOfThisDrawing)
            return;
        pictureBytes -= oldest->picture->getNumBytes();
        pictures.erase (oldest);
    }
}

void PieceGlow::draw (juce::Graphics& g, float radius, const std::vector<Group>& groups, const std::optional<juce::PathStrokeType>& stroke)
{
    if (! isGlowEnabled() || radius <= 0.0f || groups.empty())
        return;

    const auto withArea = fadeWidth >= 1 && area.getWidth() >= 1 && area.getHeight() >= 1;
    const auto deviceScale = g.getInternalContext().getPhysicalPixelScaleFactor();
    const auto scale = withArea ? juce::jmax (1.0f, deviceScale) : deviceScale;
    if (scale <= 0.0f)
        return;

    // each group's picture, in physical pixels from the Graphics' origin
    const auto firstUse = uses + 1;
    std::vector<GlowGroupPicture*> shown;
    juce::Rectangle<int> reach;
    for (const auto& group : groups)
    {
        auto* picture = &pictureFor (group, GlowPainter::layersFor (style, group.colour, radius, group.strength), stroke, scale);
        // A group that lights nothing keeps its slot as a null, so that the positions in shown
        // still match the group numbers the blit passes.
        shown.push_back (picture->getRegion().isEmpty() ? nullptr : picture);
        reach = reach.getUnion (picture->getRegion());
    }
    // Trimming waits until all groups are stamped; earlier, a picture that a later group is about
    // to reuse could be dropped and made again.
    keepWithinBudget (firstUse);

    // The drawing's pixels: those physical pixels, or those of the area.
    const juce::Rectangle<int> image { juce::roundToInt ((float) area.getWidth() * scale), juce::roundToInt ((float) area.getHeight() * scale) };
    // Adding the shift turns a pixel from the Graphics' origin into one of the image. An area at x
    // = 20 with scale 1.5 gives -30, so physical pixel 30 is image column 0.
    const auto shift = withArea ? -(area.getPosition().toFloat() * scale).roundToInt() : juce::Point<int>();
    if (withArea)
        reach = reach.getIntersection (image - shift);

    // what the clip shows (a pixel more for rounding)
    reach = reach.getIntersection ((g.getClipBounds().toFloat() * scale).getSmallestIntegerContainer().expanded (1));
    if (reach.isEmpty())
        return;
    // Rows are started only now that the reach has its final, clipped size.
    for (auto* picture : shown)
        if (picture != nullptr)
            picture->startRows (reach);

    const auto shownArea = reach + shift;
    // Back in the Graphics' units: in that example image column 15 lands at 20 + 15 / 1.5 = 30,
    // which is physical pixel 45.
    const auto landing = withArea ? area.getPosition().toFloat() + shownArea.getPosition().toFloat() / scale : reach.getPosition().toFloat() / scale;
    const EdgeFade fade (image.getWidth(), image.getHeight(), withArea ? juce::roundToInt ((float) fadeWidth * scale) : 0);
    LayerBlit::drawRows (g, shownArea, landing, scale, (int) groups.size(), [&] (int group, int y, int first, int end, juce::uint32* row)
    {
        auto* picture = shown[(size_t) group];
        if (picture == nullptr)
            return juce::Range<int>();
        // The picture counts from the Graphics' origin, so the shift is taken off the request and
        // added to the range it reports. row[0] stands for column first; if light starts at column
        // 120 and first is 100, the fade begins at row + 20.
        const auto made = picture->row (y - shift.y, first - shift.x, end - shift.x, row) + shift.x;
        if (! made.isEmpty())
            fade.apply (row + (made.getStart() - first), y, made.getStart(), made.getEnd());
        return made;
    });
}
