#include "canvas/kit/glow/MaskBlur.h"
#include "canvas/kit/layers/VectorClones.h"

#include <array>

#if defined(__SSE2__)
 #include <emmintrin.h>
#endif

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
template <typename Value>
void transposeScalar (const Value* src, Value* dst, int width, int height, juce::Rectangle<int> part)
{
    for (int y = part.getY(); y < part.getBottom(); ++y)
        for (int x = part.getX(); x < part.getRight(); ++x)
            dst[(size_t) x * (size_t) height + (size_t) y] = src[(size_t) y * (size_t) width + (size_t) x];
}

#if defined(__SSE2__)
// An 8 x 8 block of bytes, or of 16-bit values, turned over in registers.
inline void transposeBlock (const juce::uint8* src, juce::uint8* dst, size_t srcStride, size_t dstStride)
{
    __m128i r[8];
    for (size_t i = 0; i < 8; ++i)
        r[i] = _mm_loadl_epi64 (reinterpret_cast<const __m128i*> (src + i * srcStride));
    const auto a0 = _mm_unpacklo_epi8 (r[0], r[1]), a1 = _mm_unpacklo_epi8 (r[2], r[3]);
    const auto a2 = _mm_unpacklo_epi8 (r[4], r[5]), a3 = _mm_unpacklo_epi8 (r[6], r[7]);
    const auto b0 = _mm_unpacklo_epi16 (a0, a1), b1 = _mm_unpackhi_epi16 (a0, a1);
    const auto b2 = _mm_unpacklo_epi16 (a2, a3), b3 = _mm_unpackhi_epi16 (a2, a3);
    const __m128i c[4] = { _mm_unpacklo_epi32 (b0, b2), _mm_unpackhi_epi32 (b0, b2), _mm_unpacklo_epi32 (b1, b3), _mm_unpackhi_epi32 (b1, b3) };
    for (size_t i = 0; i < 4; ++i)
    {
        _mm_storel_epi64 (reinterpret_cast<__m128i*> (dst + 2 * i * dstStride), c[i]);
        _mm_storel_epi64 (reinterpret_cast<__m128i*> (dst + (2 * i + 1) * dstStride), _mm_srli_si128 (c[i], 8));
    }
}

inline void transposeBlock (const juce::uint16* src, juce::uint16* dst, size_t srcStride, size_t dstStride)
{
    __m128i r[8];
    for (size_t i = 0; i < 8; ++i)
        r[i] = _mm_loadu_si128 (reinterpret_cast<const __m128i*> (src + i * srcStride));
    const auto a0 = _mm_unpacklo_epi16 (r[0], r[1]), a1 = _mm_unpackhi_epi16 (r[0], r[1]);
    const auto a2 = _mm_unpacklo_epi16 (r[2], r[3]), a3 = _mm_unpackhi_epi16 (r[2], r[3]);
    const auto a4 = _mm_unpacklo_epi16 (r[4], r[5]), a5 = _mm_unpackhi_epi16 (r[4], r[5]);
    const auto a6 = _mm_unpacklo_epi16 (r[6], r[7]), a7 = _mm_unpackhi_epi16 (r[6], r[7]);
    const auto b0 = _mm_unpacklo_epi32 (a0, a2), b1 = _mm_unpackhi_epi32 (a0, a2);
    const auto b2 = _mm_unpacklo_epi32 (a1, a3), b3 = _mm_unpackhi_epi32 (a1, a3);
    const auto b4 = _mm_unpacklo_epi32 (a4, a6), b5 = _mm_unpackhi_epi32 (a4, a6);
    const auto b6 = _mm_unpacklo_epi32 (a5, a7), b7 = _mm_unpackhi_epi32 (a5, a7);
    const __m128i out[8] = { _mm_unpacklo_epi64 (b0, b4), _mm_unpackhi_epi64 (b0, b4), _mm_unpacklo_epi64 (b1, b5), _mm_unpackhi_epi64 (b1, b5),
                             _mm_unpacklo_epi64 (b2, b6), _mm_unpackhi_epi64 (b2, b6), _mm_unpacklo_epi64 (b3, b7), _mm_unpackhi_epi64 (b3, b7) };
    for (size_t i = 0; i < 8; ++i)
        _mm_storeu_si128 (reinterpret_cast<__m128i*> (dst + i * dstStride), out[i]);
}
#endif

template <typename Value>
void transpose (const Value* src, Value* dst, int width, int height)
{
#if defined(__SSE2__)
    // whole 8 x 8 blocks in registers, 64 x 64 at a time so that both sides stay in cache; the
    // ragged edges one value at a time
    constexpr int block = 64;
    const auto fullWidth = width / 8 * 8, fullHeight = height / 8 * 8;
    for (int y0 = 0; y0 < fullHeight; y0 += block)
        for (int x0 = 0; x0 < fullWidth; x0 += block)
            for (int y = y0; y < juce::jmin (fullHeight, y0 + block); y += 8)
                for (int x = x0; x < juce::jmin (fullWidth, x0 + block); x += 8)
                    transposeBlock (src + (size_t) y * (size_t) width + (size_t) x, dst + (size_t) x * (size_t) height + (size_t) y,
                                    (size_t) width, (size_t) height);
    transposeScalar (src, dst, width, height, { fullWidth, 0, width - fullWidth, height });
    transposeScalar (src, dst, width, height, { 0, fullHeight, fullWidth, height - fullHeight });
#else
    transposeScalar (src, dst, width, height, { width, height });
#endif
}

// The same pass down every column at once, row by row, so that memory is read in order: each
// output row adds the row entering the box, averages and takes away the row leaving it, in one
// loop (rows beyond the ends read as zeros). The average is the sum times the size's reciprocal
// (a division per pixel would cost more than the rest of the blur), exact for every sum of a box
// of bytes from 3 to 4095 pixels wide; wider ones divide. Sums of 256ths of a level may come out
// a 256th high, which nothing sees.
template <typename Value>
inline __attribute__ ((always_inline)) void boxColumnsOf (const Value* src, Value* dst, int width, int height, int r,
                                                          std::vector<juce::uint32>& sums, const Value* zeros)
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
                out[x] = (Value) (((juce::uint64) (sum + half) * reciprocal) >> 32);
                total[x] = sum - leaving[x];
            }
        }
        else
        {
            for (int x = 0; x < width; ++x)
            {
                const auto sum = total[x] + entering[x];
                out[x] = (Value) ((sum + half) / size);
                total[x] = sum - leaving[x];
            }
        }
    }
}

// Made for AVX2 as well, where the processor has it.
VECTOR_CLONES
void boxColumns (const juce::uint8* src, juce::uint8* dst, int width, int height, int r, std::vector<juce::uint32>& sums, const juce::uint8* zeros)
{
    boxColumnsOf (src, dst, width, height, r, sums, zeros);
}

VECTOR_CLONES
void boxColumns (const juce::uint16* src, juce::uint16* dst, int width, int height, int r, std::vector<juce::uint32>& sums,
                 const juce::uint16* zeros)
{
    boxColumnsOf (src, dst, width, height, r, sums, zeros);
}

// The three box passes each way over width x height values in a; the result ends in a.
template <typename Value>
void blurValues (std::vector<Value>& a, int width, int height, const Radii& radii)
{
    // A box of one pixel changes nothing. The passes along the rows run down the columns of the
    // transposed mask, every column at once, with the same sums as along a row.
    std::vector<Value> b (a.size());
    std::vector<juce::uint32> sums ((size_t) juce::jmax (width, height));
    const std::vector<Value> zeros (sums.size(), 0);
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

    std::vector<juce::uint8> values ((size_t) (width * height));
    for (int y = 0; y < height; ++y)
        std::memcpy (values.data() + (size_t) y * (size_t) width, pixels.getLinePointer (y), (size_t) width);
    blurValues (values, width, height, radii);
    for (int y = 0; y < height; ++y)
        std::memcpy (pixels.getLinePointer (y), values.data() + (size_t) y * (size_t) width, (size_t) width);
}

void applyFine (const juce::Image& mask, float radius, std::vector<juce::uint16>& blurred)
{
    const int width = mask.getWidth();
    const int height = mask.getHeight();
    blurred.assign ((size_t) (juce::jmax (0, width) * juce::jmax (0, height)), 0);
    if (width < 1 || height < 1)
        return;

    const juce::Image::BitmapData pixels (mask, juce::Image::BitmapData::readOnly);
    jassert (pixels.pixelStride == 1);
    for (int y = 0; y < height; ++y)
    {
        const auto* line = pixels.getLinePointer (y);
        auto* out = blurred.data() + (size_t) y * (size_t) width;
        for (int x = 0; x < width; ++x)
            out[x] = (juce::uint16) (line[x] << 8);
    }

    const auto radii = boxRadii (radius);
    if (radii[2] != 0)
        blurValues (blurred, width, height, radii);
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
