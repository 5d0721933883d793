#pragma once
#include <juce_graphics/juce_graphics.h>

#include <optional>

// What a frame drag snaps to and shows while grid snap is off: lines that an edge or a centre of
// the dragged frame meets, and marks in two equal gaps. Plain values; message thread.

/** How close, in px, an edge, centre, gap or size must come to snap. */
inline constexpr float snapTolerance = 6.0f;

/** A line drawn while dragging: x = pos from y = start to end when vertical, else y = pos from
    x = start to end; canvas pixels. */
struct GuideLine
{
    bool vertical = true;
    float pos = 0.0f, start = 0.0f, end = 0.0f;

    bool operator== (const GuideLine&) const = default;
};

/** A small chip in the middle of a gap that equals the gap on the other side; canvas pixels. */
struct SpacingMark
{
    juce::Rectangle<float> area;

    bool operator== (const SpacingMark&) const = default;
};

/** A line the dragged frame can snap to, with the span of the guide it draws. */
struct GuideCandidate
{
    float pos = 0.0f, spanStart = 0.0f, spanEnd = 0.0f;
};

/** The result of snapping one axis: the offset to add (0 when nothing is in reach) and the guide
    to draw when something was. */
struct AxisSnap
{
    float offset = 0.0f;
    std::optional<GuideLine> guide;
};

/** Snaps the probes (edges or a centre of the dragged frame) to the closest candidate within the
    tolerance; among equally close matches the first candidate, then the first probe, wins. */
AxisSnap snapAxis (const std::vector<GuideCandidate>& candidates, bool vertical, std::initializer_list<float> probes);

/** The mark centred in the horizontal gap from gapStart to gapEnd, centred on the height y. */
SpacingMark spacingMarkBetween (float gapStart, float gapEnd, float y);

/** Guides as 1 px accent lines, marks as rounded chips of nearly opaque accent. */
void paintDragFeedback (juce::Graphics& g, const std::vector<GuideLine>& guides, const std::vector<SpacingMark>& marks);
