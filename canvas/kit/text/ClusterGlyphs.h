#pragma once
#include "canvas/kit/text/ShapedLine.h"

#include <map>
#include <mutex>
#include <tuple>

// The glyph numbers by which an embedded typeface draws the clusters of its shaped lines, and their
// outlines. A glyph of the embedded font that a character maps to is that character's glyph, as
// JUCE draws it; another glyph of a face is numbered in the face's block; a cluster of several
// glyphs, or of one moved from the pen, is a glyph of its own, numbered as it is first drawn (at
// most maxClusters of them; past those a cluster draws its first glyph alone). Any thread but the
// audio thread.
class ClusterGlyphs
{
public:
    /** The embedded typeface's own glyphs are numbered below this. */
    static constexpr int firstFaceGlyph = 0x1000000;
    static constexpr int maxClusters = 0x10000;

    /** The source of a cluster drawn by the embedded font. */
    static constexpr int embeddedSource = -1;

    /** embeddedFace is the embedded typeface's font read for shaping; emPerHeight turns ems into
        the typeface's heights. */
    ClusterGlyphs (juce::Typeface::Ptr embedded, ShapingFace& embeddedFace, float emPerHeight);

    /** The number of the glyph that draws the cluster. */
    int numberOf (const ShapedLine::Cluster& cluster);

    /** The outline of a glyph numbered from firstFaceGlyph up, in heights; false where it has none. */
    bool outlineOf (int number, juce::Path& path);

private:
    using Piece = std::tuple<int, float, float>; // a glyph's number, and where it is drawn from the pen

    int numberOf (int source, int glyph);
    ShapingFace* faceOf (int source);

    const juce::Typeface::Ptr embedded;
    ShapingFace& embeddedFace;
    const float emPerHeight;

    std::mutex lock;
    std::map<std::vector<Piece>, int> numbers;
    std::vector<std::vector<Piece>> clusters;

    JUCE_DECLARE_NON_COPYABLE (ClusterGlyphs)
};
