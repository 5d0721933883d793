#pragma once
#include <juce_gui_basics/juce_gui_basics.h>

// The standalone window's constrainer while the content's aspect ratio is locked: the ratio and
// the size limits apply to the editor inside the window, not to the window with its title bar and
// side borders. The editor keeps the two borders current on every layout pass. Message thread.
class ContentAspectConstrainer : public juce::ComponentBoundsConstrainer
{
public:
    ContentAspectConstrainer() = default;

    //==============================================================================
    /** What the window adds above the editor and beside it, in pixels. */
    int titleBarHeight = 0;
    int sideBorder = 0;

    /** Checks the window's proposed bounds as bounds of its content. The borders are taken off the
        top and the left of every rectangle, so an edge that is not dragged stays where it is; a
        border that is not above 0 or not below a third of the proposed size counts as 0. */
    void checkBounds (juce::Rectangle<int>& bounds, const juce::Rectangle<int>& previousBounds,
                      const juce::Rectangle<int>& limits, bool isStretchingTop, bool isStretchingLeft,
                      bool isStretchingBottom, bool isStretchingRight) override;

private:
    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (ContentAspectConstrainer)
};
