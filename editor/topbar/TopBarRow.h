#pragma once
#include "canvas/kit/controls/IconTextButton.h"
#include "canvas/kit/controls/SegmentedControl.h"

// What the top bar's groups share as the bar places them: the row right of the source selector,
// and the small helpers that touch a control only when what it shows changes. Message thread.

/** One layout pass of the top bar, as the groups right of the source selector see it. */
struct TopBarRow
{
    int mark;           // the wordmark's width
    int y;              // the top of every control
    bool compact;       // the buttons show only their icon or dot
    int rightEdge;      // the groups keep to its left
    int available;      // the room right of the selector
};

namespace TopBarControls
{
/** Monospaced segments with the labels, the index selected without calling onChange. */
template <size_t count>
void setUpSelector (SegmentedControl& selector, const char* const (&labels)[count], int selected)
{
    selector.setMonoStyle (true);
    for (const auto* label : labels)
        selector.addSegment (label);
    selector.setSelectedIndex (selected, false);
}

/** Shows the mode, kept within the segments, without calling onChange. */
inline void showSelected (SegmentedControl& selector, int mode)
{
    const auto index = selector.getNumSegments() < 2 ? 0 : juce::jlimit (0, selector.getNumSegments() - 1, mode);
    if (index != selector.getSelectedIndex())
        selector.setSelectedIndex (index, false);
}

inline void showText (IconTextButton& button, const juce::String& text)
{
    if (button.getButtonText() != text)
        button.setButtonText (text);
}
} // namespace TopBarControls
