#include "canvas/WidgetCanvas.h"

// A frame's context menu, in and out of edit mode: pop out or back, the stacking moves, and the
// frames behind the clicked point, so that a covered frame can still be selected.

namespace
{
enum FrameMenuItem { popOutOrBack = 1, bringToFront, bringForward, sendBackward, sendToBack };
constexpr int firstFrameBehind = 100;
} // namespace

juce::Array<WidgetFrame*> WidgetCanvas::framesBehind (const WidgetFrame& frame, juce::Point<int> point) const
{
    juce::Array<WidgetFrame*> behind;
    for (int i = frames.size(); --i >= 0;)
        if (auto* other = frames.getUnchecked (i); other != &frame && other->getBounds().contains (point))
            behind.add (other);
    return behind;
}

juce::PopupMenu WidgetCanvas::createFrameMenu (WidgetFrame& frame, juce::Point<int> point) const
{
    juce::PopupMenu menu;
    menu.addItem (popOutOrBack, frame.poppedOut ? "Bring back to canvas" : "Pop out to window");
    if (frames.size() <= 1)
        return menu;

    const auto isFront = frames.getLast() == &frame, isBack = frames.getFirst() == &frame;
    menu.addSeparator();
    menu.addItem (bringToFront, "Bring to Front", ! isFront);
    menu.addItem (bringForward, "Bring Forward", ! isFront);
    menu.addItem (sendBackward, "Send Backward", ! isBack);
    menu.addItem (sendToBack, "Send to Back", ! isBack);

    juce::PopupMenu behindMenu;
    auto itemId = firstFrameBehind;
    for (const auto* other : framesBehind (frame, point))
        behindMenu.addItem (itemId++, other->name);

    if (behindMenu.getNumItems() > 0)
        menu.addSubMenu ("Select behind", behindMenu);
    return menu;
}

void WidgetCanvas::showFrameMenu (WidgetFrame& frame, juce::Point<int> point)
{
    createFrameMenu (frame, point).showMenuAsync (juce::PopupMenu::Options(),
        [canvas = juce::Component::SafePointer<WidgetCanvas> (this), target = &frame, point] (int itemId)
        {
            if (canvas != nullptr)
                canvas->frameMenuItemChosen (target, point, itemId);
        });
}

void WidgetCanvas::frameMenuItemChosen (WidgetFrame* frame, juce::Point<int> point, int itemId)
{
    // the frame may have gone while the menu was open: only its address is known
    if (itemId == 0 || ! frames.contains (frame))
        return;

    if (itemId == popOutOrBack)
    {
        if (frame->poppedOut)
            popBack (frame);
        else
            popOut (frame);
    }
    else if (itemId >= bringToFront && itemId <= sendToBack)
    {
        // to front, forward, backward, to back: stacking codes 0 to 3
        reorderFrame (frame, itemId - bringToFront);
    }
    else if (itemId >= firstFrameBehind)
    {
        if (auto* chosen = framesBehind (*frame, point)[itemId - firstFrameBehind])
            handleFrameClick (chosen, {});
    }
}
