/*
 * Walks a component tree depth first to give its sliders keyboard focus, then passes the same root
 * to takeNoFocusFromClicks.
 */
#include "options/KeyboardReach.h"
#include "canvas/kit/controls/ClickFocus.h"

namespace
{
void letSlidersTakeTheKeyboard (juce::Component& root)
{
    // The root itself may be a slider.
    if (auto* slider = dynamic_cast<juce::Slider*> (&root))
        slider->setWantsKeyboardFocus (true);
    for (auto* child : root.getChildren())
        letSlidersTakeTheKeyboard (*child);
}
} // namespace

void reachEveryControlByKeys (juce::Component& root)
{
    letSlidersTakeTheKeyboard (root);
    takeNoFocusFromClicks (root);
}
