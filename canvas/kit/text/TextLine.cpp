/*
 * Turns text laid out in a font into clusters from left to right, and answers questions about
 * carets and selections from them. One group of helpers finds the cluster of a character, another
 * the index at a place, and the caret methods combine the two. Take a left-to-right line of a and
 * b followed by the right-to-left letters C and D: its clusters stand as a, b, D, C. Index 2 then
 * stands both at place 2, after b, and at place 4, right of C, while place 2 also holds index 4,
 * the end of D.
 */
#include "canvas/kit/text/TextLine.h"
#include "canvas/kit/text/FallbackTypeface.h"

TextLine::TextLine (std::vector<Cluster> clustersFromLeft, int characters, bool isRightToLeft)
    : clusters (std::move (clustersFromLeft)), numCharacters (characters), rightToLeft (isRightToLeft)
{
}

TextLine TextLine::of (const juce::Font& font, const juce::String& text)
{
    // lineOf measures in heights, so its edges are scaled here; the offsets that the font itself
    // gives further down already include its size.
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
    font.getGlyphPositions (text, glyphs, offsets);
    std::vector<Cluster> clusters;
    // The font gives one offset more than glyphs, the last being the line's end, so i + 1 has a
    // value for the last glyph too.
    for (int i = 0; i < glyphs.size(); ++i)
        clusters.push_back ({ i, 1, offsets[i], offsets[i + 1], false });
    return { std::move (clusters), text.length(), false };
}

int TextLine::clusterHolding (int character) const
{
    for (size_t i = 0; i < clusters.size(); ++i)
        if (character >= clusters[i].first && character < clusters[i].first + clusters[i].count)
            return (int) i;
    return -1;
}

int TextLine::clusterAround (int index) const
{
    const auto holding = clusterHolding (index);
    // An index at a cluster's first character is at its edge, not within it: for a ligature of
    // characters 3 and 4, index 4 finds the cluster and index 3 gives -1.
    return holding >= 0 && clusters[(size_t) holding].first < index ? holding : -1;
}

int TextLine::indexLeftOf (int place) const
{
    if (place <= 0 || place > (int) clusters.size())
        return -1;
    const auto& cluster = clusters[(size_t) place - 1];
    // The right side of character 5 is index 6 where it reads left to right, and index 5 where it
    // reads right to left.
    return cluster.rightToLeft ? cluster.first : cluster.first + cluster.count;
}

int TextLine::indexRightOf (int place) const
{
    if (place < 0 || place >= (int) clusters.size())
        return -1;
    const auto& cluster = clusters[(size_t) place];
    return cluster.rightToLeft ? cluster.first + cluster.count : cluster.first;
}

// The index of the cluster on the side that reads in the line's direction, else of either.
int TextLine::indexAt (int place) const
{
    const auto readsAsTheLine = [this] (int cluster) { return clusters[(size_t) cluster].rightToLeft == rightToLeft; };
    if (place > 0 && readsAsTheLine (place - 1))
        return indexLeftOf (place);
    if (place < (int) clusters.size() && readsAsTheLine (place))
        return indexRightOf (place);
    if (place > 0)
        return indexLeftOf (place);
    // Only place 0 gets here, beside a cluster that reads against the line or in a line with no
    // clusters, where jmax turns -1 into 0.
    return juce::jmax (0, indexRightOf (place));
}

TextLine::Caret TextLine::caretOf (int index) const
{
    index = juce::jlimit (0, numCharacters, index);
    if (const auto within = clusterAround (index); within >= 0)
        return { index, within };    // between the characters of a ligature: from its left edge

    const auto before = index > 0 ? clusterHolding (index - 1) : -1;
    const auto after = index < numCharacters ? clusterHolding (index) : -1;
    const auto trailing = [&] { return Caret { index, clusters[(size_t) before].rightToLeft ? before : before + 1 }; };
    const auto leading = [&] { return Caret { index, clusters[(size_t) after].rightToLeft ? after + 1 : after }; };
    // In the overview's line, index 2 follows b, which reads as the line does, and gets place 2.
    // Index 4 has only D before it, which reads the other way, and falls through to D's left edge,
    // also place 2.
    if (before >= 0 && clusters[(size_t) before].rightToLeft == rightToLeft)
        return trailing();
    if (after >= 0 && clusters[(size_t) after].rightToLeft == rightToLeft)
        return leading();
    if (before >= 0)
        return trailing();
    if (after >= 0)
        return leading();
    return { index, 0 };
}

bool TextLine::holds (Caret caret) const
{
    if (caret.place < 0 || caret.place >= numPlaces())
        return false;
    if (const auto within = clusterAround (caret.index); within >= 0)
        return caret.place == within;
    // With no clusters, both lookups below would give -1, so the one place there is gets settled
    // first.
    if (clusters.empty())
        return caret.place == 0;
    return indexLeftOf (caret.place) == caret.index || indexRightOf (caret.place) == caret.index;
}

TextLine::Caret TextLine::caretNearest (float x) const
{
    auto nearest = 0;
    // The strict comparison keeps the leftmost of two places that are equally near.
    for (int place = 1; place < numPlaces(); ++place)
        if (std::abs (x - xOf ({ indexAt (place), place })) < std::abs (x - xOf ({ indexAt (nearest), nearest })))
            nearest = place;
    return { indexAt (nearest), nearest };
}

TextLine::Caret TextLine::caretMoved (Caret caret, bool rightward) const
{
    // A caret whose index does not stand at its place is first put where caretOf would have it.
    if (! holds (caret))
        caret = caretOf (caret.index);
    auto place = caret.place + (rightward ? 1 : -1);
    // Within a ligature the place is the cluster's own number, which is also its left edge, so a
    // move to the left keeps the place and changes only the index.
    if (clusterAround (caret.index) >= 0)
        place = caret.place + (rightward ? 1 : 0);    // to the ligature's edge on that side
    if (place < 0 || place >= numPlaces())
        return caret;
    return { indexAt (place), place };
}

float TextLine::xOf (Caret caret) const
{
    if (clusters.empty())
        return 0.0f;
    if (const auto within = clusterAround (caret.index); within >= 0)
    {
        // a share of the ligature's width from where it begins
        const auto& cluster = clusters[(size_t) within];
        // For a ligature of characters 5 and 6 that lies from 10 to 30, index 6 is half of the
        // width in, at 20.
        const auto share = (cluster.right - cluster.left) * (float) (caret.index - cluster.first) / (float) cluster.count;
        return cluster.rightToLeft ? cluster.right - share : cluster.left + share;
    }
    const auto place = juce::jlimit (0, (int) clusters.size(), caret.place);
    return place < (int) clusters.size() ? clusters[(size_t) place].left : clusters.back().right;
}

juce::Array<juce::Range<float>> TextLine::spansOf (juce::Range<int> characters) const
{
    juce::Array<juce::Range<float>> spans;
    for (const auto& cluster : clusters)
    {
        const auto covered = characters.getIntersectionWith ({ cluster.first, cluster.first + cluster.count });
        if (covered.isEmpty())
            continue;

        // a share of a ligature's width for some of its characters
        const auto width = cluster.right - cluster.left;
        // With characters 4 to 6 in a cluster from 10 to 40, the range 5 to 7 gives from 10 and to
        // 30: the span is 20 to 40 left to right, or 10 to 30 right to left.
        const auto from = width * (float) (covered.getStart() - cluster.first) / (float) cluster.count;
        const auto to = width * (float) (covered.getEnd() - cluster.first) / (float) cluster.count;
        const auto span = cluster.rightToLeft ? juce::Range<float> (cluster.right - to, cluster.right - from)
                                              : juce::Range<float> (cluster.left + from, cluster.left + to);
        // Spans that touch become one, with 0.01 allowed for rounding. Clusters outside the range
        // leave a gap, which starts a new span.
        if (! spans.isEmpty() && spans.getLast().getEnd() >= span.getStart() - 0.01f)
            spans.getReference (spans.size() - 1).setEnd (span.getEnd());
        else
            spans.add (span);
    }
    return spans;
}
