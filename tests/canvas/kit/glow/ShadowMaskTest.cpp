/*
 * Checks that masks blurred one piece at a time can be summed instead of blurring the whole
 * outline. Each piece gets a fine mask, rendered and handed to sumOf, while the union of the same
 * rectangles is blurred once finely and once in whole levels. The fine union is the yardstick: the
 * sum and the whole-level mask are both measured against it, value by value, over its reach.
 */
#include "canvas/kit/glow/ShadowMask.h"

#include <gtest/gtest.h>

#include <memory>

TEST (ShadowMask, FineMasksOfPiecesAddUpToTheMaskOfTheirShapesTogether)
{
    // Blur is linear: kept in 256ths of a level, the pieces' masks summed stay within a 32nd of a
    // level of the mask of their outlines together, which in turn stays within the three levels
    // by which whole-level rounding strays. Narrow blurs and wide, reduced ones.
    struct Row { const char* what; std::vector<juce::Rectangle<float>> pieces; float radius; };
    const Row rows[] = {
        { "touching keys", { { 10.0f, 10.0f, 23.0f, 120.0f }, { 33.0f, 10.0f, 23.0f, 120.0f } }, 12.0f },
        { "keys a gap apart, off whole pixels", { { 10.5f, 10.0f, 20.0f, 120.0f }, { 41.25f, 10.0f, 14.0f, 80.0f } }, 20.0f },
        { "three pads, a wide reduced blur", { { 10.0f, 10.0f, 30.0f, 30.0f }, { 44.0f, 10.0f, 30.0f, 30.0f }, { 10.0f, 44.0f, 30.0f, 30.0f } }, 70.0f },
    };
    for (const auto& row : rows)
    {
        juce::Path together;
        std::vector<std::unique_ptr<ShadowMask>> pieces;
        std::vector<ShadowMask::Placed> placed;
        for (const auto& piece : row.pieces)
        {
            juce::Path outline;
            outline.addRectangle (piece);
            together.addRectangle (piece);
            pieces.push_back (std::make_unique<ShadowMask> (outline, 1.0f, row.radius, 0.0f, ShadowMask::Precision::fine));
            pieces.back()->render (pieces.back()->getReach());
            // Holds a bare pointer, so the masks must outlive it; behind a unique_ptr each keeps
            // its address as the vector grows.
            placed.push_back ({ pieces.back().get(), {} });
        }
        const auto sum = ShadowMask::sumOf (placed);
        ShadowMask fine (together, 1.0f, row.radius, 0.0f, ShadowMask::Precision::fine);
        ShadowMask whole (together, 1.0f, row.radius, 0.0f);
        fine.render (fine.getReach());
        whole.render (whole.getReach());
        ASSERT_EQ (sum.getReduction(), fine.getReduction()) << row.what;

        int sumApart = 0, wholeApart = 0, brightest = 0;
        bool wholeLevels = true;
        const auto reach = fine.getReach();
        const auto k = fine.getReduction();
        // The reach is in full-resolution pixels, the values in reduced ones: 40 to 80 at a
        // reduction of 4 is read as columns 10 to 19.
        for (int y = reach.getY() / k; y < reach.getBottom() / k; ++y)
            for (int x = reach.getX() / k; x < reach.getRight() / k; ++x)
            {
                sumApart = juce::jmax (sumApart, std::abs (sum.valueAt (x, y) - fine.valueAt (x, y)));
                wholeApart = juce::jmax (wholeApart, std::abs (whole.valueAt (x, y) - fine.valueAt (x, y)));
                wholeLevels = wholeLevels && whole.valueAt (x, y) % 256 == 0;
                brightest = juce::jmax (brightest, fine.valueAt (x, y));
            }
        // In 256ths, 8 is a 32nd of a level (256 / 32) and 3 * 256 is three whole levels.
        EXPECT_LE (sumApart, 8) << row.what;
        EXPECT_LE (wholeApart, 3 * 256) << row.what;
        EXPECT_TRUE (wholeLevels) << row.what;
        EXPECT_GT (brightest, 32 * 256) << row.what << ": the mask is lit";
    }
}
