#include "canvas/kit/glow/PieceGlow.h"
#include "canvas/kit/glow/EdgeFade.h"
#include "canvas/kit/glow/GlowSetting.h"
#include "canvas/kit/glow/PictureUpscale.h"
#include "canvas/kit/layers/LayerBlit.h"

#include <map>
#include <numeric>

namespace
{
int floorDivide (int numerator, int denominator)
{
    return numerator >= 0 ? numerator / denominator : -((denominator - 1 - numerator) / denominator);
}

/** The smallest rectangle of whole blocks of that size that holds the area. */
juce::Rectangle<int> alignedTo (juce::Rectangle<int> area, int unit)
{
    const auto left = floorDivide (area.getX(), unit) * unit, top = floorDivide (area.getY(), unit) * unit;
    const auto right = -floorDivide (-area.getRight(), unit) * unit, bottom = -floorDivide (-area.getBottom(), unit) * unit;
    return juce::Rectangle<int>::leftTopRightBottom (left, top, right, bottom);
}

juce::Point<int> floorPoint (juce::Point<float> p)
{
    return { (int) std::floor (p.x), (int) std::floor (p.y) };
}

/** Groups of the reaches that overlap, each a list of indices. */
std::vector<std::vector<size_t>> overlappingReaches (const std::vector<juce::Rectangle<int>>& reaches)
{
    std::vector<size_t> leader (reaches.size());
    std::iota (leader.begin(), leader.end(), (size_t) 0);
    const auto find = [&leader] (size_t i)
    {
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
} // namespace

void PieceGlow::setArea (juce::Rectangle<int> newArea, int newFadeWidth)
{
    area = newArea;
    fadeWidth = juce::jmax (newFadeWidth, 0);
}

void PieceGlow::clear()
{
    masks.clear();
    prepared = {};
}

void PieceGlow::prepare (const std::vector<Group>& groups, const std::optional<juce::PathStrokeType>& stroke, float scale,
                         std::vector<std::array<int, 3>> radii)
{
    const auto samePieces = prepared.pieces.size() == groups.size()
                            && std::equal (groups.begin(), groups.end(), prepared.pieces.begin(),
                                           [] (const Group& group, const std::vector<juce::Path>& pieces) { return group.pieces == pieces; });
    if (samePieces && prepared.stroke == stroke && prepared.scale == scale && prepared.radii == radii)
        return;

    prepared = { {}, stroke, scale, std::move (radii), {}, {} };
    bool any = false;
    juce::Point<float> topLeft;
    for (const auto& group : groups)
    {
        prepared.pieces.push_back (group.pieces);
        for (const auto& piece : group.pieces)
        {
            const auto corner = piece.getBounds().getTopLeft();
            topLeft = any ? juce::Point<float> (juce::jmin (topLeft.x, corner.x), juce::jmin (topLeft.y, corner.y)) : corner;
            any = true;
        }
    }
    if (! any)
        return;

    // Masks are made in physical pixels; each piece's from a whole-pixel origin on its reduction's
    // grid from the glow's origin, so that pieces of a shape at places alike share them.
    const auto origin = floorPoint (topLeft * scale);
    prepared.origin = origin;
    std::map<std::pair<const juce::Path*, int>, juce::Path> outlines;   // by piece and reduction
    for (size_t g = 0; g < groups.size(); ++g)
    {
        for (size_t l = 0; l < 3; ++l)
        {
            const auto layerRadius = prepared.radii[g][l];
            if (layerRadius <= 0)
                continue;
            const auto blur = (float) layerRadius * scale;
            const auto reduction = ShadowMask::reductionFor (blur);

            // each piece's outline from its corner on the reduction's grid, and how far it lights
            std::vector<const juce::Path*> placedOutlines;
            std::vector<juce::Point<int>> offsets;
            std::vector<juce::Rectangle<int>> reaches;
            for (const auto& piece : groups[g].pieces)
            {
                if (piece.isEmpty())
                    continue;
                const auto fromOrigin = floorPoint (piece.getBounds().getTopLeft() * scale) - origin;
                const juce::Point<int> offset { floorDivide (fromOrigin.x, reduction) * reduction, floorDivide (fromOrigin.y, reduction) * reduction };
                auto [outline, isNew] = outlines.try_emplace ({ &piece, reduction });
                if (isNew)
                {
                    const auto corner = origin + offset;
                    auto moved = piece;
                    moved.applyTransform (juce::AffineTransform::translation (-(float) corner.x / scale, -(float) corner.y / scale));
                    if (stroke.has_value())
                        stroke->createStrokedPath (outline->second, moved);
                    else
                        outline->second = std::move (moved);
                }
                placedOutlines.push_back (&outline->second);
                offsets.push_back (offset);
                reaches.push_back (ShadowMask::reachOf (outline->second, scale, blur, 0.0f) + offset);
            }

            // A piece alone keeps whole levels, as a blur of the group's shape shows it there;
            // pieces whose glows overlap are summed from finer masks, which add up without
            // gathering each one's rounding.
            for (const auto& members : overlappingReaches (reaches))
            {
                if (members.size() == 1)
                {
                    const auto i = members.front();
                    prepared.masks.push_back ({ masks.get (*placedOutlines[i], scale, blur), offsets[i], g, l });
                    continue;
                }
                std::vector<std::shared_ptr<const ShadowMask>> held;
                std::vector<ShadowMask::Placed> summed;
                for (const auto i : members)
                {
                    held.push_back (masks.get (*placedOutlines[i], scale, blur, ShadowMask::Precision::fine));
                    summed.push_back ({ held.back().get(), offsets[i] });
                }
                prepared.masks.push_back ({ std::make_shared<const ShadowMask> (ShadowMask::sumOf (summed)), {}, g, l });
            }
        }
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

    std::vector<std::array<ShadowLayer, 3>> layers;
    std::vector<std::array<int, 3>> radii;
    for (const auto& group : groups)
    {
        layers.push_back (GlowPainter::layersFor (style, group.colour, radius, group.strength));
        auto& groupRadii = radii.emplace_back();
        for (size_t l = 0; l < 3; ++l)
            groupRadii[l] = group.pieces.empty() || layers.back()[l].colour.isTransparent() ? 0 : layers.back()[l].radius;
    }
    prepare (groups, stroke, scale, std::move (radii));
    if (prepared.masks.empty())
        return;

    // The picture's pixels: physical pixels from the glow's origin, or those of the area.
    const auto origin = prepared.origin;
    const juce::Rectangle<int> image { juce::roundToInt ((float) area.getWidth() * scale), juce::roundToInt ((float) area.getHeight() * scale) };
    const auto shift = withArea ? (origin.toFloat() - area.getPosition().toFloat() * scale).roundToInt() : juce::Point<int>();

    juce::Rectangle<int> reach;   // physical pixels from the origin
    int unit = 0;
    for (const auto& placed : prepared.masks)
    {
        reach = reach.getUnion (placed.mask->getReach() + placed.offset);
        unit = unit == 0 ? placed.mask->getReduction() : juce::jmin (unit, placed.mask->getReduction());
    }
    if (withArea)
        reach = reach.getIntersection (image - shift);

    // what the clip shows (a pixel more for rounding)
    reach = reach.getIntersection ((g.getClipBounds().toFloat() * scale).getSmallestIntegerContainer().expanded (1) - origin);
    if (reach.isEmpty())
        return;

    const auto landing = [&] (juce::Rectangle<int> region)
    {
        return withArea ? area.getPosition().toFloat() + region.getPosition().toFloat() / scale : (region.getPosition() + origin).toFloat() / scale;
    };
    const EdgeFade fade (image.getWidth(), image.getHeight(), withArea ? juce::roundToInt ((float) fadeWidth * scale) : 0);

    const auto numGroups = (int) groups.size();
    if (unit == 1)
    {
        // Every layer of a group blended into each row as it is drawn; a row that reads the same
        // mask rows as the one before it (the long sides of tall shapes) is that row again.
        struct Source
        {
            ShadowMask::RowBlender blender;
            juce::Point<int> offset;
            juce::Rectangle<int> region;   // in the picture's pixels
        };
        struct GroupRows
        {
            std::vector<Source> sources;
            std::vector<juce::uint64> keys;
            std::vector<juce::uint32> last;   // the last row made, before the fade
            juce::Range<int> lastMade, lastAsked;
        };
        std::vector<GroupRows> rows ((size_t) numGroups);
        for (const auto& placed : prepared.masks)
        {
            ShadowMask::RowBlender blender (*placed.mask, reach - placed.offset, layers[placed.group][placed.layer].colour);
            const auto region = blender.getRegion() + placed.offset + shift;
            rows[placed.group].sources.push_back ({ std::move (blender), placed.offset + shift, region });
        }
        std::vector<juce::uint64> keys;

        LayerBlit::drawRows (g, reach + shift, landing (reach + shift), scale, numGroups,
                             [&] (int group, int y, int first, int end, juce::uint32* row)
                             {
                                 auto& groupRows = rows[(size_t) group];

                                 // the columns the group's layers reach on this row, and what they read
                                 juce::Range<int> made;
                                 keys.clear();
                                 for (const auto& source : groupRows.sources)
                                 {
                                     const auto& region = source.region;
                                     const auto covers = y >= region.getY() && y < region.getBottom();
                                     keys.push_back (covers ? source.blender.rowKey (y - source.offset.y) : ~(juce::uint64) 0);
                                     if (covers)
                                         made = made.isEmpty() ? region.getHorizontalRange() : made.getUnionWith (region.getHorizontalRange());
                                 }
                                 made = made.getIntersectionWith ({ first, end });
                                 if (made.isEmpty())
                                     return juce::Range<int>();

                                 auto* out = row + (made.getStart() - first);
                                 if (keys == groupRows.keys && made == groupRows.lastMade && groupRows.lastAsked == juce::Range<int> (first, end))
                                 {
                                     std::copy (groupRows.last.begin(), groupRows.last.end(), out);
                                 }
                                 else
                                 {
                                     std::fill (out, out + made.getLength(), 0u);
                                     for (auto& source : groupRows.sources)
                                     {
                                         const auto& region = source.region;
                                         const auto from = juce::jmax (first, region.getX()), to = juce::jmin (end, region.getRight());
                                         if (y >= region.getY() && y < region.getBottom() && from < to)
                                             source.blender.blend (y - source.offset.y, from - source.offset.x, to - source.offset.x, row + (from - first));
                                     }
                                     groupRows.last.assign (out, out + made.getLength());
                                     std::swap (groupRows.keys, keys);
                                     groupRows.lastMade = made;
                                     groupRows.lastAsked = { first, end };
                                 }
                                 fade.apply (out, y, made.getStart(), made.getEnd());
                                 return made;
                             });
        return;
    }

    // Every layer wide enough to be blended at a reduced resolution: a picture of unit x unit
    // blocks per group, scaled up as it is drawn.
    const auto blocks = alignedTo (reach, unit);
    auto shown = blocks + shift;
    if (withArea)
        shown = shown.getIntersection (image);
    if (shown.isEmpty())
        return;

    const juce::Rectangle<int> units { blocks.getX() / unit, blocks.getY() / unit, blocks.getWidth() / unit, blocks.getHeight() / unit };
    std::vector<std::optional<PictureUpscale::RowUpscaler>> pictures ((size_t) numGroups);
    for (size_t group = 0; group < (size_t) numGroups; ++group)
    {
        juce::Image reduced (juce::Image::ARGB, units.getWidth(), units.getHeight(), true, juce::SoftwareImageType());
        bool any = false;
        {
            juce::Image::BitmapData pixels (reduced, juce::Image::BitmapData::readWrite);
            for (const auto& placed : prepared.masks)
            {
                if (placed.group != group)
                    continue;
                ShadowMask::RowBlender blender (*placed.mask, units - placed.offset / unit, layers[group][placed.layer].colour, unit);
                const auto region = blender.getRegion() + placed.offset / unit - units.getPosition();
                for (int y = region.getY(); y < region.getBottom(); ++y)
                    blender.blend (y + units.getY() - placed.offset.y / unit,
                                   reinterpret_cast<juce::uint32*> (pixels.getPixelPointer (region.getX(), y)));
                any = any || ! region.isEmpty();
            }
        }
        if (any)
            pictures[group].emplace (reduced, unit, blocks.getPosition() + shift, shown);
    }

    LayerBlit::drawRows (g, shown, landing (shown), scale, numGroups, [&] (int group, int y, int first, int end, juce::uint32* row)
    {
        auto& picture = pictures[(size_t) group];
        if (! picture.has_value())
            return juce::Range<int>();
        picture->row (y, first, end, row);
        fade.apply (row, y, first, end);
        return juce::Range<int> (first, end);
    });
}
