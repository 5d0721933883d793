#pragma once
#include "canvas/PopBackButton.h"
#include "canvas/VizWidget.h"
#include "canvas/WidgetGearButton.h"

class WidgetPopOut;

// The rectangle on the canvas that owns one widget: its kind and cells, the edit-mode gestures
// (move, resize from an 8 px edge zone, click, double-click, menu) reported to the canvas, the
// selection halo and gear, and the placeholder left while the widget is popped out. It paints its
// widget under the widget's own glow. Message thread only.
class WidgetFrame : public juce::Component
{
public:
    //==============================================================================
    /** Takes the widget as a visible child; name and minimum come from the kind's registry row. */
    WidgetFrame (const juce::String& kindId, std::unique_ptr<VizWidget> widgetToOwn);
    ~WidgetFrame() override;

    //==============================================================================
    /** The widget takes clicks only outside edit mode; the frame lays itself out again. */
    void setEditMode (bool shouldEdit);
    bool isInEditMode() const noexcept { return editMode; }

    /** Shows the gear exactly when in edit mode, selected, not popped out and at least 66 x 44 px. */
    void updateGearVisibility();

    /** Edge bits of a point in frame coordinates: 1 left, 2 right, 4 top, 8 bottom; 0 inside. */
    int zoneAt (juce::Point<int> point) const;

    VizWidget* getWidget() const noexcept { return widget.get(); }
    bool isHovered() const noexcept { return hovered; }
    int getResizeZone() const noexcept { return resizeZone; }

    //==============================================================================
    const juce::String kind;
    const juce::String name;        // the registry's display name, else the kind id
    float gx = 0.0f, gy = 0.0f;     // top-left in cells, set by the canvas
    float gw = 2.0f, gh = 1.0f;     // size in cells
    const int minW, minH;           // smallest size in cells
    bool ctrlHeld = false;          // Ctrl was down at the latest drag step
    bool poppedOut = false;
    WidgetPopOut* popOutWindow = nullptr;

    std::function<void (WidgetFrame&)> onPopOut;     // held for the canvas
    std::function<void (WidgetFrame&)> onBringBack;  // the pop-back button or a double-click

    PopBackButton popBackButton;    // shown by the canvas while popped out
    WidgetGearButton gearButton;

    juce::Rectangle<int> startBounds;   // written and read by the canvas during a gesture
    juce::Point<float> startCell;

    std::function<void (WidgetFrame&)> onDragEnd;
    std::function<void (WidgetFrame&)> onRemove;     // held for the canvas
    std::function<void (WidgetFrame&, juce::ModifierKeys)> onPress;
    std::function<void (WidgetFrame&)> onDrag;
    std::function<void (WidgetFrame&)> onClick;
    std::function<void (WidgetFrame&)> onOpenOptions;
    std::function<void (WidgetFrame&, juce::Point<int>)> onContextMenu;  // point in the canvas's pixels

    bool selected = false;          // set by the canvas; call updateGearVisibility after

    //==============================================================================
    void mouseMove (const juce::MouseEvent& event) override;
    void mouseEnter (const juce::MouseEvent& event) override;
    void mouseExit (const juce::MouseEvent& event) override;
    void mouseDown (const juce::MouseEvent& event) override;
    void mouseDrag (const juce::MouseEvent& event) override;
    void mouseUp (const juce::MouseEvent& event) override;
    void mouseDoubleClick (const juce::MouseEvent& event) override;

    void paint (juce::Graphics& g) override;
    void paintOverChildren (juce::Graphics& g) override;
    void resized() override;

private:
    /** Events from the widget while it sits in a pop-out window are not the frame's. */
    bool isOnFrame (const juce::MouseEvent& event) const;
    juce::MouseCursor cursorForZone (int zone) const;

    //==============================================================================
    bool hovered = false;
    std::unique_ptr<VizWidget> widget;
    bool editMode = false;
    int resizeZone = 0;
    juce::Rectangle<int> pressBounds;
    juce::ComponentDragger dragger;
    bool pressTaken = false;        // a press fired onPress; its drag and release follow

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (WidgetFrame)
};
