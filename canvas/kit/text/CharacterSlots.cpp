#include "canvas/kit/text/CharacterSlots.h"

#include <algorithm>
#include <cmath>

namespace CharacterSlots
{
bool isWhiteSpace (juce::juce_wchar c)
{
    // as JUCE's GlyphArrangement asks: its non-breaking spaces, and the C library's white space
    return c == 0x00a0 || c == 0x2007 || c == 0x202f || c == 0x2060 || juce::CharacterFunctions::isWhitespace (c);
}

void place (std::u32string_view line, const std::vector<Cluster>& clusters, float startX, float endX, int blankGlyph,
            juce::Array<int>& glyphs, juce::Array<float>& offsets)
{
    const auto n = (int) line.size();
    std::vector<int> free;
    for (int i = 0; i < n; ++i)
        if (! isWhiteSpace ((juce::juce_wchar) line[(size_t) i]))
            free.push_back (i);

    // The inked clusters with the first character slot each would have in plain order.
    std::vector<std::pair<const Cluster*, int>> inked;
    for (int natural = 0; const auto& cluster : clusters)
    {
        if (cluster.inked)
            inked.emplace_back (&cluster, natural);
        natural += cluster.count;
    }
    if (inked.size() > free.size())    // ink only on white space, which no font should have
        inked.resize (free.size());

    const auto numInked = (int) inked.size();
    std::vector<float> x ((size_t) n + 1, NAN);
    std::vector<int> glyphOf ((size_t) n, blankGlyph);
    for (int j = 0, lowest = 0; j < numInked; ++j)
    {
        // the free slot nearest its own, leaving one for each cluster after it
        const auto highest = (int) free.size() - numInked + j;
        auto p = (int) (std::lower_bound (free.begin(), free.end(), inked[(size_t) j].second) - free.begin());
        if (p > 0 && (p == (int) free.size() || inked[(size_t) j].second - free[(size_t) p - 1] < free[(size_t) p] - inked[(size_t) j].second))
            --p;
        p = juce::jlimit (lowest, highest, p);
        lowest = p + 1;

        const auto slot = free[(size_t) p];
        const auto& cluster = *inked[(size_t) j].first;
        glyphOf[(size_t) slot] = cluster.glyph;
        x[(size_t) slot] = cluster.x;
        if (slot + 1 < n && std::isnan (x[(size_t) slot + 1]))
            x[(size_t) slot + 1] = cluster.x + cluster.advance;
    }
    if (std::isnan (x[0]))
        x[0] = startX;
    x[(size_t) n] = endX;

    // The slots between clusters share the room between them.
    for (int i = 1, known = 0; i <= n; ++i)
    {
        if (std::isnan (x[(size_t) i]))
            continue;
        for (int k = known + 1; k < i; ++k)
            x[(size_t) k] = x[(size_t) known] + (x[(size_t) i] - x[(size_t) known]) * (float) (k - known) / (float) (i - known);
        known = i;
    }
    for (int i = 1; i <= n; ++i)
        x[(size_t) i] = std::max (x[(size_t) i], x[(size_t) i - 1]);

    offsets.set (offsets.size() - 1, x[0]);    // the first cluster may lie after white space drawn before it
    for (int i = 0; i < n; ++i)
    {
        glyphs.add (glyphOf[(size_t) i]);
        offsets.add (x[(size_t) i + 1]);
    }
}
} // namespace CharacterSlots
