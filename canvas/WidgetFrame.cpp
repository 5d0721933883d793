/*
 * Holds one widget and turns mouse input on it into gestures the owner answers through callbacks.
 * Because the frame listens to the widget and its children, the handlers filter events with
 * isOnFrame and convert positions to frame coordinates where they need them. A press in edit mode
 * records the starting bounds and zone, which the drag steps and the release then rely on. While
 * the widget is popped out, the frame paints a placeholder with a button to bring it back. paint
 * and paintOverChildren bracket the widget's drawing, so its glow choice covers its children too.
 */
#include "canvas/WidgetFrame.h"
#include "canvas/WidgetKinds.h"
#include "canvas/kit/look/Fonts.h"
#include "canvas/kit/look/Theme.h"

namespace
{
constexpr int edgeZone = 8;                 // px from each side that resize instead of move
constexpr int minimumWidth = 20, minimumHeight = 16;
constexpr int gearMinWidth = 66, gearMinHeight = 44;

enum Zone { left = 1, right = 2, top = 4, bottom = 8 };

/** Edit-mode cursors, first match wins: corners before edges. */
struct ZoneCursor { int bits; juce::MouseCursor::StandardCursorType cursor; };
// A zone can hold more bits than an entry: left and top give 5, which the single left entry would
// also match, so corners must stay first.
constexpr ZoneCursor zoneCursors[] {
    { left | top,     juce::MouseCursor::TopLeftCornerResizeCursor },
    { right | top,    juce::MouseCursor::TopRightCornerResizeCursor },
    { left | bottom,  juce::MouseCursor::BottomLeftCornerResizeCursor },
    { right | bottom, juce::MouseCursor::BottomRightCornerResizeCursor },
    { left,           juce::MouseCursor::LeftRightResizeCursor },
    { right,          juce::MouseCursor::LeftRightResizeCursor },
    { top,            juce::MouseCursor::UpDownResizeCursor },
    { bottom,         juce::MouseCursor::UpDownResizeCursor },
};

// An unknown kind is shown by its id.
juce::String frameName (const juce::String& kind)
{
    const auto* info = findWidgetKind (kind);
    return info != nullptr ? juce::String (info->displayName) : kind;
}

/** A minimum of the kind's row, 1 cell for an unknown kind. */
int kindMinimum (const juce::String& kind, int WidgetKindInfo::*field)
{
    const auto* info = findWidgetKind (kind);
    return info != nullptr ? info->*field : 1;
}
} // namespace

// The name and minimums are looked up from the kindId parameter, so they do not depend on the
// order in which members are initialised.
WidgetFrame::WidgetFrame (const juce::String& kindId, std::unique_ptr<VizWidget> widgetToOwn)
    : kind (kindId),
      name (frameName (kindId)),
      minW (kindMinimum (kindId, &WidgetKindInfo::minW)),
      minH (kindMinimum (kindId, &WidgetKindInfo::minH)),
      widget (std::move (widgetToOwn))
{
    if (widget != nullptr)
    {
        addAndMakeVisible (*widget);
        // presses on the widget and its children reach the frame too: menus and edit gestures
        widget->addMouseListener (this, true);
    }
    // Both buttons are added after the widget, which puts them in front of it, and stay hidden
    // until a state calls for them.
    addChildComponent (popBackButton);
    addChildComponent (gearButton);

    // The callback is tested at the click, not here, so the owner can set it after construction.
    popBackButton.onClick = [this] { if (onBringBack) onBringBack (*this); };
    gearButton.onClick = [this] { if (onOpenOptions) onOpenOptions (*this); };
}

WidgetFrame::~WidgetFrame()
{
    // the widget goes first, wherever it is shown, while the callbacks are still there
    widget.reset();
}

//==============================================================================
void WidgetFrame::setEditMode (bool shouldEdit)
{
    editMode = shouldEdit;
    // A popped-out widget keeps its mouse input and bounds in its own window.
    // WidgetCanvas::popBack calls this again after clearing poppedOut, which is when the mode
    // reaches that widget.
    if (! poppedOut)
    {
        if (widget != nullptr)
            widget->setInterceptsMouseClicks (! editMode, ! editMode);
        resized();
    }
    updateGearVisibility();
    repaint();
}

void WidgetFrame::updateGearVisibility()
{
    gearButton.setVisible (editMode && selected && ! poppedOut
                           && getWidth() >= gearMinWidth && getHeight() >= gearMinHeight);
}

int WidgetFrame::zoneAt (juce::Point<int> point) const
{
    // In a 100 x 60 frame the point (95, 3) gives right (95 >= 92) and top (3 <= 8), so 6. The
    // middle gives 0, which means move.
    return (point.x <= edgeZone ? left : 0) | (point.x >= getWidth() - edgeZone ? right : 0)
         | (point.y <= edgeZone ? top : 0) | (point.y >= getHeight() - edgeZone ? bottom : 0);
}

bool WidgetFrame::isOnFrame (const juce::MouseEvent& event) const
{
    // The widget's events still arrive while it is in another window; it is no child of the frame
    // then, so they are dropped here.
    return event.eventComponent == this || isParentOf (event.eventComponent);
}

juce::MouseCursor WidgetFrame::cursorForZone (int zone) const
{
    for (const auto& entry : zoneCursors)
        if ((zone & entry.bits) == entry.bits)
            return entry.cursor;
    return juce::MouseCursor::DraggingHandCursor;
}

//==============================================================================
void WidgetFrame::mouseMove (const juce::MouseEvent& event)
{
    if (! isOnFrame (event))
        return;

    setMouseCursor (editMode ? cursorForZone (zoneAt (event.getEventRelativeTo (this).getPosition()))
                             : juce::MouseCursor::NormalCursor);
}

void WidgetFrame::mouseEnter (const juce::MouseEvent& event)
{
    // Moving between the frame and its children can enter again; the hovered test saves a repaint.
    if (! isOnFrame (event) || ! editMode || hovered)
        return;

    hovered = true;
    repaint();
}

void WidgetFrame::mouseExit (const juce::MouseEvent& event)
{
    if (! isOnFrame (event))
        return;

    setMouseCursor (juce::MouseCursor::NormalCursor);
    if (hovered)
    {
        hovered = false;
        repaint();
    }
}

void WidgetFrame::mouseDown (const juce::MouseEvent& event)
{
    if (! isOnFrame (event))
        return;

    const auto e = event.getEventRelativeTo (this);
    // Tested before edit mode and poppedOut, so the menu also opens outside edit mode and on a
    // placeholder. The point handed over is in the parent's coordinates.
    if (e.mods.isPopupMenu())
    {
        if (onContextMenu)
            onContextMenu (*this, e.getPosition() + getPosition());
        return;
    }

    if (! editMode || poppedOut)
        return;

    // The owner answers first, so the bounds recorded below are those it leaves.
    if (onPress)
        onPress (*this, e.mods);

    pressTaken = true;
    pressBounds = getBounds();
    resizeZone = zoneAt (e.getPosition());
    if (resizeZone == 0)
        dragger.startDraggingComponent (this, e);
}

void WidgetFrame::mouseDrag (const juce::MouseEvent& event)
{
    if (! pressTaken || ! editMode || ! isOnFrame (event))
        return;

    const auto e = event.getEventRelativeTo (this);
    // Stored before onDrag, so the handler sees the key as it is in this step.
    ctrlHeld = e.mods.isCtrlDown();

    if (resizeZone != 0)
    {
        // The offset counts from the press and is applied to pressBounds, not to the current
        // bounds, so steps do not add up and an owner's snapping in one step does not carry into
        // the next.
        const auto offset = e.getOffsetFromDragStart();
        auto x0 = pressBounds.getX(), y0 = pressBounds.getY();
        auto x1 = pressBounds.getRight(), y1 = pressBounds.getBottom();
        // The opposite edge stays put: with edges at 100 and 200, dragging the left one by 150
        // gives 250, limited to 180.
        if ((resizeZone & left) != 0)
            x0 = juce::jmin (x1 - minimumWidth, x0 + offset.x);
        if ((resizeZone & right) != 0)
            x1 = juce::jmax (x0 + minimumWidth, x1 + offset.x);
        if ((resizeZone & top) != 0)
            y0 = juce::jmin (y1 - minimumHeight, y0 + offset.y);
        if ((resizeZone & bottom) != 0)
            y1 = juce::jmax (y0 + minimumHeight, y1 + offset.y);
        setBounds (x0, y0, x1 - x0, y1 - y0);
    }
    else
    {
        dragger.dragComponent (this, e, nullptr);
    }

    // Called once the new bounds are set, so the owner can adjust them.
    if (onDrag)
        onDrag (*this);
}

void WidgetFrame::mouseUp (const juce::MouseEvent& event)
{
    if (! pressTaken || ! isOnFrame (event))
        return;

    // Cleared before the mode is tested, so a press that outlives edit mode does not linger.
    pressTaken = false;
    if (! editMode)
        return;

    if (event.mouseWasDraggedSinceMouseDown())
    {
        if (onDragEnd)
            onDragEnd (*this);
    }
    else if (onClick)
    {
        onClick (*this);
    }
}

void WidgetFrame::mouseDoubleClick (const juce::MouseEvent& event)
{
    if (! isOnFrame (event))
        return;

    if (poppedOut)
    {
        if (onBringBack)
            onBringBack (*this);
    }
    else if (editMode && onOpenOptions)
    {
        onOpenOptions (*this);
    }
}

//==============================================================================
void WidgetFrame::paint (juce::Graphics& g)
{
    // everything the widget draws until paintOverChildren glows by the widget's own choice
    if (widget != nullptr)
    {
        const auto glow = widget->getEffectiveGlow();
        beginGlowOverride (glow.enabled, glow.amount);
    }

    if (! poppedOut)
        return;

    const auto width = getWidth(), height = getHeight();
    g.setColour (theme().frameBorder);
    g.drawRoundedRectangle (2.0f, 2.0f, (float) juce::jmax (width - 4, 0), (float) juce::jmax (height - 4, 0), 6.0f, 1.2f);

    g.setColour (theme().iconMuted);
    g.setFont (getInterfaceFont (12.0f, 400));
    // The text sits at the bottom of the upper half, just above the button that resized places
    // below the middle.
    g.drawText (juce::String::fromUTF8 ("\xe2\x86\x97  ") + name + juce::String::fromUTF8 (" \xc2\xb7 popped out"),
                0, 0, width, height - height / 2, juce::Justification::centredBottom, true);
}

void WidgetFrame::paintOverChildren (juce::Graphics& g)
{
    // Must come before the early return, since paint starts the override outside edit mode too.
    endGlowOverride();
    if (! editMode)
        return;

    const auto w = (float) juce::jmax (getWidth() - 2, 0);
    const auto h = (float) juce::jmax (getHeight() - 2, 0);
    if (selected)
    {
        g.setColour (theme().accent.withAlpha ((juce::uint8) 46));
        // A wide faint halo lies under the sharp line drawn next; its 3 px stroke is centred half
        // a pixel outside the frame.
        g.drawRoundedRectangle (-0.5f, -0.5f, w + 3, h + 3, 5.0f, 3.0f);
        g.setColour (theme().accent.withAlpha ((juce::uint8) 255));
        g.drawRoundedRectangle (1.0f, 1.0f, w, h, 4.0f, 1.5f);
    }
    else
    {
        g.setColour (hovered ? theme().disabledTick : theme().frameBorder);
        g.drawRoundedRectangle (1.0f, 1.0f, w, h, 4.0f, 1.0f);
    }
}

void WidgetFrame::resized()
{
    const auto width = getWidth(), height = getHeight();
    if (poppedOut)
    {
        // A width of 200 gives 176, limited to 150; a width of 100 gives 76, raised to 96.
        const auto buttonWidth = juce::jlimit (96, 150, width - 24);
        const auto buttonHeight = juce::jmax (0, juce::jmin (height - 8, 30));
        // At a height of 100 the top is 50 + 8 = 58; at 30 it is 15 + 5 = 20.
        popBackButton.setBounds ((width - buttonWidth) / 2, height / 2 + juce::jmin (height / 6, 8), buttonWidth, buttonHeight);
    }
    else
    {
        // Edit mode leaves one pixel around the widget, which is why setEditMode calls resized.
        const auto inset = editMode ? 1 : 0;
        if (widget != nullptr)
            widget->setBounds (inset, inset, juce::jmax (width - 2 * inset, 0), juce::jmax (height - 2 * inset, 0));
        gearButton.setBounds (width - 30, 8, 22, 22);
    }
    // also when popping out, so that a selected frame's gear goes with its widget
    updateGearVisibility();
}
