#pragma once
#include "canvas/kit/text/ShapingFace.h"

#include <functional>

// A line of text as it is drawn: ordered by the Unicode bidirectional algorithm (TextOrder) and each
// run of one direction and one face shaped by its script's rules (ShapingFace), as clusters from
// left to right: the glyphs that draw a group of characters, a letter with its marks, say, or a
// ligature. Sizes in ems. Any thread but the audio thread.
struct ShapedLine
{
    struct Cluster
    {
        int first = 0, count = 0;   // the characters it draws, in the text's order
        bool rightToLeft = false;
        int source = 0;             // the face that draws it
        float x = 0.0f, advance = 0.0f;
        std::vector<ShapingFace::Glyph> glyphs; // each drawn from the cluster's x, y downward
    };

    std::vector<Cluster> clusters;
    bool rightToLeft = false;
    float width = 0.0f;

    /** The face of a source, and whether its runs are kerned and take ligatures; the face may be
        null, which draws nothing. */
    using FaceOf = std::function<std::pair<ShapingFace*, bool> (int source)>;

    /** The line whose i-th character is drawn by the face of sources[i]. */
    static ShapedLine of (std::u32string_view line, const std::vector<int>& sources, const FaceOf& faceOf);
};
