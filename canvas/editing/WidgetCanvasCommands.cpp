/*
 * Changes the canvas's list of frames, their cell rectangles and their widgets' settings. Commands
 * that add, remove, move or restack frames check that there is something to act on, then push an
 * undo snapshot, then make the change, so the snapshot holds the earlier state. Those that alter
 * cell rectangles call layoutFrames before saveAndReport. The frames list is also the stacking
 * order, with its last entry in front.
 */
#include "canvas/WidgetCanvas.h"
#include "canvas/WidgetKinds.h"
#include "canvas/editing/CellMath.h"
#include "canvas/editing/ReadingOrder.h"

// The arrange commands of edit mode: adding, duplicating and deleting frames, tidying, spreading
// and aligning them, their stacking, and the settings of the one selected widget.

namespace
{
constexpr float tidySlotFill = 0.85f;              // of each slot a tidied frame takes,
constexpr float tidySlotMargin = 0.15f * 0.5f;     // centred in it
constexpr int glowModeFollowsApp = -1, glowModeOn = 1;
constexpr float maximumGlowAmount = 2.0f;

// The frame menu sends its item id minus its first stacking item as this code, so these values
// must keep the order of the menu's items.
enum StackingMove { moveToFront = 0, moveForward = 1, moveBackward = 2, moveToBack = 3 };
} // namespace

void WidgetCanvas::saveAndReport()
{
    saveWorkingLayout();
    if (onLayoutChanged)
        onLayoutChanged();
}

void WidgetCanvas::deleteFrame (WidgetFrame* frame)
{
    // a frame is never deleted while its widget is in a window
    popBack (frame);
    frames.removeObject (frame);
}

//==============================================================================
void WidgetCanvas::addWidgetOfKind (const juce::String& kind)
{
    const auto* info = findWidgetKind (kind);
    if (info == nullptr)
        return;

    pushUndoSnapshot();
    const auto width = (float) info->defaultW, height = (float) info->defaultH;
    // Centres the widget: 4 cells wide on 12 columns starts at 4. For one wider than the grid, the
    // jmax keeps the upper limit at 0 instead of below the lower one, so it starts at 0.
    const auto gx = juce::jlimit (0.0f, juce::jmax ((float) cols - width, 0.0f), ((float) cols - width) / 2.0f);
    const auto gy = juce::jlimit (0.0f, juce::jmax ((float) rows - height, 0.0f), ((float) rows - height) / 2.0f);
    auto* widget = addWidget (kind, gx, gy, width, height, {});
    if (widget == nullptr)
        return;

    if (getWidgetDefaults)
        if (const auto* defaults = getWidgetDefaults (kind))
            widget->loadAttributes (*defaults);

    selectOnly (frames.getLast());
}

void WidgetCanvas::duplicateSelection()
{
    if (selection.isEmpty())
        return;

    pushUndoSnapshot();
    const auto sources = selection;
    for (const auto* source : sources)
    {
        const auto& original = *source->getWidget();
        auto* copy = addWidget (source->kind, fitCell (source->gx + 1.0f, source->gw, cols), fitCell (source->gy + 1.0f, source->gh, rows),
                                source->gw, source->gh, original.getFontFamily());
        if (copy == nullptr)
            continue;

        juce::XmlElement attributes ("Widget");
        original.saveAttributes (attributes);
        copy->loadAttributes (attributes);
        // Limits the copied glow to modes -1 to 1 and amounts 0 to 2: an amount of 3 is copied as
        // 2.
        copy->setGlow (juce::jlimit (glowModeFollowsApp, glowModeOn, original.getGlowMode()),
                       juce::jlimit (0.0f, maximumGlowAmount, original.getGlowAmount()));
        copy->setMidiDevice (original.getMidiDeviceId(), original.getMidiDeviceName());
    }
    saveAndReport();
}

void WidgetCanvas::deleteSelection()
{
    if (selection.isEmpty())
        return;

    pushUndoSnapshot();
    const auto doomed = selection;
    // Emptied before the frames go, so the selection holds no pointer to a deleted frame; doomed
    // keeps the list to walk.
    selection.clear();
    for (auto* frame : doomed)
        deleteFrame (frame);
    selectionChanged();
    saveAndReport();
}

void WidgetCanvas::removeFrame (WidgetFrame* frame)
{
    // The pointer is looked up in the list before it is used; an unknown frame changes nothing and
    // leaves no undo step.
    if (! frames.contains (frame))
        return;

    pushUndoSnapshot();
    selection.removeAllInstancesOf (frame);
    deleteFrame (frame);
    selectionChanged();
    saveAndReport();
}

//==============================================================================
void WidgetCanvas::tidyUp()
{
    if (frames.isEmpty())
        return;

    pushUndoSnapshot();
    std::vector<CellCorner> corners;
    for (const auto* frame : frames)
        corners.push_back ({ frame->gx, frame->gy });

    const auto count = frames.size();
    // A roughly square grid: 5 frames give 3 columns, and the division below rounds up to 2 rows.
    const auto columns = juce::jmax (1, (int) std::ceil (std::sqrt ((double) count)));
    const auto slotRows = (count + columns - 1) / columns;
    const auto slotWidth = (float) cols / (float) columns;
    const auto slotHeight = (float) rows / (float) slotRows;

    const auto order = readingOrder (corners);
    for (int slot = 0; slot < count; ++slot)
    {
        auto* frame = frames[order[(size_t) slot]];
        // With 12 grid columns and 3 slots across, slot 4 is column 1 of row 1: gx is 4 + 4 *
        // 0.075 = 4.3 and the width 3.4, unless the frame's minimum is larger.
        frame->gx = (float) (slot % columns) * slotWidth + slotWidth * tidySlotMargin;
        frame->gy = (float) (slot / columns) * slotHeight + slotHeight * tidySlotMargin;
        frame->gw = juce::jmax (slotWidth * tidySlotFill, (float) frame->minW);
        frame->gh = juce::jmax (slotHeight * tidySlotFill, (float) frame->minH);
    }

    layoutFrames();
    saveAndReport();
}

// Works on every frame, not just the selection, and changes positions along the chosen axis alone.
void WidgetCanvas::distribute (int axis)
{
    if (frames.size() < 2 || (axis != 0 && axis != 1))
        return;

    pushUndoSnapshot();
    const auto alongX = axis == 0;
    juce::Array<WidgetFrame*> sorted;
    for (auto* frame : frames)
        sorted.add (frame);
    std::stable_sort (sorted.begin(), sorted.end(), [alongX] (const WidgetFrame* a, const WidgetFrame* b)
    {
        return sortablePosition (alongX ? a->gx : a->gy) < sortablePosition (alongX ? b->gx : b->gy);
    });

    const auto slot = (float) (alongX ? cols : rows) / (float) sorted.size();
    for (int i = 0; i < sorted.size(); ++i)
    {
        auto* frame = sorted.getUnchecked (i);
        // Centres are evenly spaced, not edges: 3 frames on 12 columns aim for centres 2, 6 and
        // 10, so a middle frame 2 wide starts at 5.
        const auto centre = ((float) i + 0.5f) * slot;
        if (alongX)
            frame->gx = fitCell (centre - frame->gw / 2.0f, frame->gw, cols);
        else
            frame->gy = fitCell (centre - frame->gh / 2.0f, frame->gh, rows);
    }

    layoutFrames();
    saveAndReport();
}

void WidgetCanvas::alignSelection (int mode)
{
    if (selection.isEmpty())
        return;

    pushUndoSnapshot();
    for (auto* frame : selection)
    {
        const auto free = (float) cols - frame->gw;
        // With 12 columns and a frame 3 wide, free is 9, so the modes aim for 0, 4.5 and 9; a mode
        // other than 0 or 1 aligns right.
        frame->gx = fitCell (mode == 0 ? 0.0f : mode == 1 ? free / 2.0f : free, frame->gw, cols);
    }

    layoutFrames();
    saveAndReport();
}

//==============================================================================
void WidgetCanvas::reorderFrame (WidgetFrame* frame, int code)
{
    const auto index = frames.indexOf (frame);
    if (index < 0)
        return;

    const auto last = frames.size() - 1;
    int target = index;
    switch (code)
    {
        case moveToFront:  target = last; break;
        case moveForward:  target = juce::jmin (index + 1, last); break;
        case moveBackward: target = juce::jmax (index - 1, 0); break;
        case moveToBack:   target = 0; break;
        default:       return;
    }
    // A frame already at the end it would move towards stops here, before an undo step is made.
    if (target == index)
        return;

    pushUndoSnapshot();
    frames.move (index, target);
    // the children stack as the list does
    for (auto* f : frames)
        f->toFront (false);

    saveAndReport();
    repaint();
}

void WidgetCanvas::reorderSelection (int code)
{
    if (selection.isEmpty())
        return;

    juce::Array<WidgetFrame*> moving;
    for (auto* frame : frames)
        if (selection.contains (frame))
            moving.add (frame);

    // forward moves take the front frames first, so that the selection keeps its own order
    if (code == moveToFront || code == moveForward)
        std::reverse (moving.begin(), moving.end());

    for (auto* frame : moving)
        reorderFrame (frame, code);
}

//==============================================================================
void WidgetCanvas::setWidgetFont (const juce::String& family)
{
    // A setting needs exactly one selected frame; with none or several nothing changes. The
    // setters below keep the same rule.
    if (selection.size() != 1)
        return;
    selection.getFirst()->getWidget()->setFontFamily (family);
    saveAndReport();
}

void WidgetCanvas::setWidgetGlow (int mode, float amount)
{
    if (selection.size() != 1)
        return;
    selection.getFirst()->getWidget()->setGlow (mode, amount);
    saveAndReport();
}

void WidgetCanvas::setWidgetNoteNames (int scheme)
{
    if (selection.size() != 1)
        return;
    selection.getFirst()->getWidget()->setNoteNames (scheme);
    saveAndReport();
}

void WidgetCanvas::setWidgetMidiDevice (const juce::String& identifier, const juce::String& name)
{
    if (selection.size() != 1)
        return;
    selection.getFirst()->getWidget()->setMidiDevice (identifier, name);
    saveAndReport();
}

void WidgetCanvas::saveSelectionAsDefaults()
{
    if (selection.size() != 1)
        return;

    const auto* frame = selection.getFirst();
    juce::XmlElement attributes (frame->kind);
    frame->getWidget()->saveAttributes (attributes);
    // Must follow saveAttributes, since it works on what that wrote. The element is a local, so a
    // receiver that keeps it needs its own copy.
    frame->getWidget()->removeInstanceAttributes (attributes);
    if (onSaveWidgetDefaults)
        onSaveWidgetDefaults (frame->kind, attributes);
}
