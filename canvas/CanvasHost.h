#pragma once
#include <juce_core/juce_core.h>

class VizWidget;

/** A widget on the canvas with its identity and the top-left cell of its frame. */
struct WidgetLocation
{
    VizWidget* widget = nullptr;
    juce::String uid;
    float gx = 0.0f, gy = 0.0f;
};

// What the canvas offers every widget it holds, so that a widget can find and follow another (the
// piano roll its keyboard). Message thread only.
class CanvasHost
{
public:
    virtual ~CanvasHost() = default;

    /** Every widget whose frame has exactly this kind, in frame order. */
    virtual juce::Array<WidgetLocation> findWidgetsOfKind (const juce::String& kind) = 0;

    /** The first widget with this uid; null for an empty uid or none. */
    virtual VizWidget* findWidgetByUid (const juce::String& uid) = 0;

    /** Lays the frames out again, saves the working layout and reports the change. */
    virtual void requestLayout() = 0;
};
