#include "canvas/kit/glow/MaskBlur.h"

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

// The box's sum divided by its size and rounded, as a multiplication by the size's reciprocal
// (a division per pixel would cost more than the rest of the blur). Exact for every sum of a box
// from 3 to 4095 pixels wide; wider ones divide.
class BoxAverage
{
public:
    explicit BoxAverage (int boxSize)
        : size ((juce::uint32) boxSize),
          half (size / 2),
          reciprocal (size < 4096 ? (juce::uint32) (((juce::uint64) 1 << 32) / size + 1) : 0)
    {
    }

    juce::uint8 operator() (juce::uint32 sum) const noexcept
    {
        return (juce::uint8) (reciprocal != 0 ? ((juce::uint64) (sum + half) * reciprocal) >> 32 : (sum + half) / size);
    }

private:
    juce::uint32 size, half, reciprocal;
};

// One box pass along a row, from src into dst; values beyond the ends are zero.
void boxRow (const juce::uint8* src, juce::uint8* dst, int n, int r)
{
    const BoxAverage average (2 * r + 1);
    juce::uint32 sum = 0;
    for (int j = 0; j < juce::jmin (r, n); ++j)
        sum += src[j];
    for (int i = 0; i < n; ++i)
    {
        if (i + r < n)
            sum += src[i + r];
        dst[i] = average (sum);
        if (i - r >= 0)
            sum -= src[i - r];
    }
}

// The same pass down every column at once, row by row, so that memory is read in order.
void boxColumns (const juce::uint8* src, juce::uint8* dst, int width, int height, int r, std::vector<juce::uint32>& sums)
{
    const BoxAverage average (2 * r + 1);
    std::fill (sums.begin(), sums.end(), 0u);
    const auto line = [&] (int row) { return src + (size_t) row * (size_t) width; };

    for (int j = 0; j < juce::jmin (r, height); ++j)
        for (int x = 0; x < width; ++x)
            sums[(size_t) x] += line (j)[x];
    for (int y = 0; y < height; ++y)
    {
        if (y + r < height)
            for (int x = 0; x < width; ++x)
                sums[(size_t) x] += line (y + r)[x];
        auto* out = dst + (size_t) y * (size_t) width;
        for (int x = 0; x < width; ++x)
            out[x] = average (sums[(size_t) x]);
        if (y - r >= 0)
            for (int x = 0; x < width; ++x)
                sums[(size_t) x] -= line (y - r)[x];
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

    // a box of one pixel changes nothing
    for (const int r : radii)
    {
        if (r == 0)
            continue;
        for (int y = 0; y < height; ++y)
            boxRow (a.data() + (size_t) y * (size_t) width, b.data() + (size_t) y * (size_t) width, width, r);
        std::swap (a, b);
    }

    std::vector<juce::uint32> sums ((size_t) width);
    for (const int r : radii)
    {
        if (r == 0)
            continue;
        boxColumns (a.data(), b.data(), width, height, r, sums);
        std::swap (a, b);
    }

    for (int y = 0; y < height; ++y)
        std::memcpy (pixels.getLinePointer (y), a.data() + (size_t) y * (size_t) width, (size_t) width);
}

void applyToLine (juce::uint8* values, int count, float radius)
{
    if (count < 1)
        return;
    std::vector<juce::uint8> other ((size_t) count);
    auto* from = values;
    auto* to = other.data();
    for (const int r : boxRadii (radius))
    {
        if (r == 0)
            continue;
        boxRow (from, to, count, r);
        std::swap (from, to);
    }
    if (from != values)
        std::copy_n (from, count, values);
}
} // namespace MaskBlur
