#include "canvas/kit/glow/MaskBlur.h"

#include <gtest/gtest.h>

namespace
{
/** A mask of that size with a scatter of lit pixels, the same for the same seed. */
juce::Image scatter (int width, int height, int seed)
{
    juce::Image mask (juce::Image::SingleChannel, width, height, true, juce::SoftwareImageType());
    juce::Random random (seed);
    for (int y = 0; y < height; ++y)
        for (int x = 0; x < width; ++x)
            if (random.nextInt (5) == 0)
                mask.setPixelAt (x, y, juce::Colour::fromRGBA (255, 255, 255, (juce::uint8) random.nextInt (256)));
    return mask;
}

/** The values of the mask, row after row. */
std::vector<juce::uint8> levelsOf (const juce::Image& mask)
{
    std::vector<juce::uint8> levels;
    for (int y = 0; y < mask.getHeight(); ++y)
        for (int x = 0; x < mask.getWidth(); ++x)
            levels.push_back (mask.getPixelAt (x, y).getAlpha());
    return levels;
}
} // namespace

TEST (MaskBlur, AMaskBlursAsItsRowsBlurredOneByOneAndThenItsColumnsInWholeLevelsAndFine)
{
    // The blur runs its passes over every row (and then every column) at once, turning the mask
    // over between them; a line at a time it is plain. Sizes on and off the blocks it turns.
    struct Row { int width, height; float radius; };
    const Row rows[] = {
        { 1, 1, 4.0f }, { 7, 9, 6.0f }, { 8, 8, 3.0f }, { 16, 24, 5.0f }, { 13, 70, 10.0f }, { 64, 65, 16.0f }, { 130, 17, 24.0f },
    };
    for (const auto& row : rows)
    {
        const auto what = juce::String (row.width) + " x " + juce::String (row.height) + ", radius " + juce::String (row.radius);
        auto mask = scatter (row.width, row.height, row.width * 1000 + row.height);
        auto expected = levelsOf (mask);
        const auto w = (size_t) row.width, h = (size_t) row.height;
        for (size_t y = 0; y < h; ++y)
            MaskBlur::applyToLine (expected.data() + y * w, row.width, row.radius);
        std::vector<juce::uint8> column (h);
        for (size_t x = 0; x < w; ++x)
        {
            for (size_t y = 0; y < h; ++y)
                column[y] = expected[y * w + x];
            MaskBlur::applyToLine (column.data(), row.height, row.radius);
            for (size_t y = 0; y < h; ++y)
                expected[y * w + x] = column[y];
        }

        // The fine blur turns 16-bit values over: in whole levels it is the same blur.
        std::vector<juce::uint16> fine;
        MaskBlur::applyFine (mask, row.radius, fine);
        ASSERT_EQ (fine.size(), expected.size()) << what;
        int largest = 0;
        for (size_t i = 0; i < fine.size(); ++i)
            largest = juce::jmax (largest, std::abs ((fine[i] + 128) / 256 - (int) expected[i]));
        EXPECT_LE (largest, 1) << what << ": the fine blur";

        MaskBlur::apply (mask, row.radius);
        EXPECT_EQ (levelsOf (mask), expected) << what;
    }
}
