#pragma once
#include <juce_graphics/juce_graphics.h>

#include <algorithm>
#include <cmath>
#include <optional>
#include <vector>

// The keyboard's ring measured on pictures of a control without the keyboard and with it, by the
// contrast ratio of WCAG 2 (relative luminance, (L1 + 0.05) / (L2 + 0.05), 1 to 21).
namespace canvastest
{
/** The relative luminance of the colour's red, green and blue (sRGB); its alpha is not looked at. */
inline double relativeLuminance (juce::Colour colour)
{
    const auto linear = [] (juce::uint8 value)
    {
        const auto v = value / 255.0;
        return v <= 0.04045 ? v / 12.92 : std::pow ((v + 0.055) / 1.055, 2.4);
    };
    return 0.2126 * linear (colour.getRed()) + 0.7152 * linear (colour.getGreen()) + 0.0722 * linear (colour.getBlue());
}

inline double contrastRatio (juce::Colour a, juce::Colour b)
{
    const auto la = relativeLuminance (a), lb = relativeLuminance (b);
    return (std::max (la, lb) + 0.05) / (std::min (la, lb) + 0.05);
}

/** The ring's lowest contrast over the sides where it shows:
    - outside: against the two pixels beyond it, what it stands on;
    - inside: against the control's own two pixels inside it, as they are without the keyboard (a
      filled button's fill, a chosen tile's ring, a switch's track);
    - unfocused: what a band of the ring 2 px thick changes by, against the same pixels without the
      keyboard (the second largest change across the ring).
    The ring is what the keyboard changed across the control's edge, from its outermost change in
    to the edge, and on in while the control's pixels changed; a gap it keeps from the edge is part
    of it. Against a colour, the ring counts by its pixel that stands out most. */
struct RingContrast
{
    double outside = 21.0, inside = 21.0, unfocused = 21.0;
    /** Of the four edges, those across which the ring showed; with none, every figure is 1. */
    int sides = 0;

    double lowest() const { return std::min ({ outside, inside, unfocused }); }
};

namespace ringcontrast
{
/** A change by less than this is none (a band of the page's colour on a surface almost as light). */
constexpr double visibleChange = 1.25;
/** How far in and out of the edge the ring is looked for. */
constexpr int within = 6, beyond = 8;

/** One edge: the pixels along a line across it at its middle, outwards, with their distance out of
    the control (0 its outermost own pixel). */
struct Line
{
    std::vector<juce::Colour> without, with;
    int first = 0; // the distance of the first pixel

    juce::Colour unfocusedAt (int d) const { return without[(size_t) (d - first)]; }
    juce::Colour focusedAt (int d) const { return with[(size_t) (d - first)]; }
    int last() const { return first + (int) with.size() - 1; }
};

inline Line lineAcross (const juce::Image& unfocused, const juce::Image& focused, juce::Point<int> edge, juce::Point<int> out,
                        int depth)
{
    Line line;
    line.first = -juce::jmin (within, depth);
    for (int d = line.first; d <= beyond; ++d)
    {
        const auto p = edge + out * d;
        if (! focused.getBounds().contains (p))
            break;
        line.without.push_back (unfocused.getPixelAt (p.x, p.y));
        line.with.push_back (focused.getPixelAt (p.x, p.y));
    }
    return line;
}

/** The ring's figures across one edge, or nothing where the keyboard changed nothing there. */
inline std::optional<RingContrast> acrossEdge (const Line& line)
{
    const auto changed = [&line] (int d) { return contrastRatio (line.focusedAt (d), line.unfocusedAt (d)) >= visibleChange; };
    auto to = line.last();
    while (to >= line.first && ! changed (to))
        --to;
    // In from its outermost change, through any gap it keeps from the control, to where the
    // control is as it was (what changes further in, a list's current row, is no part of it).
    auto from = to;
    while (from - 1 >= line.first && (from - 1 >= 1 || changed (from - 1)))
        --from;
    if (to < line.first || to + 2 > line.last() || from - 2 < line.first)
        return std::nullopt;

    const auto standsOut = [&] (juce::Colour against)
    {
        double best = 1.0;
        for (int d = from; d <= to; ++d)
            best = std::max (best, contrastRatio (line.focusedAt (d), against));
        return best;
    };

    std::vector<double> changes;
    for (int d = from; d <= to; ++d)
        changes.push_back (contrastRatio (line.focusedAt (d), line.unfocusedAt (d)));
    std::sort (changes.begin(), changes.end(), std::greater<>());

    RingContrast figures;
    figures.outside = std::min (standsOut (line.focusedAt (to + 1)), standsOut (line.focusedAt (to + 2)));
    figures.inside = std::min (standsOut (line.unfocusedAt (from - 1)), standsOut (line.unfocusedAt (from - 2)));
    figures.unfocused = changes.size() > 1 ? changes[1] : 1.0;
    figures.sides = 1;
    return figures;
}
} // namespace ringcontrast

/** The ring round the control (its bounds in the pictures' coordinates), measured across the
    middle of each of its four edges on pictures of the same place without and with the keyboard. */
inline RingContrast measureRing (const juce::Image& unfocused, const juce::Image& focused, juce::Rectangle<int> control)
{
    using namespace ringcontrast;
    const auto centre = control.getCentre();
    const auto depth = juce::jmin (control.getWidth(), control.getHeight()) / 2 - 1;
    const std::pair<juce::Point<int>, juce::Point<int>> edges[] {
        { { control.getX(), centre.y }, { -1, 0 } },
        { { control.getRight() - 1, centre.y }, { 1, 0 } },
        { { centre.x, control.getY() }, { 0, -1 } },
        { { centre.x, control.getBottom() - 1 }, { 0, 1 } },
    };

    RingContrast lowest;
    for (const auto& [edge, out] : edges)
        if (const auto side = acrossEdge (lineAcross (unfocused, focused, edge, out, depth)))
        {
            lowest.outside = std::min (lowest.outside, side->outside);
            lowest.inside = std::min (lowest.inside, side->inside);
            lowest.unfocused = std::min (lowest.unfocused, side->unfocused);
            ++lowest.sides;
        }
    return lowest.sides > 0 ? lowest : RingContrast { 1.0, 1.0, 1.0, 0 };
}
} // namespace canvastest
