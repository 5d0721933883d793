#pragma once
#include <juce_gui_basics/juce_gui_basics.h>

// How a widget's settings rows reach it: each row's change is applied to the widget, while the
// widget still exists (the inspector may keep the rows a moment longer), and then onChanged runs
// so that the layout is saved. Message thread only.

/** bind (change) makes a row callback from change (widget, value). */
template <typename Widget>
auto bindSettingsRows (Widget& widget, std::function<void()> onChanged)
{
    return [target = juce::Component::SafePointer<Widget> (&widget), onChanged] (auto change)
    {
        return [target, onChanged, change] (auto value)
        {
            if (target == nullptr)
                return;
            change (*target, value);
            if (onChanged)
                onChanged();
        };
    };
}
