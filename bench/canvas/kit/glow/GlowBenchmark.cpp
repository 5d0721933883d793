#include "canvas/kit/glow/DropShadow.h"
#include "canvas/kit/glow/GlowPainter.h"

#include <benchmark/benchmark.h>

// Glow and shadow of a 400 x 300 shape, the size of a large widget's bright element.
namespace
{
const juce::Rectangle<float> shapeArea { 40.0f, 40.0f, 400.0f, 300.0f };

juce::Path roundedShape (float inset)
{
    juce::Path path;
    path.addRoundedRectangle (shapeArea.reduced (inset), 6.0f);
    return path;
}

// A level curve across the whole area, as a spectrum draws it.
juce::Path curve()
{
    juce::Path path;
    path.startNewSubPath (shapeArea.getX(), shapeArea.getBottom());
    for (float x = 0.0f; x <= shapeArea.getWidth(); x += 2.0f)
        path.lineTo (shapeArea.getX() + x, shapeArea.getCentreY() + 0.5f * shapeArea.getHeight() * std::sin (x * 0.05f) * std::exp (-x / 300.0f));
    return path;
}

juce::Image canvas()
{
    return juce::Image (juce::Image::ARGB, 480, 380, true, juce::SoftwareImageType());
}

// A glow pass of a painter with an area, for a shape that stays (the masks are reused) or that
// changes every frame (the masks are blurred again).
void glowPainterDraw (benchmark::State& state, bool newShapeEachFrame)
{
    auto image = canvas();
    juce::Graphics g (image);
    GlowPainter painter;
    painter.setArea ({ 0, 0, 480, 380 }, 16);
    painter.configure (juce::Colour (0xFF3DA5FF), 16.0f, 1.0f);
    const juce::Path shapes[] = { roundedShape (0.0f), roundedShape (1.0f) };

    int frame = 0;
    for (auto _ : state)
        painter.draw (g, shapes[newShapeEachFrame ? (frame++ & 1) : 0]);
}

void BM_GlowPainterSameShape (benchmark::State& state) { glowPainterDraw (state, false); }
void BM_GlowPainterNewShape (benchmark::State& state) { glowPainterDraw (state, true); }

// A small glowing element (a 40 px dot) in a full-screen widget's area: only its own part of the
// area's image is cleared, faded and drawn.
void BM_GlowPainterSmallShapeInFullScreenArea (benchmark::State& state)
{
    juce::Image image (juce::Image::ARGB, 1920, 1080, true, juce::SoftwareImageType());
    juce::Graphics g (image);
    GlowPainter painter;
    painter.setArea ({ 0, 0, 1920, 1080 }, 16);
    painter.configure (juce::Colour (0xFF3DA5FF), 16.0f, 1.0f);
    juce::Path dot;
    dot.addEllipse (900.0f, 500.0f, 40.0f, 40.0f);
    for (auto _ : state)
        painter.draw (g, dot);
}

void BM_StrokeGlowPasses (benchmark::State& state)
{
    auto image = canvas();
    juce::Graphics g (image);
    const auto path = curve();
    for (auto _ : state)
        strokeGlowPasses (g, path, juce::Colour (0xFF3DA5FF), 2.0f, 1.0f);
}

// One drop shadow layer (radius 12, offset 2, spread 0).
void dropShadow (benchmark::State& state, bool newShapeEachFrame)
{
    auto image = canvas();
    juce::Graphics g (image);
    DropShadow shadow { { juce::Colour (0x66000000), 12, { 0, 2 }, 0 } };
    const juce::Path shapes[] = { roundedShape (0.0f), roundedShape (1.0f) };

    int frame = 0;
    for (auto _ : state)
        shadow.render (g, shapes[newShapeEachFrame ? (frame++ & 1) : 0]);
}

void BM_DropShadowSameShape (benchmark::State& state) { dropShadow (state, false); }
void BM_DropShadowNewShape (benchmark::State& state) { dropShadow (state, true); }
} // namespace

BENCHMARK (BM_GlowPainterSameShape)->Unit (benchmark::kMicrosecond);
BENCHMARK (BM_GlowPainterNewShape)->Unit (benchmark::kMicrosecond);
BENCHMARK (BM_GlowPainterSmallShapeInFullScreenArea)->Unit (benchmark::kMicrosecond);
BENCHMARK (BM_StrokeGlowPasses)->Unit (benchmark::kMicrosecond);
BENCHMARK (BM_DropShadowSameShape)->Unit (benchmark::kMicrosecond);
BENCHMARK (BM_DropShadowNewShape)->Unit (benchmark::kMicrosecond);
