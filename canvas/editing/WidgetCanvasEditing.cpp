/*
 * Holds the edit mode flag and the list of selected frames, and connects each frame's callbacks to
 * the canvas. A press on a frame settles the selection, records where the selected frames stand
 * and begins a gesture; drags then go to snapFrame, and frameClicked ends the gesture of a plain
 * click. Outside edit mode, a press on the bare canvas arms a timer that turns edit mode on unless
 * the mouse is dragged or released first.
 */
#include "canvas/WidgetCanvas.h"

// Edit mode on the canvas: entering and leaving it (also by a long press), the selection, and how
// the canvas answers each frame's gestures.

namespace
{
constexpr int longPressMs = 550;
constexpr int minimumGridSize = 8, maximumGridSize = 48;
} // namespace

void WidgetCanvas::setEditMode (bool shouldEdit)
{
    editMode = shouldEdit;
    for (auto* frame : frames)
        frame->setEditMode (shouldEdit);

    if (! shouldEdit && ! selection.isEmpty())
    {
        selection.clear();
        selectionChanged();
    }

    // Reported even when the mode is unchanged, after the frames and the selection have been
    // brought into line.
    if (onEditModeChanged)
        onEditModeChanged (shouldEdit);
    repaint();
}

void WidgetCanvas::setGridSize (int pixels)
{
    // Sizes out of range are limited: 4 becomes 8 and 60 becomes 48.
    gridSize = juce::jlimit (minimumGridSize, maximumGridSize, pixels);
    repaint();
}

//==============================================================================
void WidgetCanvas::selectOnly (WidgetFrame* frame)
{
    selection.clear();
    if (frame != nullptr)
        selection.add (frame);
    selectionChanged();
}

void WidgetCanvas::toggleSelection (WidgetFrame* frame)
{
    if (frame == nullptr)
        return;

    if (selection.contains (frame))
        selection.removeFirstMatchingValue (frame);
    else
        selection.add (frame);
    selectionChanged();
}

void WidgetCanvas::clearSelection()
{
    // With nothing selected there is no selectionChanged, so repeated presses on the bare canvas
    // stay silent.
    if (selection.isEmpty())
        return;

    selection.clear();
    selectionChanged();
}

void WidgetCanvas::selectAll()
{
    selection.clearQuick();
    for (auto* frame : frames)
        selection.add (frame);
    selectionChanged();
}

void WidgetCanvas::handleFrameClick (WidgetFrame* frame, juce::ModifierKeys mods)
{
    if (frame == nullptr)
    {
        clearSelection();
        return;
    }

    if (mods.isShiftDown() || mods.isCommandDown())
        toggleSelection (frame);
    else if (! selection.contains (frame))
        selectOnly (frame);
    // a plain press on a selected frame keeps the group, for a group move

    captureGestureStart();
    beginGesture();
}

// Must run after the press has settled the selection, so that a group's frames all have a start
// position, in pixels and in cells.
void WidgetCanvas::captureGestureStart()
{
    for (auto* frame : selection)
    {
        frame->startBounds = frame->getBounds();
        frame->startCell = { frame->gx, frame->gy };
    }
}

//==============================================================================
void WidgetCanvas::wireFrame (WidgetFrame& frame)
{
    frame.onPress = [this] (WidgetFrame& f, juce::ModifierKeys mods) { handleFrameClick (&f, mods); };
    frame.onDrag = [this] (WidgetFrame& f) { snapFrame (f); };
    frame.onDragEnd = [this] (WidgetFrame& f) { frameBoundsChanged (f); };
    frame.onClick = [this] (WidgetFrame&) { frameClicked(); };
    frame.onOpenOptions = [this] (WidgetFrame& f)
    {
        if (onOpenWidgetOptions)
            onOpenWidgetOptions (f.getWidget(), f.kind, f.getWidget()->getFontFamily());
    };
    frame.onContextMenu = [this] (WidgetFrame& f, juce::Point<int> point) { showFrameMenu (f, point); };
    frame.onBringBack = [this] (WidgetFrame& f) { popBack (&f); };
    frame.onPopOut = [this] (WidgetFrame& f) { popOut (&f); };
    frame.onRemove = [this] (WidgetFrame& f) { removeFrame (&f); };
}

void WidgetCanvas::frameClicked()
{
    layoutFrames();
    guides.clear();
    spacingMarks.clear();
    endGesture();
    repaint();
}

//==============================================================================
void WidgetCanvas::mouseDown (const juce::MouseEvent& event)
{
    // A press that reaches the canvas from another component neither deselects nor arms the timer.
    if (event.eventComponent != this)
        return;

    if (editMode)
    {
        clearSelection();
        return;
    }

    longPressPending = true;
    longPressStartMs = juce::Time::getMillisecondCounter();
    startTimer (longPressMs);
}

void WidgetCanvas::mouseDrag (const juce::MouseEvent&)
{
    longPressPending = false;
    stopTimer();
}

void WidgetCanvas::mouseUp (const juce::MouseEvent&)
{
    longPressPending = false;
    stopTimer();
}

void WidgetCanvas::timerCallback()
{
    // JUCE's timer thread counts a new timer from its own last wake, so it may fire early.
    const auto heldMs = (int) (juce::Time::getMillisecondCounter() - longPressStartMs);
    // Waits out the rest: a callback after 500 ms restarts the timer for 50 ms.
    if (longPressPending && heldMs < longPressMs)
    {
        startTimer (longPressMs - heldMs);
        return;
    }

    // A JUCE timer repeats until it is stopped.
    stopTimer();
    // Edit mode may have been turned on by other means during the hold.
    if (longPressPending && ! editMode)
    {
        longPressPending = false;
        setEditMode (true);
    }
}
