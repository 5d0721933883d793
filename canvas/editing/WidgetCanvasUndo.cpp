#include "canvas/WidgetCanvas.h"
#include "canvas/layout/LayoutText.h"

// The canvas's undo history: whole layout texts, so that undoing is reading a layout again. The
// hosted instrument's state stays out of every entry: undo never reloads the instrument.

namespace
{
constexpr int maximumUndoSteps = 50;

void trimToLimit (juce::StringArray& stack)
{
    if (stack.size() > maximumUndoSteps)
        stack.remove (0);
}
} // namespace

juce::String WidgetCanvas::currentLayoutText() const
{
    return layoutText (*toXml (false));
}

void WidgetCanvas::pushUndoSnapshot()
{
    undoStack.add (currentLayoutText());
    trimToLimit (undoStack);
    redoStack.clear();
    gestureActive = false;
}

void WidgetCanvas::beginGesture()
{
    gestureBaseline = currentLayoutText();
    gestureActive = true;
}

void WidgetCanvas::endGesture()
{
    if (! gestureActive)
        return;

    gestureActive = false;
    if (currentLayoutText() == gestureBaseline)
        return;

    undoStack.add (gestureBaseline);
    trimToLimit (undoStack);
    redoStack.clear();
}

void WidgetCanvas::undo()
{
    stepThroughHistory (undoStack, redoStack);
}

void WidgetCanvas::redo()
{
    stepThroughHistory (redoStack, undoStack);
}

void WidgetCanvas::stepThroughHistory (juce::StringArray& from, juce::StringArray& to)
{
    // only moving texts between the lists, so neither ever exceeds the limit that a push keeps
    if (from.isEmpty())
        return;

    to.add (currentLayoutText());
    const auto text = from[from.size() - 1];
    from.remove (from.size() - 1);
    restoreLayoutText (text);
}

void WidgetCanvas::restoreLayoutText (const juce::String& text)
{
    // an entry that does not parse is dropped and the canvas stays as it is
    if (const auto root = parseLayoutText (text))
        loadFromXml (*root, false);
    saveAndReport();
}
