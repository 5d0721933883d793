/*
 * Finds how far a dragged frame must move on one axis to meet a guide, and paints the guides and
 * gap marks of a drag. Nothing is kept between calls: the caller holds the lists that
 * paintDragFeedback draws, marks over guides.
 */
#include "canvas/editing/DragGuides.h"
#include "canvas/kit/look/Theme.h"

namespace
{
constexpr float markWidth = 6.0f, markHeight = 4.0f, markCorner = 3.0f;
constexpr juce::uint8 markAlpha = 230;
constexpr float guideThickness = 1.0f;
} // namespace

AxisSnap snapAxis (const std::vector<GuideCandidate>& candidates, bool vertical, std::initializer_list<float> probes)
{
    auto best = snapTolerance + 1.0f;
    const GuideCandidate* matched = nullptr;
    float offset = 0.0f;

    for (const auto& candidate : candidates)
    {
        for (const auto probe : probes)
        {
            const auto distance = std::abs (candidate.pos - probe);
            // Strictly less keeps the first of equal matches. For a probe at 100, candidates at
            // 104 and 97 lie 4 and 3 away, so the offset is -3.
            if (distance <= snapTolerance && distance < best)
            {
                best = distance;
                matched = &candidate;
                offset = candidate.pos - probe;
            }
        }
    }

    if (matched == nullptr)
        return {};
    return { offset, GuideLine { vertical, matched->pos, matched->spanStart, matched->spanEnd } };
}

SpacingMark spacingMarkBetween (float gapStart, float gapEnd, float y)
{
    // A gap from 100 to 140 has its middle at 120, so the 6 px mark starts at 117.
    return { { (gapEnd - gapStart) / 2.0f + gapStart - markWidth / 2.0f, y - markHeight / 2.0f, markWidth, markHeight } };
}

void paintDragFeedback (juce::Graphics& g, const std::vector<GuideLine>& guides, const std::vector<SpacingMark>& marks)
{
    g.setColour (theme().accent);
    for (const auto& guide : guides)
    {
        if (guide.vertical)
            g.drawLine (guide.pos, guide.start, guide.pos, guide.end, guideThickness);
        else
            g.drawLine (guide.start, guide.pos, guide.end, guide.pos, guideThickness);
    }

    g.setColour (theme().accent.withAlpha (markAlpha));
    for (const auto& mark : marks)
        g.fillRoundedRectangle (mark.area, markCorner);
}
