/*
 * Lays a line of text out as clusters and answers where a caret stands, which index a point
 * belongs to and what a selection covers. Indexes follow the text's order while the clusters are
 * kept from left to right, and the two orders part where right-to-left text occurs. Between them
 * stands the Stop, one side of one cluster: stopOf finds it for an index, and indexOf and xOf turn
 * it back into an index or a position.
 */
#include "canvas/kit/look/TextLine.h"
#include "canvas/kit/look/FallbackTypeface.h"

TextLine::TextLine (std::vector<Cluster> clustersFromLeft, int characters, bool isRightToLeft)
    : clusters (std::move (clustersFromLeft)), numCharacters (characters), rightToLeft (isRightToLeft)
{
}

TextLine TextLine::of (const juce::Font& font, const juce::String& text)
{
    // lineOf gives positions for a font of height 1, so each is multiplied up: 0.5 becomes 7 px at
    // height 14 with no horizontal stretch.
    const auto scale = font.getHeight() * font.getHorizontalScale();
    if (auto* typeface = dynamic_cast<FallbackTypeface*> (font.getTypefacePtr().get()))
    {
        auto line = typeface->lineOf (text);
        for (auto& cluster : line.clusters)
        {
            cluster.left *= scale;
            cluster.right *= scale;
        }
        return line;
    }

    // A typeface of JUCE's own lays each character out alone, left to right.
    juce::Array<int> glyphs;
    juce::Array<float> offsets;
    // JUCE returns one offset more than there are glyphs, the end of the last one, which is why
    // offsets[i + 1] below is valid for every glyph.
    font.getGlyphPositions (text, glyphs, offsets);
    std::vector<Cluster> clusters;
    for (int i = 0; i < glyphs.size(); ++i)
        clusters.push_back ({ i, 1, offsets[i], offsets[i + 1], false });
    return { std::move (clusters), text.length(), false };
}

// Searches them all, because clusters sorted by position need not be sorted by their first
// character. Gives -1 when no cluster draws the character.
int TextLine::clusterHolding (int character) const
{
    for (size_t i = 0; i < clusters.size(); ++i)
        if (character >= clusters[i].first && character < clusters[i].first + clusters[i].count)
            return (int) i;
    return -1;
}

// Prefers a neighbour that reads in the line's direction, the one before the index first, and
// falls back on one that does not. Take a left-to-right line with a and b followed by two
// right-to-left characters, one cluster each: index 2 stands at b's right side, and index 4, with
// nothing after it, at the left side of the last character, which is the same place.
TextLine::Stop TextLine::stopOf (int index) const
{
    const auto before = index > 0 ? clusterHolding (index - 1) : -1;
    const auto after = index < numCharacters ? clusterHolding (index) : -1;
    const auto trailing = [&] { return Stop { before, ! clusters[(size_t) before].rightToLeft }; };
    const auto leading = [&] { return Stop { after, clusters[(size_t) after].rightToLeft }; };

    if (before >= 0 && clusters[(size_t) before].rightToLeft == rightToLeft)
        return trailing();
    if (after >= 0 && clusters[(size_t) after].rightToLeft == rightToLeft)
        return leading();
    if (before >= 0)
        return trailing();
    if (after >= 0)
        return leading();
    return {};
}

// A cluster ends on its right side if it reads left to right and on its left side otherwise; that
// side gives the index after its last character. The stop must name a cluster, as -1 is not
// checked here or in xOf.
int TextLine::indexOf (Stop stop) const
{
    const auto& cluster = clusters[(size_t) stop.cluster];
    return stop.rightSide == cluster.rightToLeft ? cluster.first : cluster.first + cluster.count;
}

float TextLine::xOf (Stop stop) const
{
    const auto& cluster = clusters[(size_t) stop.cluster];
    return stop.rightSide ? cluster.right : cluster.left;
}

float TextLine::caretX (int index) const
{
    index = juce::jlimit (0, numCharacters, index);
    // Testing first < index leaves out a caret at the cluster's very start, which stopOf places.
    // In a ligature of 3 characters 12 px wide, the caret after the first stands 12 x 1 / 3 = 4 px
    // in, counted from the right if it reads that way.
    if (const auto within = clusterHolding (index); within >= 0 && clusters[(size_t) within].first < index)
    {
        // between the characters of one cluster (a ligature): a share of its width from where it begins
        const auto& cluster = clusters[(size_t) within];
        const auto share = (cluster.right - cluster.left) * (float) (index - cluster.first) / (float) cluster.count;
        return cluster.rightToLeft ? cluster.right - share : cluster.left + share;
    }
    const auto stop = stopOf (index);
    if (stop.cluster < 0)
        return 0.0f;
    return xOf (stop);
}

int TextLine::indexAt (float x) const
{
    if (clusters.empty())
        return rightToLeft ? 0 : numCharacters;

    for (size_t i = 0; i < clusters.size(); ++i)
    {
        const auto& cluster = clusters[i];
        // The first cluster that ends beyond x takes it, and the last takes everything to its
        // right. The middle decides the side: in a cluster from 10 to 20, x 14 gives the left side
        // and 15 the right. A point inside a ligature therefore never yields an index between its
        // characters.
        if (x < cluster.right || i + 1 == clusters.size())
            return indexOf ({ (int) i, x >= (cluster.left + cluster.right) / 2 });
    }
    return numCharacters;
}

int TextLine::indexRightOf (int index) const
{
    return indexMoved (index, true);
}

int TextLine::indexLeftOf (int index) const
{
    return indexMoved (index, false);
}

// From the caret's side of its cluster to the far side of that cluster, then on to the far side of
// the next, until the index changes: clusters that meet where the direction turns hold two indexes
// at one place.
int TextLine::indexMoved (int index, bool rightward) const
{
    if (clusters.empty())
        return index;
    auto stop = stopOf (index);
    // Inside a ligature the caret starts from the side it is moving away from, so the first pass
    // takes it across to the far side.
    if (const auto within = clusterHolding (index); within >= 0 && clusters[(size_t) within].first < index)
        stop = { within, ! rightward };
    // Ends because the side turns at most once, after which each pass moves one cluster nearer the
    // edge.
    for (;;)
    {
        if (stop.rightSide != rightward)
            stop.rightSide = rightward;
        else if (const auto next = stop.cluster + (rightward ? 1 : -1); next >= 0 && next < (int) clusters.size())
            stop.cluster = next;
        else
            return index;
        if (indexOf (stop) != index)
            return indexOf (stop);
    }
}

juce::Array<juce::Range<float>> TextLine::spansOf (juce::Range<int> characters) const
{
    juce::Array<juce::Range<float>> spans;
    for (const auto& cluster : clusters)
    {
        // A range without gaps may still give several spans, where the direction changes within
        // it.
        const auto covered = characters.getIntersectionWith ({ cluster.first, cluster.first + cluster.count });
        if (covered.isEmpty())
            continue;

        // a share of a ligature's width for some of its characters
        const auto width = cluster.right - cluster.left;
        // For the last two of 3 characters in a ligature from x 20 to 32, from is 4 and to is 12:
        // 24 to 32 read left to right, 20 to 28 read right to left.
        const auto from = width * (float) (covered.getStart() - cluster.first) / (float) cluster.count;
        const auto to = width * (float) (covered.getEnd() - cluster.first) / (float) cluster.count;
        const auto span = cluster.rightToLeft ? juce::Range<float> (cluster.right - to, cluster.right - from)
                                              : juce::Range<float> (cluster.left + from, cluster.left + to);
        // Joins spans that touch, with 0.01 px allowed for rounding. Comparing with the last span
        // is enough, as the clusters come from left to right.
        if (! spans.isEmpty() && spans.getLast().getEnd() >= span.getStart() - 0.01f)
            spans.getReference (spans.size() - 1).setEnd (span.getEnd());
        else
            spans.add (span);
    }
    return spans;
}
