#include "canvas/kit/glow/MaskBlur.h"
#include "canvas/kit/layers/VectorClones.h"

#include <array>

namespace
{
using Radii = std::array<int, 3>;

// Three box widths whose successive application matches a Gaussian of deviation sigma.
Radii boxRadii (float radius)
{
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

// The pixels of a width x height image into a height x width one, in blocks that stay in cache.
void transpose (const juce::uint8* src, juce::uint8* dst, int width, int height)
{
    constexpr int block = 64;
    for (int y0 = 0; y0 < height; y0 += block)
        for (int x0 = 0; x0 < width; x0 += block)
            for (int y = y0; y < juce::jmin (height, y0 + block); ++y)
                for (int x = x0; x < juce::jmin (width, x0 + block); ++x)
                    dst[(size_t) x * (size_t) height + (size_t) y] = src[(size_t) y * (size_t) width + (size_t) x];
}

// The same pass down every column at once, row by row, so that memory is read in order: each
// output row adds the row entering the box, averages and takes away the row leaving it, in one
// loop (rows beyond the ends read as zeros). The average is the sum times the size's reciprocal
// (a division per pixel would cost more than the rest of the blur), exact for every sum of a box
// from 3 to 4095 pixels wide; wider ones divide. Made for AVX2 as well, where the processor has it.
VECTOR_CLONES
void boxColumns (const juce::uint8* src, juce::uint8* dst, int width, int height, int r, std::vector<juce::uint32>& sums,
                 const juce::uint8* zeros)
{
    const auto size = (juce::uint32) (2 * r + 1);
    const auto half = size / 2;
    const auto reciprocal = size < 4096 ? (juce::uint32) (((juce::uint64) 1 << 32) / size + 1) : 0u;
    auto* __restrict total = sums.data();
    std::fill (total, total + width, 0u);
    const auto line = [&] (int row) { return row >= 0 && row < height ? src + (size_t) row * (size_t) width : zeros; };

    for (int j = 0; j < juce::jmin (r, height); ++j)
        for (int x = 0; x < width; ++x)
            total[x] += line (j)[x];
    for (int y = 0; y < height; ++y)
    {
        const auto* __restrict entering = line (y + r);
        const auto* __restrict leaving = line (y - r);
        auto* __restrict out = dst + (size_t) y * (size_t) width;
        if (reciprocal != 0)
        {
            for (int x = 0; x < width; ++x)
            {
                const auto sum = total[x] + entering[x];
                out[x] = (juce::uint8) (((juce::uint64) (sum + half) * reciprocal) >> 32);
                total[x] = sum - leaving[x];
            }
        }
        else
        {
            for (int x = 0; x < width; ++x)
            {
                const auto sum = total[x] + entering[x];
                out[x] = (juce::uint8) ((sum + half) / size);
                total[x] = sum - leaving[x];
            }
        }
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
    if (radii[2] == 0 || width < 1 || height < 1)
        return;

    juce::Image::BitmapData pixels (mask, juce::Image::BitmapData::readWrite);
    jassert (pixels.pixelStride == 1);

    std::vector<juce::uint8> a ((size_t) (width * height)), b (a.size());
    for (int y = 0; y < height; ++y)
        std::memcpy (a.data() + (size_t) y * (size_t) width, pixels.getLinePointer (y), (size_t) width);

    // A box of one pixel changes nothing. The passes along the rows run down the columns of the
    // transposed mask, every column at once, with the same sums as along a row.
    std::vector<juce::uint32> sums ((size_t) juce::jmax (width, height));
    const std::vector<juce::uint8> zeros (sums.size(), 0);
    transpose (a.data(), b.data(), width, height);
    std::swap (a, b);
    for (const int r : radii)
    {
        if (r == 0)
            continue;
        boxColumns (a.data(), b.data(), height, width, r, sums, zeros.data());
        std::swap (a, b);
    }
    transpose (a.data(), b.data(), height, width);
    std::swap (a, b);

    for (const int r : radii)
    {
        if (r == 0)
            continue;
        boxColumns (a.data(), b.data(), width, height, r, sums, zeros.data());
        std::swap (a, b);
    }

    for (int y = 0; y < height; ++y)
        std::memcpy (pixels.getLinePointer (y), a.data() + (size_t) y * (size_t) width, (size_t) width);
}

void applyToLine (juce::uint8* values, int count, float radius)
{
    if (count < 1)
        return;
    // The line as a mask one pixel wide: the column passes are the very sums of apply's.
    std::vector<juce::uint8> other ((size_t) count);
    std::vector<juce::uint32> sums (1);
    const juce::uint8 zero = 0;
    auto* from = values;
    auto* to = other.data();
    for (const int r : boxRadii (radius))
    {
        if (r == 0)
            continue;
        boxColumns (from, to, 1, count, r, sums, &zero);
        std::swap (from, to);
    }
    if (from != values)
        std::copy_n (from, count, values);
}
} // namespace MaskBlur
