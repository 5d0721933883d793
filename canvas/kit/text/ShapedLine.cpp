#include "canvas/kit/text/ShapedLine.h"
#include "canvas/kit/text/TextOrder.h"

#include <algorithm>

namespace
{
struct Run
{
    int start = 0, count = 0, level = 0, source = 0;
};

// Runs of one level and one source, in the text's order.
std::vector<Run> runsOf (const TextOrder& order, const std::vector<int>& sources)
{
    std::vector<Run> runs;
    for (int i = 0; i < (int) sources.size(); ++i)
    {
        const auto level = order.levels[(size_t) i];
        if (runs.empty() || runs.back().level != level || runs.back().source != sources[(size_t) i])
            runs.push_back ({ i, 0, level, sources[(size_t) i] });
        ++runs.back().count;
    }
    return runs;
}

// The run's glyphs, left to right, grouped into clusters, each with the characters it draws: from
// its first character up to the next cluster's first in the text's order.
void addClusters (const Run& run, const std::vector<ShapingFace::Glyph>& glyphs, std::vector<ShapedLine::Cluster>& clusters)
{
    std::vector<int> starts;
    for (const auto& glyph : glyphs)
        starts.push_back (glyph.cluster);
    std::sort (starts.begin(), starts.end());
    starts.erase (std::unique (starts.begin(), starts.end()), starts.end());
    const auto end = run.start + run.count;
    const auto charactersFrom = [&] (int first)
    {
        const auto next = std::upper_bound (starts.begin(), starts.end(), first);
        const auto from = first == starts.front() ? run.start : first;    // all the run's characters are drawn by some cluster
        return std::pair { from, (next == starts.end() ? end : *next) - from };
    };

    for (size_t i = 0; i < glyphs.size();)
    {
        ShapedLine::Cluster cluster;
        const auto [first, count] = charactersFrom (glyphs[i].cluster);
        cluster.first = first;
        cluster.count = count;
        cluster.rightToLeft = (run.level % 2) != 0;
        cluster.source = run.source;
        for (const auto id = glyphs[i].cluster; i < glyphs.size() && glyphs[i].cluster == id; ++i)
        {
            auto glyph = glyphs[i];
            glyph.x += cluster.advance;
            cluster.advance += glyph.advance;
            cluster.glyphs.push_back (glyph);
        }
        clusters.push_back (std::move (cluster));
    }

    if (glyphs.empty())    // a face that drew nothing: the characters take no room
        clusters.push_back ({ run.start, run.count, (run.level % 2) != 0, run.source, 0.0f, 0.0f, {} });
}
} // namespace

ShapedLine ShapedLine::of (std::u32string_view line, const std::vector<int>& sources, const FaceOf& faceOf)
{
    const auto order = TextOrder::of (line);
    auto runs = runsOf (order, sources);
    std::sort (runs.begin(), runs.end(), [&] (const Run& a, const Run& b)
    {
        // a run's characters stand together in the visual order
        return order.visualIndex[(size_t) a.start] < order.visualIndex[(size_t) b.start];
    });

    ShapedLine shaped;
    shaped.rightToLeft = order.rightToLeft;
    for (const auto& run : runs)
    {
        const auto [face, kerningAndLigatures] = faceOf (run.source);
        const auto glyphs = face != nullptr ? face->shape (line, run.start, run.count, (run.level % 2) != 0, kerningAndLigatures)
                                            : std::vector<ShapingFace::Glyph>();
        addClusters (run, glyphs, shaped.clusters);
    }
    for (auto& cluster : shaped.clusters)
    {
        cluster.x = shaped.width;
        shaped.width += cluster.advance;
    }
    return shaped;
}
