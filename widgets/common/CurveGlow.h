#pragma once
#include "canvas/kit/glow/DropShadow.h"

#include <vector>

// The glow around a curve that runs left to right (one height for every x), as the spectrum's
// curve and the oscilloscope's trace do. Its light falls off with the distance from the curve in
// rings; in each pixel column the pixels within a ring's reach of the curve form one span, so the
// spans are found once (a pass per ring and distance across all columns) and the light of each lit
// pixel summed from them; the lit pixels blend straight into the renderer's target at whole device
// pixels (a band of rows at a time, along the rows), else the lit runs of each band are drawn a
// band at a time through a strip of one band's height (at the widget's resolution). Rasterised
// stroke outlines or blurred full-size masks of a jagged curve cost many times more. Message thread.
class CurveGlow
{
public:
    /** Every pixel within reach of the curve gets at least this much light (0..1). */
    struct Ring
    {
        float reach;
        float light;
    };

    /** Five strokes of the curve, widest and faintest first, 6 to 1.7 times its width, at the glow
        amount in force times strength: the rings of strokeGlowPasses (with round joints). */
    static std::vector<Ring> strokeRings (float lineWidth, float strength);

    /** The blurred layers of a configured drop shadow around a line of that width: each layer's
        colour alpha times the line blurred as the shadow's mask blur blurs it. */
    static std::vector<Ring> shadowRings (const DropShadow& shadow, float lineWidth);

    //==============================================================================
    /** Takes the curve through the points as quadratic segments through their midpoints, each
        point their control, with a straight end (the spectrum's curve). x must not fall. */
    void traceCurve (const std::vector<juce::Point<float>>& points, int width);

    /** Takes straight lines through the points. x must not fall. */
    void traceLines (const std::vector<juce::Point<float>>& points, int width);

    /** Draws the glow of the traced curve in 0..width x 0..height with the rings, widest first;
        within fadeWidth of the edges it fades out smoothly. Nothing while glow is off. */
    void draw (juce::Graphics& g, juce::Colour colour, const std::vector<Ring>& rings, int height, int fadeWidth = 0);

    /** The heights the traced curve passes through in column x; empty where it does not. */
    juce::Range<float> columnRange (int x) const;

private:
    void clearColumns (int width);
    void addToColumn (float x, float y);
    void addPiece (juce::Point<float> from, juce::Point<float> to);

    std::vector<float> tops, bottoms;   // per column; top above bottom while the curve misses it
    juce::Image strip;   // one band of the glow at a time

    // kept between draws so that drawing allocates nothing once sized
    std::vector<float> halves;                      // per distance across, each ring's reach down
    std::vector<size_t> reaching;                   // per distance across, the rings that reach it
    std::vector<float> ringTops, ringBottoms;       // each ring's span per column, a ring after another
    std::vector<float> fadeAcross, fadeDown;        // the edge fade per column and row
    std::vector<juce::Range<int>> litRows;          // the lit rows per column
    std::vector<float> light, lightSteps;           // the light of the lit rows, column after column
    std::vector<size_t> lightStarts;                // where each column's rows start in it
    std::vector<float> bandLight;                   // one band's light, a row after another
    std::vector<juce::uint32> opacities;            // a row's, as it is blended
    std::vector<std::vector<juce::Range<int>>> lit; // the runs of lit columns per band
};
