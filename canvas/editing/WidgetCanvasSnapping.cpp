#include "canvas/WidgetCanvas.h"
#include "canvas/editing/CellMath.h"

// A frame drag on the canvas: live snapping to guides, equal gaps and equal sizes while grid snap
// is off, and the frame's new cells on release, on the snap grid while it is on.

namespace
{
constexpr float noGap = 1.0e8f;            // a gap at least this wide counts as no neighbour
constexpr float equalGapTolerance = 12.0f;

enum Edge { leftEdge = 1, rightEdge = 2, topEdge = 4, bottomEdge = 8 };

struct FloatBounds
{
    float left, top, width, height;

    explicit FloatBounds (juce::Rectangle<int> r)
        : left ((float) r.getX()), top ((float) r.getY()), width ((float) r.getWidth()), height ((float) r.getHeight()) {}

    float right() const { return left + width; }
    float bottom() const { return top + height; }
};

/** The canvas's thirds, centre and edges across one side of length size, spanning the other. */
std::vector<GuideCandidate> canvasLines (float size, float span)
{
    return { { 0.0f, 0.0f, span }, { size / 3.0f, 0.0f, span }, { size / 2.0f, 0.0f, span },
             { size * 2.0f / 3.0f, 0.0f, span }, { size, 0.0f, span } };
}

/** The lines a frame drag snaps to: the canvas's, then each other frame's edges and centre. */
struct Candidates
{
    Candidates (juce::Rectangle<int> canvas, const FloatBounds& dragged, const juce::Array<WidgetFrame*>& others)
        : vertical (canvasLines ((float) canvas.getWidth(), (float) canvas.getHeight())),
          horizontal (canvasLines ((float) canvas.getHeight(), (float) canvas.getWidth()))
    {
        for (const auto* other : others)
        {
            const FloatBounds f (other->getBounds());
            const auto top = std::min (dragged.top, f.top), bottom = std::max (dragged.bottom(), f.bottom());
            for (const auto x : { f.left, f.left + f.width / 2.0f, f.right() })
                vertical.push_back ({ x, top, bottom });

            const auto left = std::min (dragged.left, f.left), right = std::max (dragged.right(), f.right());
            for (const auto y : { f.top, f.top + f.height / 2.0f, f.bottom() })
                horizontal.push_back ({ y, left, right });
        }
    }

    std::vector<GuideCandidate> vertical, horizontal;
};

/** Snaps the probes to the lines, adding the guide drawn when one was in reach; the offset. */
float snapProbes (std::vector<GuideLine>& guides, const std::vector<GuideCandidate>& lines, bool vertical,
                  std::initializer_list<float> probes)
{
    const auto result = snapAxis (lines, vertical, probes);
    if (result.guide.has_value())
        guides.push_back (*result.guide);
    return result.offset;
}

/** One axis of a resize: the dragged low or high edge snaps to the lines, then the size matches
    each other frame's within reach in turn; the edge not dragged stays. */
void resizeAxis (float& start, float& size, bool lowDragged, bool highDragged, const std::vector<GuideCandidate>& lines,
                 bool vertical, const juce::Array<WidgetFrame*>& others, float FloatBounds::*side, std::vector<GuideLine>& guides)
{
    if (! lowDragged && ! highDragged)
        return;

    const auto end0 = start + size;
    if (lowDragged)
    {
        start += snapProbes (guides, lines, vertical, { start });
        size = std::max (end0 - start, 0.0f);
    }
    if (highDragged)
    {
        auto end = start + size;
        end += snapProbes (guides, lines, vertical, { end });
        start = std::min (end, start);
        size = end - start;
    }

    for (const auto* other : others)
    {
        const auto otherSize = FloatBounds (other->getBounds()).*side;
        if (std::abs (size - otherSize) <= snapTolerance)
        {
            if (! highDragged)
                start += size - otherSize;
            size = otherSize;
        }
    }
}

/** Centres a moved frame between its nearest neighbours on the left and right that share some of
    its height, when its gaps to them differ by at most 12 px, and marks both gaps. */
void centreBetweenNeighbours (FloatBounds& d, const juce::Array<WidgetFrame*>& others, std::vector<SpacingMark>& marks)
{
    const WidgetFrame* leftNeighbour = nullptr;
    const WidgetFrame* rightNeighbour = nullptr;
    auto leftGap = noGap, rightGap = noGap;
    for (const auto* other : others)
    {
        const FloatBounds f (other->getBounds());
        if (! (f.bottom() > d.top && d.bottom() > f.top))
            continue;

        if (f.right() <= d.left + snapTolerance)
        {
            if (const auto gap = d.left - f.right(); leftNeighbour == nullptr || gap < leftGap)
            {
                leftNeighbour = other;
                leftGap = gap;
            }
        }
        else if (f.left >= d.right() - snapTolerance)
        {
            if (const auto gap = f.left - d.right(); rightNeighbour == nullptr || gap < rightGap)
            {
                rightNeighbour = other;
                rightGap = gap;
            }
        }
    }

    if (leftNeighbour == nullptr || rightNeighbour == nullptr || leftGap >= noGap || rightGap >= noGap
        || std::abs (leftGap - rightGap) > equalGapTolerance)
        return;

    const auto gapStart = (float) leftNeighbour->getRight();
    const auto gapEnd = (float) rightNeighbour->getX();
    d.left = (gapStart + gapEnd - d.width) / 2.0f;
    const auto middle = d.top + d.height / 2.0f;
    marks.push_back (spacingMarkBetween (gapStart, d.left, middle));
    marks.push_back (spacingMarkBetween (d.right(), gapEnd, middle));
}
} // namespace

void WidgetCanvas::snapFrame (WidgetFrame& dragged)
{
    // followers take the dragged frame's columns while it moves, whatever the mode
    if (const auto& uid = dragged.getWidget()->uid; uid.isNotEmpty())
        for (auto* frame : frames)
            if (frame != &dragged && frame->getWidget()->getAnchorUid() == uid)
                frame->setBounds (dragged.getX(), frame->getY(), dragged.getWidth(), frame->getHeight());

    guides.clear();
    spacingMarks.clear();

    if (! editMode || dragged.ctrlHeld || snapEnabled)
    {
        repaint();
        return;
    }

    // Only a selected frame drags its group along: one just Shift-deselected moves alone.
    const auto zone = dragged.getResizeZone();
    const auto groupMove = zone == 0 && selection.size() >= 2 && selection.contains (&dragged);

    juce::Array<WidgetFrame*> others;
    for (auto* frame : frames)
        if (frame != &dragged && ! (groupMove && selection.contains (frame)))
            others.add (frame);

    FloatBounds d (dragged.getBounds());
    const Candidates candidates (getLocalBounds(), d, others);

    if (zone == 0)
    {
        d.left += snapProbes (guides, candidates.vertical, true, { d.left, d.left + d.width / 2.0f, d.right() });
        d.top += snapProbes (guides, candidates.horizontal, false, { d.top, d.top + d.height / 2.0f, d.bottom() });
        centreBetweenNeighbours (d, others, spacingMarks);
    }
    else
    {
        resizeAxis (d.left, d.width, (zone & leftEdge) != 0, (zone & rightEdge) != 0, candidates.vertical, true, others,
                    &FloatBounds::width, guides);
        resizeAxis (d.top, d.height, (zone & topEdge) != 0, (zone & bottomEdge) != 0, candidates.horizontal, false, others,
                    &FloatBounds::height, guides);
    }

    dragged.setBounds (juce::roundToInt (d.left), juce::roundToInt (d.top), juce::roundToInt (d.width), juce::roundToInt (d.height));

    if (groupMove)
    {
        const auto moved = dragged.getPosition() - dragged.startBounds.getPosition();
        for (auto* frame : selection)
            if (frame != &dragged)
                frame->setBounds (frame->startBounds + moved);
    }
    repaint();
}

void WidgetCanvas::frameBoundsChanged (WidgetFrame& dragged)
{
    const auto cellWidth = (float) getWidth() / (float) cols;
    const auto cellHeight = (float) getHeight() / (float) rows;
    if (cellWidth > 0.0f && cellHeight > 0.0f)
    {
        // without the gutter's inset, so that a frame released where it lay keeps its cells
        const auto half = gutter / 2;
        const auto bounds = dragged.getBounds().expanded (half);
        auto x = (float) bounds.getX(), y = (float) bounds.getY();
        auto w = (float) bounds.getWidth(), h = (float) bounds.getHeight();
        if (snapEnabled && ! dragged.ctrlHeld)
        {
            const auto step = (float) juce::jmax (gridSize, 8);
            x = snapToStep (x, step);
            y = snapToStep (y, step);
            w = snapToStep (w, step);
            h = snapToStep (h, step);
        }

        dragged.gw = fitCellSize (w / cellWidth, cellWidth, cols);
        dragged.gh = fitCellSize (h / cellHeight, cellHeight, rows);
        dragged.gx = fitCell (x / cellWidth, dragged.gw, cols);
        dragged.gy = fitCell (y / cellHeight, dragged.gh, rows);

        if (selection.size() > 1 && selection.contains (&dragged) && dragged.getResizeZone() == 0)
        {
            const auto moved = juce::Point<float> (dragged.gx, dragged.gy) - dragged.startCell;
            for (auto* frame : selection)
            {
                if (frame == &dragged)
                    continue;
                frame->gx = fitCell (frame->startCell.x + moved.x, frame->gw, cols);
                frame->gy = fitCell (frame->startCell.y + moved.y, frame->gh, rows);
            }
        }
    }

    layoutFrames();
    saveWorkingLayout();
    guides.clear();
    spacingMarks.clear();
    endGesture();
    repaint();
    if (onLayoutChanged)
        onLayoutChanged();
}
