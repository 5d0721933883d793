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

    const auto snap = [this] (const std::vector<GuideCandidate>& lines, bool vertical, std::initializer_list<float> probes)
    {
        const auto result = snapAxis (lines, vertical, probes);
        if (result.guide.has_value())
            guides.push_back (*result.guide);
        return result.offset;
    };

    if (zone == 0)
    {
        d.left += snap (candidates.vertical, true, { d.left, d.left + d.width / 2.0f, d.right() });
        d.top += snap (candidates.horizontal, false, { d.top, d.top + d.height / 2.0f, d.bottom() });

        // equal gaps to the nearest neighbours on the left and right that share some height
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

        if (leftNeighbour != nullptr && rightNeighbour != nullptr && leftGap < noGap && rightGap < noGap
            && std::abs (leftGap - rightGap) <= equalGapTolerance)
        {
            const auto gapStart = (float) leftNeighbour->getRight();
            const auto gapEnd = (float) rightNeighbour->getX();
            d.left = (gapStart + gapEnd - d.width) / 2.0f;
            const auto middle = d.top + d.height / 2.0f;
            spacingMarks.push_back (spacingMarkBetween (gapStart, d.left, middle));
            spacingMarks.push_back (spacingMarkBetween (d.right(), gapEnd, middle));
        }
    }
    else
    {
        const auto right0 = d.right(), bottom0 = d.bottom();
        if ((zone & leftEdge) != 0)
        {
            d.left += snap (candidates.vertical, true, { d.left });
            d.width = std::max (right0 - d.left, 0.0f);
        }
        if ((zone & rightEdge) != 0)
        {
            auto right = d.right();
            right += snap (candidates.vertical, true, { right });
            d.left = std::min (right, d.left);
            d.width = right - d.left;
        }
        if ((zone & topEdge) != 0)
        {
            d.top += snap (candidates.horizontal, false, { d.top });
            d.height = std::max (bottom0 - d.top, 0.0f);
        }
        if ((zone & bottomEdge) != 0)
        {
            auto bottom = d.bottom();
            bottom += snap (candidates.horizontal, false, { bottom });
            d.top = std::min (bottom, d.top);
            d.height = bottom - d.top;
        }

        // equal sizes: the dragged edge moves, the opposite one stays
        for (const auto* other : others)
        {
            const FloatBounds f (other->getBounds());
            if ((zone & (leftEdge | rightEdge)) != 0 && std::abs (d.width - f.width) <= snapTolerance)
            {
                if ((zone & rightEdge) == 0)
                    d.left += d.width - f.width;
                d.width = f.width;
            }
            if ((zone & (topEdge | bottomEdge)) != 0 && std::abs (d.height - f.height) <= snapTolerance)
            {
                if ((zone & bottomEdge) == 0)
                    d.top += d.height - f.height;
                d.height = f.height;
            }
        }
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
