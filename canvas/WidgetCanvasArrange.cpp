#include "canvas/WidgetCanvas.h"

// The canvas's arrange commands: clearing, the gutter, the built-in arrangement and pop-out
// windows.

namespace
{
constexpr int maximumGutter = 24;

struct DefaultWidget
{
    const char* kind;
    float gx, gy, gw, gh;
};

// On a grid of 12 x 8 cells (WidgetCanvas::builtInCols and builtInRows), back to front, so that
// the keyboard is on top.
constexpr DefaultWidget defaultArrangement[] {
    { "keyBadge",       0.0f, 0.0f, 2.0f,  1.0f },
    { "chordName",      3.0f, 0.0f, 6.0f,  2.0f },
    { "circleOfFifths", 0.0f, 2.0f, 4.0f,  4.0f },
    { "chromaticStrip", 4.0f, 3.0f, 8.0f,  1.0f },
    { "notePills",      4.0f, 4.0f, 8.0f,  1.0f },
    { "keyboard",       0.0f, 6.5f, 12.0f, 1.5f },
};
} // namespace

void WidgetCanvas::clear()
{
    // a frame is never deleted while its widget is in a window
    bringAllBack();
    selection.clear();
    selectionChanged();
    frames.clear();
}

void WidgetCanvas::setGutter (int pixels)
{
    gutter = juce::jlimit (0, maximumGutter, pixels);
    layoutFrames();
    repaint();
    saveWorkingLayout();
}

void WidgetCanvas::resetToDefaultLayout()
{
    clear();
    // The grid the arrangement fills, whatever grid the layout before had.
    cols = builtInCols;
    rows = builtInRows;
    for (const auto& widget : defaultArrangement)
        addWidget (widget.kind, widget.gx, widget.gy, widget.gw, widget.gh, {});
    layoutFrames();
}

//==============================================================================
void WidgetCanvas::popOut (WidgetFrame* frame)
{
    if (frame == nullptr || frame->poppedOut)
        return;

    if (selection.removeAllInstancesOf (frame) > 0)
        selectionChanged();

    frame->poppedOut = true;
    frame->popBackButton.setVisible (true);

    auto* window = popOuts.add (std::make_unique<WidgetPopOut> (frame->name, *frame->getWidget(),
                                                                 frame->getWidth(), frame->getHeight()));
    window->onClose = [canvas = juce::Component::SafePointer<WidgetCanvas> (this),
                       popped = juce::Component::SafePointer<WidgetFrame> (frame)]
    {
        if (canvas != nullptr && popped != nullptr)
            canvas->popBack (popped.getComponent());
    };

    frame->popOutWindow = window;
    frame->resized();
    frame->repaint();
}

void WidgetCanvas::popBack (WidgetFrame* frame)
{
    if (frame == nullptr || ! frame->poppedOut)
        return;

    frame->poppedOut = false;
    frame->popBackButton.setVisible (false);
    // behind the frame's buttons, as when it was made
    frame->addAndMakeVisible (frame->getWidget(), 0);

    popOuts.removeObject (frame->popOutWindow);
    frame->popOutWindow = nullptr;
    frame->setEditMode (editMode);
    frame->repaint();
}

void WidgetCanvas::bringAllBack()
{
    juce::Array<WidgetFrame*> poppedOut;
    for (auto* frame : frames)
        if (frame->poppedOut)
            poppedOut.add (frame);

    for (auto* frame : poppedOut)
        popBack (frame);
}
