#pragma once
#include <juce_graphics/juce_graphics.h>

#include <array>
#include <vector>

// A curve whose x never falls (a spectrum, a scope trace), stroked and filled under by pixel
// columns and written straight into the software renderer's target: in each column the stroke
// is an anti-aliased vertical span (from the curve's heights in eight slices of the column, each
// widened by the round pen's reach from its neighbours) and the fill one span from the curve to
// the bottom. JUCE's stroker builds and scans an outline of thousands of edges instead, several
// times the cost at full screen. Ends are cut square. Message thread, while painting.
class ColumnCurve
{
public:
    //==============================================================================
    /** What a stroke or fill is painted with: one colour, or one colour per unit of g's
        coordinates along x or y from 0 (premultiplied, as in an image), the last repeated. */
    struct Paint
    {
        enum class Along
        {
            nowhere,
            x,
            y
        };

        static Paint of (juce::Colour colour) { return { colour.getPixelARGB(), nullptr, Along::nowhere }; }
        static Paint of (const std::vector<juce::PixelARGB>& strip, Along along) { return { {}, &strip, along }; }

        juce::PixelARGB colour;
        const std::vector<juce::PixelARGB>* strip = nullptr;
        Along along = Along::nowhere;
    };

    /** A strip of the gradient for Paint: one colour per unit from 0 to length, taken at each
        unit's middle along the gradient's first and second point's axis (x or y). */
    static void makeStrip (std::vector<juce::PixelARGB>& strip, const juce::ColourGradient& gradient, int length, Paint::Along along);

    //==============================================================================
    /** Takes the curve through the points as quadratic segments through their midpoints, each
        point their control, with a straight end (the spectrum's curve). x must not fall. */
    void traceCurve (const std::vector<juce::Point<float>>& points);

    /** Takes straight lines through the points. x must not fall. */
    void traceLines (const std::vector<juce::Point<float>>& points);

    /** Strokes the traced curve with a round pen of that width. */
    void stroke (juce::Graphics& g, float lineWidth, const Paint& paint);

    /** Fills between the traced curve and the height bottom, across the curve's x range. */
    void fillUnder (juce::Graphics& g, float bottom, const Paint& paint);

private:
    //==============================================================================
    struct Target;
    // the columns being written together, as a block of rows
    struct Group
    {
        int left = 0;
        juce::Range<int> rows;                                // those written so far
        std::vector<juce::uint32> opacities, colours;         // per row of the target's, eight apiece
    };
    void keepFinite();
    void addHeight (int slice, float y);
    void slice (const Target& target);
    /** The rows' coverage by the spans, summed, into coverage. */
    void coverRows (const float* spanTopsOf, const float* spanBottomsOf, int spans, juce::Range<int> rows);
    void writeStroke (Target& target, float radius, const Paint& paint);
    void writeFill (Target& target, float bottom, const Paint& paint);
    template <typename Writer>
    void drawThrough (juce::Graphics& g, juce::Range<float> rows, Writer&& write);
    juce::uint32 colourAt (const Paint& paint, int column, int row, float scale) const;

    std::vector<juce::Point<float>> polyline;   // the flattened curve, in g's units
    juce::uint32 traces = 0;                    // how many curves were traced

    // what the slices were made for: the curve, the scale and the columns shown
    struct SliceKey
    {
        juce::uint32 traces = 0;
        float scale = 0.0f;
        juce::Range<int> columns;
        bool operator== (const SliceKey&) const = default;
    } slicedFor;

    // per slice of a physical pixel column, from firstSlice on: the heights the curve has there
    // (top above bottom where it misses the slice), in physical pixels
    int firstSlice = 0;
    std::vector<float> tops, bottoms;
    std::vector<float> spanTops, spanBottoms;   // the stroke's span per slice
    std::array<float, 64> groupTops {}, groupBottoms {};   // eight columns' spans, slice by column
    std::vector<juce::uint32> columnColours;    // a paint along x, per physical column
    std::vector<juce::Rectangle<int>> parts;   // where a draw may write, in physical pixels
    Group group;
    std::vector<float> coverage, steps;         // the column being written, per row
    std::vector<int> bodyTops;                  // per physical column, where the fill is whole
    std::vector<int> blockTops;                 // the highest of them per block of columns
};
