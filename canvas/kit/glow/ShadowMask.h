#pragma once
#include <juce_graphics/juce_graphics.h>

// One shadow layer's blurred mask: the outline's coverage, grown or shrunk by the spread and
// blurred, made only for the part of the layer that is asked for. A wide blur has no fine detail,
// so from largestExactRadius on the mask is drawn and blurred at 1/reduction of the resolution and
// sampled back up bilinearly; up to it every physical pixel is its own. Positions and regions are
// in physical pixels from the outline's origin. Any thread, one mask at a time.
class ShadowMask
{
public:
    /** Blur radii below this many physical pixels keep the full resolution. */
    static constexpr float largestExactRadius = 32.0f;

    /** Physical pixels per mask pixel along each axis for a blur of that radius: a power of two. */
    static int reductionFor (float radius);

    /** Whole levels are what a shadow of one shape shows; fine masks keep 256ths of a level, so
        that masks added together do not gather each one's rounding. */
    enum class Precision
    {
        wholeLevels,
        fine
    };

    ShadowMask() = default;

    /** A mask of the outline (in the shape's units, scale physical pixels each), spread by that
        much in the same units (a negative spread shrinks it) and blurred by the radius in physical
        pixels. Nothing is drawn until render. */
    ShadowMask (juce::Path outline, float scale, float radius, float spread, Precision precision = Precision::wholeLevels);

    /** Where the mask can be anything but empty (a multiple of the reduction). */
    juce::Rectangle<int> getReach() const noexcept { return reach; }

    /** The reach a mask of those values has, without making one. */
    static juce::Rectangle<int> reachOf (const juce::Path& outline, float scale, float radius, float spread);

    int getReduction() const noexcept { return reduction; }

    /** True while it has pixels from an earlier render. */
    bool hasPixels() const noexcept { return pixels.isValid(); }

    /** The pixel at x, y (mask pixels from the outline's origin), in 256ths of a level: 0 beyond
        its pixels. */
    int valueAt (int x, int y) const noexcept;

    /** True when every pixel of the region the mask can light has been made. */
    bool covers (juce::Rectangle<int> region) const;

    /** Makes the region's pixels, keeping those of the region made before. */
    void render (juce::Rectangle<int> region);

    /** A rendered mask and where it goes: moved by the offset, in physical pixels, a multiple of
        its reduction. */
    struct Placed
    {
        const ShadowMask* mask;
        juce::Point<int> offset;
    };

    /** Finds the rows that hold the same as the row before them, so that rowKey tells them
        equal: for a mask blended a row at a time again and again. A sum has them found. */
    void findEqualRows();

    /** The sum of masks of one reduction, each rendered wherever it can be lit and moved by its
        offset; a sum beyond full coverage stays full. Blur being linear, that is the mask of their
        outlines together while no two of them overlap, made without blurring anything. */
    static ShadowMask sumOf (const std::vector<Placed>& parts);

    /** The bytes its pixels take. */
    size_t getNumBytes() const noexcept
    {
        return pixels.values.size() * sizeof (juce::uint16) + runs.size() * (sizeof (juce::Range<int>) + sizeof (size_t))
               + runStarts.size() * sizeof (int);
    }

    /** Blends a rendered mask in a colour onto rows of pixels, one row of a region at a time
        from top to bottom, so that the layers of a shadow are blended into each row in one pass. */
    class RowBlender
    {
    public:
        /** The region is in units of that many physical pixels (a divisor of the mask's
            reduction), and must be covered (see covers). */
        RowBlender (const ShadowMask& mask, juce::Rectangle<int> region, juce::Colour colour, int unit = 1);

        /** The part of the region the mask can light, in units. */
        juce::Rectangle<int> getRegion() const noexcept { return region; }

        /** Blends row y of the region onto the pixels, the first of them at the region's left edge. */
        void blend (int y, juce::uint32* pixels);

        /** Blends columns first .. end - 1 of row y of the region (in units, within it) onto the
            pixels, the first of them at column first. */
        void blend (int y, int first, int end, juce::uint32* pixels);

        /** The parts of row y of the region (in units, from left to right, apart) that the
            mask lights: blend changes nothing elsewhere. */
        const std::vector<juce::Range<int>>& litParts (int y);

        /** Equal for two rows of the region that blend the same: the mask rows they read hold
            the same, in the same proportion (rows are told equal once the mask found its equal
            rows). Nothing is widened. */
        juce::uint64 rowKey (int y) const;

    private:
        // A mask row widened to the region's columns, in 256ths of a level, empty outside its parts.
        struct WideRow
        {
            std::vector<juce::uint32> values;
            std::vector<juce::Range<int>> parts;   // region columns, from the left, apart
        };

        void widen (int maskRow, WideRow& row);
        void prepareRows (int y);
        void prepareMaskRows (int index);

        const ShadowMask& mask;
        int unit, reduction;   // physical pixels per unit, units per mask pixel
        juce::Rectangle<int> region, samples;
        juce::uint32 colour32 = 0;
        std::vector<juce::uint32> columnIndex, columnWeight, padded;
        WideRow upper, lower;
        std::vector<juce::Range<int>> lit;   // the parts of the current row either mask row lights, from the region's left
        std::vector<juce::Range<int>> litInUnits;   // the same in the region's units, as litParts gives them
        int upperRow, preparedRow;
        juce::uint32 lowerWeight = 0;
    };

private:
    /** The pixels bilinear sampling reads for the region, in pixels that many times larger. */
    static juce::Rectangle<int> samplesFor (juce::Rectangle<int> region, int factor);

    // Blurred coverage in 256ths of a level, one value per reduction² pixels: the values of each
    // run (see runs), run after run; what lies between runs is empty.
    struct Pixels
    {
        std::vector<juce::uint16> values;
        int width = 0, height = 0;

        bool isValid() const noexcept { return height > 0; }
    };

    juce::Path outline;
    float scale = 1.0f;
    float radius = 0.0f;
    float spread = 0.0f;
    int reduction = 1;
    Precision precision = Precision::wholeLevels;
    juce::Rectangle<int> reach;   // a multiple of the reduction

    /** Keeps what is not empty of the rows of blurred values (whole levels as bytes, or 256ths
        of a level), lineStride values apart, and finds their runs and equal rows. */
    template <typename Value>
    void keep (const Value* rows, size_t lineStride, int width, int height);

    Pixels pixels;
    juce::Point<int> pixelsOrigin;         // in mask pixels from the outline's origin
    juce::Rectangle<int> covered;          // what the pixels serve

    // Per row of the pixels, its runs that are not empty (short gaps bridged), in pixels of the
    // row: row y's are runs[runStarts[y]] up to runs[runStarts[y + 1]]; run i's values start at
    // pixels.values[runValues[i]].
    std::vector<juce::Range<int>> runs;
    std::vector<int> runStarts;
    std::vector<size_t> runValues;

    /** The value at column x (within the run) of that run. */
    const juce::uint16* valuesOf (int run, int x) const noexcept
    {
        return pixels.values.data() + runValues[(size_t) run] + (size_t) (x - runs[(size_t) run].getStart());
    }

    // Per row of the pixels, the first of the rows before it that hold the same (tall shapes
    // blur into many equal rows), once found.
    std::vector<int> firstEqualRow;
};
