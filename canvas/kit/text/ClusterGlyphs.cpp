/*
 * Turns a shaped cluster into a single glyph number and such a number back into an outline. The
 * number's range tells which kind it is: the embedded typeface's own, a glyph in a face's block,
 * or a composed cluster. Composed clusters are kept as lists of pieces whose numbers are of the
 * first two kinds, so drawing one recurses a single level. The lock guards the list and the map
 * that finds a number from its pieces.
 */
#include "canvas/kit/text/ClusterGlyphs.h"
#include "canvas/kit/text/FallbackFonts.h"

namespace
{
// Each face's glyphs in a block of their own, the installed faces' first, then the embedded font's.
constexpr int glyphsPerFace = 0x10000;
constexpr int embeddedFaceBlock = FallbackFonts::maxFaces;
// With 64 installed faces and the embedded one, 65 blocks precede the clusters, which start at
// 0x1410000.
constexpr int firstClusterGlyph = ClusterGlyphs::firstFaceGlyph + (FallbackFonts::maxFaces + 1) * glyphsPerFace;
} // namespace

ClusterGlyphs::ClusterGlyphs (juce::Typeface::Ptr embeddedTypeface, ShapingFace& face, float heightsPerEm)
    : embedded (std::move (embeddedTypeface)), embeddedFace (face), emPerHeight (heightsPerEm)
{
}

int ClusterGlyphs::numberOf (int source, int glyph)
{
    if (source == embeddedSource)
    {
        if (const auto character = embeddedFace.characterOf (glyph); character != 0)
            return (int) character;
        return firstFaceGlyph + embeddedFaceBlock * glyphsPerFace + glyph;
    }
    // Glyph 5 of face 2 becomes 0x1020005; outlineOf divides it back into block 2 and glyph 5.
    return firstFaceGlyph + source * glyphsPerFace + glyph;
}

int ClusterGlyphs::numberOf (const ShapedLine::Cluster& cluster)
{
    const auto& glyphs = cluster.glyphs;
    if (glyphs.empty())
        return ' ';
    if (glyphs.size() == 1 && glyphs[0].x == 0.0f && glyphs[0].y == 0.0f)
        return numberOf (cluster.source, glyphs[0].glyph);

    std::vector<Piece> pieces;
    for (const auto& glyph : glyphs)
        pieces.emplace_back (numberOf (cluster.source, glyph.glyph), emPerHeight * glyph.x, emPerHeight * glyph.y);

    // Held from the search to the insertion, so that two threads cannot number the same pieces
    // twice and each number stays the cluster's index in the list.
    const std::scoped_lock guard (lock);
    if (const auto known = numbers.find (pieces); known != numbers.end())
        return known->second;
    if ((int) clusters.size() >= maxClusters)
        return std::get<0> (pieces.front());
    const auto number = firstClusterGlyph + (int) clusters.size();
    clusters.push_back (pieces);
    numbers.emplace (std::move (pieces), number);
    return number;
}

ShapingFace* ClusterGlyphs::faceOf (int block)
{
    return block == embeddedFaceBlock ? &embeddedFace : fallbackFonts().face (block);
}

bool ClusterGlyphs::outlineOf (int number, juce::Path& path)
{
    path.clear();
    if (number < firstFaceGlyph)
        return embedded->getOutlineForGlyph (number, path);

    if (number < firstClusterGlyph)
    {
        const auto block = (number - firstFaceGlyph) / glyphsPerFace;
        auto* face = faceOf (block);
        if (face == nullptr || ! face->outlineOf ((number - firstFaceGlyph) % glyphsPerFace, path))
            return false;
        // A face's outline is in ems. The pieces of a cluster are scaled here as well, so below
        // they need only be moved.
        path.applyTransform (juce::AffineTransform::scale (emPerHeight));
        return true;
    }

    std::vector<Piece> pieces;
    {
        const std::scoped_lock guard (lock);
        if (number - firstClusterGlyph >= (int) clusters.size())
            return false;
        // Copied under the lock, because another thread adding a cluster may move the list's
        // storage.
        pieces = clusters[(size_t) (number - firstClusterGlyph)];
    }
    for (const auto& [glyph, x, y] : pieces)
    {
        juce::Path piece;
        if (outlineOf (glyph, piece))
            path.addPath (piece, juce::AffineTransform::translation (x, y));
    }
    return ! path.isEmpty();
}
