#include "canvas/kit/text/TextLine.h"

#include <gtest/gtest.h>

// Carets in lines that mix directions, laid out here as clusters 10 wide from the left: where an
// index stands, and which indexes the arrow keys pass from one edge of the line to the other.

namespace
{
struct Drawn
{
    int first, count;
    bool rightToLeft;
};

TextLine lineOf (std::initializer_list<Drawn> fromLeft, int numCharacters, bool rightToLeft)
{
    std::vector<TextLine::Cluster> clusters;
    auto x = 0.0f;
    for (const auto& drawn : fromLeft)
    {
        clusters.push_back ({ drawn.first, drawn.count, x, x + 10.0f, drawn.rightToLeft });
        x += 10.0f;
    }
    return { std::move (clusters), numCharacters, rightToLeft };
}

struct Row
{
    const char* label;
    TextLine line;
    std::vector<int> rightward;    // the indexes from the left edge to the right, a place each
};

const auto L = false, R = true;

// "ab" space, then a Hebrew word of four letters (3..6), drawn "ab " and the word from its end.
const Row rows[] = {
    { "left to right", lineOf ({ { 0, 1, L }, { 1, 1, L }, { 2, 1, L } }, 3, L), { 0, 1, 2, 3 } },
    { "right to left", lineOf ({ { 3, 1, R }, { 2, 1, R }, { 1, 1, R }, { 0, 1, R } }, 4, R), { 4, 3, 2, 1, 0 } },
    { "a hebrew word after latin", lineOf ({ { 0, 1, L }, { 1, 1, L }, { 2, 1, L }, { 6, 1, R }, { 5, 1, R }, { 4, 1, R }, { 3, 1, R } }, 7, L),
      { 0, 1, 2, 3, 6, 5, 4, 3 } },
    // a Hebrew word (0..3), a space (4) and "abc" (5..7), drawn "abc", the space, the word from its end
    { "latin after a hebrew word", lineOf ({ { 5, 1, L }, { 6, 1, L }, { 7, 1, L }, { 4, 1, R }, { 3, 1, R }, { 2, 1, R }, { 1, 1, R }, { 0, 1, R } }, 8, R),
      { 5, 6, 7, 5, 4, 3, 2, 1, 0 } },
    // sin (0), lam and alef as one (1..2), meem (3)
    { "a ligature", lineOf ({ { 3, 1, R }, { 1, 2, R }, { 0, 1, R } }, 4, R), { 4, 3, 1, 0 } },
};
} // namespace

TEST (TextLine, TheArrowsPassEveryPlaceOnceFromEdgeToEdge)
{
    for (const auto& row : rows)
    {
        SCOPED_TRACE (row.label);
        const auto& line = row.line;
        const auto places = (int) line.getClusters().size() + 1;

        // From the left edge rightward, one place a press, to the right edge, where it stays.
        auto caret = line.caretNearest (-100.0f);
        std::vector<int> passed { caret.index };
        for (int press = 1; press < places; ++press)
        {
            const auto next = line.caretMoved (caret, true);
            EXPECT_GT (line.xOf (next), line.xOf (caret)) << "press " << press;
            caret = next;
            passed.push_back (caret.index);
        }
        EXPECT_EQ (passed, row.rightward);
        EXPECT_EQ (line.caretMoved (caret, true), caret) << "past the right edge";

        // And back.
        for (int press = places - 2; press >= 0; --press)
        {
            caret = line.caretMoved (caret, false);
            EXPECT_EQ (caret.index, row.rightward[(size_t) press]) << "press back to place " << press;
        }
        EXPECT_EQ (line.caretMoved (caret, false), caret) << "past the left edge";
    }
}

TEST (TextLine, EveryIndexStandsBesideItsCharacters)
{
    for (const auto& row : rows)
    {
        SCOPED_TRACE (row.label);
        const auto& line = row.line;
        for (int index = 0; index <= line.getNumCharacters(); ++index)
        {
            const auto caret = line.caretOf (index);
            EXPECT_EQ (caret.index, index);
            EXPECT_TRUE (line.holds (caret)) << index;
            // a click where the caret stands at a cluster's edge finds an index at that place
            if (std::fmod (line.xOf (caret), 10.0f) == 0.0f)
            {
                EXPECT_FLOAT_EQ (line.xOf (line.caretNearest (line.xOf (caret))), line.xOf (caret)) << index;
            }
        }
    }

    // The start of a right-to-left line is its right edge, its end the left.
    const auto& hebrew = rows[1].line;
    EXPECT_EQ (hebrew.xOf (hebrew.caretOf (0)), 40.0f);
    EXPECT_EQ (hebrew.xOf (hebrew.caretOf (4)), 0.0f);
    // Within a ligature a caret stands a share of its width from where it begins.
    const auto& ligature = rows[4].line;
    EXPECT_EQ (ligature.xOf (ligature.caretOf (2)), 15.0f);
}

TEST (TextLine, ASelectionCoversTheCharactersItHoldsWhereverTheyLie)
{
    using Spans = std::vector<std::pair<float, float>>;
    const auto spansOf = [] (const TextLine& line, int from, int to)
    {
        Spans spans;
        for (const auto& span : line.spansOf ({ from, to }))
            spans.emplace_back (span.getStart(), span.getEnd());
        return spans;
    };
    const auto& mixed = rows[2].line;    // "ab " and a Hebrew word drawn from its end
    // "b", the space and the word's first letter: two spans, the letter on the line's right
    EXPECT_EQ (spansOf (mixed, 1, 4), (Spans { { 10.0f, 30.0f }, { 60.0f, 70.0f } }));
    // the whole word
    EXPECT_EQ (spansOf (mixed, 3, 7), (Spans { { 30.0f, 70.0f } }));
    // the lam of a lam-alef: the half of the ligature where it begins
    EXPECT_EQ (spansOf (rows[4].line, 1, 2), (Spans { { 15.0f, 20.0f } }));
}
