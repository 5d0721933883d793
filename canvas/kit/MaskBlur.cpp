/*
 * Blurs a single-channel image in place with three box passes along the rows and three down the
 * columns, which together come close to a Gaussian. apply works on two tightly packed buffers that
 * swap after each pass, so the latest result is in a. Running sums keep the cost per pixel
 * independent of the radius. extent adds up the same box radii, so it tells exactly how far a
 * pixel's value can spread.
 */
#include "canvas/kit/MaskBlur.h"

#include <array>

namespace
{
using Radii = std::array<int, 3>;

// Three box widths whose successive application matches a Gaussian of deviation sigma.
Radii boxRadii (float radius)
{
    // The deviation is half the radius. Radius 10 gives sigma 5 and an ideal width of 10.05,
    // lowered to the odd 9; numLower is 1.5, so two boxes are 9 wide and one 11, with radii 4, 4
    // and 5.
    const double sigma = juce::jmax (0.0f, radius) * 0.5;
    const double ideal = std::sqrt (4.0 * sigma * sigma + 1.0);
    int lower = (int) std::floor (ideal);
    if (lower % 2 == 0)
        --lower;
    const double numLower = (12.0 * sigma * sigma - 3.0 * lower * lower - 12.0 * lower - 9.0) / (-4.0 * lower - 4.0);
    const int m = (int) std::round (numLower);

    Radii radii {};
    for (int i = 0; i < 3; ++i)
        radii[(size_t) i] = ((i < m ? lower : lower + 2) - 1) / 2;
    return radii;
}

// One box pass along a row, from src into dst; values beyond the ends are zero.
void boxRow (const juce::uint8* src, juce::uint8* dst, int n, int r)
{
    const int size = 2 * r + 1;
    int sum = 0;
    // Holds the first r values only, as the loop adds the value at i + r before it writes pixel i.
    for (int j = 0; j < juce::jmin (r, n); ++j)
        sum += src[j];
    for (int i = 0; i < n; ++i)
    {
        if (i + r < n)
            sum += src[i + r];
        // Half the width is added to round to nearest; the sum is at most 255 x size, so the
        // result fits a byte.
        dst[i] = (juce::uint8) ((sum + size / 2) / size);
        if (i - r >= 0)
            sum -= src[i - r];
    }
}

// The same pass down every column at once, row by row, so that memory is read in order.
void boxColumns (const juce::uint8* src, juce::uint8* dst, int width, int height, int r, std::vector<int>& sums)
{
    const int size = 2 * r + 1;
    // The caller reuses one buffer for all passes, so old sums must go.
    std::fill (sums.begin(), sums.end(), 0);
    const auto addRow = [&] (int row, int sign)
    {
        const auto* line = src + (size_t) row * (size_t) width;
        for (int x = 0; x < width; ++x)
            sums[(size_t) x] += sign * line[x];
    };

    for (int j = 0; j < juce::jmin (r, height); ++j)
        addRow (j, 1);
    for (int y = 0; y < height; ++y)
    {
        if (y + r < height)
            addRow (y + r, 1);
        auto* out = dst + (size_t) y * (size_t) width;
        for (int x = 0; x < width; ++x)
            out[x] = (juce::uint8) ((sums[(size_t) x] + size / 2) / size);
        if (y - r >= 0)
            addRow (y - r, -1);
    }
}
} // namespace

namespace MaskBlur
{
int extent (float radius)
{
    const auto radii = boxRadii (radius);
    return radii[0] + radii[1] + radii[2];
}

void apply (juce::Image& mask, float radius)
{
    const auto radii = boxRadii (radius);
    const int width = mask.getWidth();
    const int height = mask.getHeight();
    // The radii never decrease, so a zero last one means all are zero and the blur would change
    // nothing.
    if (radii[2] == 0 || width < 1 || height < 1)
        return;

    juce::Image::BitmapData pixels (mask, juce::Image::BitmapData::readWrite);
    jassert (pixels.pixelStride == 1);

    std::vector<juce::uint8> a ((size_t) (width * height)), b (a.size());
    for (int y = 0; y < height; ++y)
        std::memcpy (a.data() + (size_t) y * (size_t) width, pixels.getLinePointer (y), (size_t) width);

    for (const int r : radii)
    {
        for (int y = 0; y < height; ++y)
            boxRow (a.data() + (size_t) y * (size_t) width, b.data() + (size_t) y * (size_t) width, width, r);
        std::swap (a, b);
    }

    std::vector<int> sums ((size_t) width);
    for (const int r : radii)
    {
        boxColumns (a.data(), b.data(), width, height, r, sums);
        std::swap (a, b);
    }

    for (int y = 0; y < height; ++y)
        std::memcpy (pixels.getLinePointer (y), a.data() + (size_t) y * (size_t) width, (size_t) width);
}
} // namespace MaskBlur
