#include "canvas/editing/ReadingOrder.h"
#include "tests/canvas/editing/CanvasEditingSupport.h"

#include <numeric>
#include <random>
#include <set>

// The order in which tidying up reads the frames: rows from the top, each from the left.

namespace
{
/** A pairwise "reads before": a frame more than half a cell higher comes first, otherwise the one
    further left. Not transitive once rows lie less than half a cell apart. */
bool pairwiseReadsBefore (const CellCorner& a, const CellCorner& b)
{
    const auto apart = std::abs (a.gy - b.gy);
    return apart > 0.5f ? a.gy < b.gy : a.gx < b.gx;
}

/** The first triple that breaks a strict weak ordering, described; empty when none does. */
template <typename Item, typename Less>
std::string strictWeakOrderingFault (const std::vector<Item>& items, Less less)
{
    const auto n = items.size();
    const auto equivalent = [&] (size_t i, size_t j) { return ! less (items[i], items[j]) && ! less (items[j], items[i]); };
    for (size_t i = 0; i < n; ++i)
    {
        if (less (items[i], items[i]))
            return "not irreflexive at " + std::to_string (i);
        for (size_t j = 0; j < n; ++j)
        {
            if (less (items[i], items[j]) && less (items[j], items[i]))
                return "not asymmetric at " + std::to_string (i) + ", " + std::to_string (j);
            for (size_t k = 0; k < n; ++k)
            {
                if (less (items[i], items[j]) && less (items[j], items[k]) && ! less (items[i], items[k]))
                    return "not transitive at " + std::to_string (i) + ", " + std::to_string (j) + ", " + std::to_string (k);
                if (equivalent (i, j) && equivalent (j, k) && ! equivalent (i, k))
                    return "incomparability not transitive at " + std::to_string (i) + ", " + std::to_string (j) + ", " + std::to_string (k);
            }
        }
    }
    return {};
}

/** 17 frames on rows 0.3 cells apart, in shuffled columns. */
std::vector<CellCorner> closeRows()
{
    std::vector<CellCorner> corners;
    for (int i = 0; i < 17; ++i)
        corners.push_back ({ (float) ((i * 7) % 17) * 0.5f, (float) (i / 2) * 0.3f });
    return corners;
}

using TidyUpTest = EditingFixture;
} // namespace

TEST (ReadingOrder, IsAStrictWeakOrderingWhereThePairwiseRuleIsNot)
{
    const auto corners = closeRows();
    EXPECT_NE (strictWeakOrderingFault (corners, pairwiseReadsBefore), "") << "the pairwise rule breaks on these frames";

    const auto places = readingPlaces (corners);
    EXPECT_EQ (strictWeakOrderingFault (places, readsBefore), "");

    // rows start with the first frame more than half a cell below the current row's first
    std::vector<int> rows;
    for (const auto& place : places)
        rows.push_back (place.row);
    EXPECT_EQ (rows, (std::vector<int> { 0, 0, 0, 0, 1, 1, 1, 1, 2, 2, 2, 2, 3, 3, 3, 3, 4 }));
}

TEST (ReadingOrder, RowsThatTheRuleSeparatesCleanlyReadAsThePairwiseRuleReadsThem)
{
    std::mt19937 random (7);
    std::uniform_real_distribution<float> within (0.0f, 0.5f), across (0.0f, 11.0f);
    for (int round = 0; round < 50; ++round)
    {
        // rows 1.2 cells apart, each frame at most 0.5 below its row's top
        std::vector<CellCorner> corners;
        for (int i = 0; i < 17; ++i)
            corners.push_back ({ across (random), (float) (i % 4) * 1.2f + within (random) });

        std::vector<int> expected (corners.size());
        std::iota (expected.begin(), expected.end(), 0);
        std::sort (expected.begin(), expected.end(), [&] (int a, int b) { return pairwiseReadsBefore (corners[(size_t) a], corners[(size_t) b]); });
        ASSERT_EQ (readingOrder (corners), expected) << "round " << round;
    }
}

TEST (ReadingOrder, KeepsTheOrderOfEqualPlacesAndReadsCellsThatAreNotNumbersAsZero)
{
    const auto nan = std::numeric_limits<float>::quiet_NaN();
    const auto inf = std::numeric_limits<float>::infinity();
    const std::vector<CellCorner> corners { { 2, 0 }, { nan, 0.2f }, { 2, 0.1f }, { 1, nan }, { 0, inf }, { 0, -inf }, { -1, 3 } };
    EXPECT_EQ (readingOrder (corners), (std::vector<int> { 5, 1, 3, 0, 2, 6, 4 }));
}

TEST_F (TidyUpTest, TwoHundredFramesOfAnyCellsTidyIntoSlotsOfTheirOwn)
{
    std::mt19937 random (3);
    std::uniform_real_distribution<float> cells (-20.0f, 40.0f);
    const float odd[] { std::numeric_limits<float>::quiet_NaN(), std::numeric_limits<float>::infinity(), -1.0e30f, 0.25f };
    for (int i = 0; i < 200; ++i)
        add ("keyBadge", i % 9 == 0 ? odd[(size_t) i % 4] : cells (random), i % 7 == 0 ? odd[(size_t) i % 4] : std::round (cells (random)) / 4.0f, 1, 1);

    canvas.tidyUp();
    std::set<std::pair<int, int>> slots;
    for (const auto* f : canvas.getFrames())
    {
        ASSERT_TRUE (std::isfinite (f->gx) && std::isfinite (f->gy));
        slots.insert ({ juce::roundToInt (f->gx / (12.0f / 15.0f) - 0.075f), juce::roundToInt (f->gy / (8.0f / 14.0f) - 0.075f) });
    }
    EXPECT_EQ (slots.size(), 200u) << "every frame in a slot of its own";
}
