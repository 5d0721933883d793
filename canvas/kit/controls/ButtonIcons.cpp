/*
 * Paints one of a fixed set of small icons in a single colour. draw checks the id, sets the
 * colour, reduces the given box to a square and calls the matching function from a table. The
 * drawing functions set no colour of their own and place their shapes by fractions of the square's
 * side, while line widths are fixed and do not grow with it.
 */
#include "canvas/kit/controls/ButtonIcons.h"

namespace
{
using Point = juce::Point<float>;

// The icon's box: left e, top t, side s and centre (cx, cy).
struct Box
{
    float e, t, s, cx, cy;

    // Turns fractions of the side into a position: (0, 0) is the top left and (1, 1) the bottom
    // right. With side 20, (0.7, 0.3) is 14 across and 6 down.
    Point at (float fx, float fy) const { return { e + fx * s, t + fy * s }; }
};

// Fills the line's outline with flat ends.
void line (juce::Graphics& g, Point from, Point to, float thickness)
{
    g.drawLine ({ from, to }, thickness);
}

void triangle (juce::Graphics& g, Point a, Point b, Point c)
{
    juce::Path path;
    path.addTriangle (a, b, c);
    g.fillPath (path);
}

void play (juce::Graphics& g, const Box& b)
{
    // The left edge takes the full height and the tip touches the middle of the right edge.
    triangle (g, { b.e, b.t }, { b.e, b.t + b.s }, { b.e + b.s, b.cy });
}

void gear (juce::Graphics& g, const Box& b)
{
    const auto r = 0.31f * b.s;
    g.drawEllipse (b.cx - r, b.cy - r, 2 * r, 2 * r, 1.4f);
    for (int i = 0; i < 8; ++i)
    {
        const auto angle = juce::MathConstants<float>::pi * 0.25f * (float) i;
        // y grows downwards, so the minus sign makes step 0 point up and step 2, at 90 degrees,
        // point right. Each tooth runs from the ring to half the side, the edge of the box.
        const Point direction { std::sin (angle), -std::cos (angle) };
        line (g, Point (b.cx, b.cy) + direction * r, Point (b.cx, b.cy) + direction * (0.5f * b.s), 1.4f);
    }
}

void stop (juce::Graphics& g, const Box& b)
{
    // Half a unit is left free on every side, so a side of 16 gives a square of 15.
    g.fillRoundedRectangle (b.e + 0.5f, b.t + 0.5f, b.s - 1, b.s - 1, 1.5f);
}

void record (juce::Graphics& g, const Box& b)
{
    const auto d = 0.78f * b.s;
    g.fillEllipse (b.cx - d / 2, b.cy - d / 2, d, d);
}

void levels (juce::Graphics& g, const Box& b)
{
    // Each bar is 0.24 wide with a gap of 0.14, and the last ends at 0.76 + 0.24 = 1. Tops are
    // placed at 1 - height, so all bars stand on the bottom edge.
    constexpr float lefts[] = { 0.0f, 0.38f, 0.76f };
    constexpr float heights[] = { 0.45f, 0.75f, 1.0f };
    for (int i = 0; i < 3; ++i)
        g.fillRect (b.e + lefts[i] * b.s, b.t + (1 - heights[i]) * b.s, 0.24f * b.s, heights[i] * b.s);
}

void pencil (juce::Graphics& g, const Box& b)
{
    // The filled tip points into the bottom left corner; the two lines meet at (0.7, 0.3) and
    // carry on to the top right corner.
    triangle (g, b.at (0.18f, 0.82f), b.at (0.0f, 1.0f), b.at (0.108f, 0.712f));
    line (g, b.at (0.162f, 0.802f), b.at (0.7f, 0.3f), 1.6f);
    line (g, b.at (0.7f, 0.3f), b.at (1.0f, 0.0f), 1.8f);
}

void bin (juce::Graphics& g, const Box& b)
{
    const auto s = b.s;
    g.fillRect (b.cx - 0.45f * s, b.t + 0.16f * s, 0.9f * s, 1.6f);
    line (g, { b.cx - 0.14f * s, b.t + 0.05f * s }, { b.cx + 0.14f * s, b.t + 0.05f * s }, 1.4f);
    // The body starts at 0.28 and is 0.72 high, so it ends at the bottom of the box, less the
    // inset of 0.3.
    g.drawRoundedRectangle (b.cx - 0.39f * s + 0.3f, b.t + 0.28f * s + 0.3f, 0.78f * s - 0.6f, 0.72f * s - 0.6f, 1.0f, 1.3f);
}

void back (juce::Graphics& g, const Box& b)
{
    const Point tip = b.at (0.12f, 0.5f);
    // Both barbs and the shaft start at the tip, so they stay joined at any size.
    line (g, tip, { b.cx, b.t + 0.18f * b.s }, 1.6f);
    line (g, tip, { b.cx, b.t + 0.82f * b.s }, 1.6f);
    line (g, tip, b.at (0.92f, 0.5f), 1.6f);
}

void plus (juce::Graphics& g, const Box& b)
{
    const auto half = 0.42f * b.s;
    line (g, { b.cx - half, b.cy }, { b.cx + half, b.cy }, 1.7f);
    line (g, { b.cx, b.cy - half }, { b.cx, b.cy + half }, 1.7f);
}

void fullScreen (juce::Graphics& g, const Box& b)
{
    const auto arm = 0.34f;
    for (const auto corner : { Point (0, 0), Point (1, 0), Point (0, 1), Point (1, 1) })
    {
        // Arms point into the box: from a corner at 0 they end at 0.34, from a corner at 1 at
        // 0.66.
        const auto inward = Point (corner.x == 0 ? arm : -arm, corner.y == 0 ? arm : -arm);
        line (g, b.at (corner.x, corner.y), b.at (corner.x + inward.x, corner.y), 1.5f);
        line (g, b.at (corner.x, corner.y), b.at (corner.x, corner.y + inward.y), 1.5f);
    }
}

void focus (juce::Graphics& g, const Box& b)
{
    const auto ring = 0.92f * b.s;
    const auto dot = 0.32f * b.s;
    g.drawEllipse (b.cx - ring / 2, b.cy - ring / 2, ring, ring, 1.4f);
    g.fillEllipse (b.cx - dot / 2, b.cy - dot / 2, dot, dot);
}

void refresh (juce::Graphics& g, const Box& b)
{
    const auto r = 0.4f * b.s;
    // Angles run clockwise from the top. From 70 to 380 degrees is 310 degrees of arc, which
    // leaves a gap of 50 and ends 20 degrees past the top.
    const auto start = juce::degreesToRadians (70.0f);
    const auto end = juce::degreesToRadians (380.0f);

    juce::Path arc;
    arc.addCentredArc (b.cx, b.cy, r, r, 0.0f, start, end, true);
    g.strokePath (arc, juce::PathStrokeType (1.5f));

    const Point tip { b.cx + r * std::sin (end), b.cy - r * std::cos (end) };
    // The clockwise direction of travel at the arc's end, so the arrowhead follows the curve.
    const Point tangent { std::cos (end), std::sin (end) };
    const Point normal { -tangent.y, tangent.x };
    // The head's base lies 0.128 behind the arc's end and its point 0.32 ahead, making it 0.448
    // long and 0.48 wide in parts of the side.
    const auto base = tip - tangent * (0.128f * b.s);
    triangle (g, tip + tangent * (0.32f * b.s), base + normal * (0.24f * b.s), base - normal * (0.24f * b.s));
}

void arrange (juce::Graphics& g, const Box& b)
{
    const juce::Rectangle<float> square (b.e + 0.08f * b.s + 0.5f, b.t + 0.08f * b.s + 0.5f, 0.84f * b.s - 1, 0.84f * b.s - 1);
    g.drawRoundedRectangle (square, 2.0f, 1.4f);
    // The two lines cross at the square's centre and divide it into four equal cells.
    line (g, { square.getCentreX(), square.getY() }, { square.getCentreX(), square.getBottom() }, 1.3f);
    line (g, { square.getX(), square.getCentreY() }, { square.getRight(), square.getCentreY() }, 1.3f);
}

void frame (juce::Graphics& g, const Box& b)
{
    g.drawRoundedRectangle (b.e + 0.1f * b.s + 0.5f, b.t + 0.1f * b.s + 0.5f, 0.8f * b.s - 1, 0.8f * b.s - 1, 2.5f, 1.5f);
}

void grid (juce::Graphics& g, const Box& b)
{
    const auto side = 0.88f * b.s;
    const auto left = b.e + 0.06f * b.s;
    const auto top = b.t + 0.06f * b.s;
    for (const auto at : { 0.34f, 0.66f })
    {
        // 0.65 is half the bar's width of 1.3, which centres each bar on its fraction.
        g.fillRect (left + at * side - 0.65f, top, 1.3f, side);
        g.fillRect (left, top + at * side - 0.65f, side, 1.3f);
    }
}

void more (juce::Graphics& g, const Box& b)
{
    const auto d = 0.16f * b.s;
    for (const auto at : { 0.2f, 0.5f, 0.8f })
        g.fillEllipse (b.e + at * b.s - d / 2, b.cy - d / 2, d, d);
}

void clip (juce::Graphics& g, const Box& b)
{
    // The shaft ends at 0.88 and the barbs rise 0.32 from there, to 0.56.
    const Point bottom { b.cx, b.t + 0.88f * b.s };
    line (g, { b.cx, b.t + 0.06f * b.s }, bottom, 1.6f);
    line (g, bottom, bottom + Point (-0.3f, -0.32f) * b.s, 1.6f);
    line (g, bottom, bottom + Point (0.3f, -0.32f) * b.s, 1.6f);
}

void download (juce::Graphics& g, const Box& b)
{
    const auto s = b.s;
    // The arrow stops at 0.56, above the tray's sides, which start at 0.66, so the two stay apart.
    const Point bottom { b.cx, b.t + 0.56f * s };
    line (g, { b.cx, b.t + 0.08f * s }, bottom, 1.6f);
    line (g, bottom, bottom + Point (-0.26f, -0.26f) * s, 1.6f);
    line (g, bottom, bottom + Point (0.26f, -0.26f) * s, 1.6f);

    const auto trayTop = b.t + 0.66f * s;
    const auto trayBase = b.t + 0.9f * s;
    line (g, { b.cx - 0.4f * s, trayTop }, { b.cx - 0.4f * s, trayBase }, 1.6f);
    line (g, { b.cx + 0.4f * s, trayTop }, { b.cx + 0.4f * s, trayBase }, 1.6f);
    line (g, { b.cx - 0.4f * s, trayBase }, { b.cx + 0.4f * s, trayBase }, 1.6f);
}

using IconDrawer = void (*) (juce::Graphics&, const Box&);

// Indexed by icon id - 1.
constexpr IconDrawer icons[] = {
    play, gear, stop, record, levels, pencil, bin, back, plus,
    fullScreen, focus, refresh, arrange, frame, grid, more, clip, download,
};
// Stops the build when an icon is added to the table or removed without changing count, which draw
// uses as its upper limit. The order is not checked, and moving an entry changes what its id
// draws.
static_assert (std::size (icons) == ButtonIcons::count);
} // namespace

namespace ButtonIcons
{
void draw (juce::Graphics& g, int icon, juce::Rectangle<float> box, juce::Colour colour)
{
    // Must come before the table is read, since icon - 1 is used as the index.
    if (icon < 1 || icon > count)
        return;

    g.setColour (colour);
    // The shorter side sets the square, which stays at the box's top left: a 30 x 20 box gives a
    // side of 20 with its centre 10 from the left.
    const auto s = juce::jmin (box.getWidth(), box.getHeight());
    icons[icon - 1] (g, { box.getX(), box.getY(), s, box.getX() + s / 2, box.getY() + s / 2 });
}
} // namespace ButtonIcons
