#pragma once
#include <juce_gui_basics/juce_gui_basics.h>

// How a widget's settings rows reach the widget: the inspector may keep a stack for a moment after
// its widget is gone, so each row's callback checks that the widget still exists, applies its
// change and then reports it. Message thread only.

/** A maker of row callbacks for this widget: settingsRowAction (widget, onChanged) ([] (Kind& w,
    int index) { ... }) gives a callback that takes the row's value, applies the change while the
    widget exists and then calls onChanged (when given). */
template <typename Widget>
auto settingsRowAction (Widget& widget, std::function<void()> onChanged)
{
    const juce::Component::SafePointer<Widget> safeWidget (&widget);
    return [safeWidget, onChanged = std::move (onChanged)] (auto change)
    {
        return [safeWidget, onChanged, change] (auto value)
        {
            if (safeWidget == nullptr)
                return;
            change (*safeWidget, value);
            if (onChanged)
                onChanged();
        };
    };
}
