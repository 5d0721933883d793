#pragma once
#include <juce_gui_basics/juce_gui_basics.h>

// How a widget's settings rows reach the widget: the inspector's stack may outlive the widget for
// a moment, so each row holds the widget through a safe pointer and does nothing once it has gone.
// Message thread only.

/** A maker of row callbacks: bindSetting (w, onChanged) (change) gives a callback that applies
    change (widget, value) while the widget lives, then calls onChanged. */
template <typename Widget>
auto bindSetting (Widget& widget, std::function<void()> onChanged)
{
    return [safe = juce::Component::SafePointer<Widget> (&widget), onChanged] (auto change)
    {
        return [safe, onChanged, change] (auto value)
        {
            if (safe == nullptr)
                return;
            change (*safe, value);
            if (onChanged)
                onChanged();
        };
    };
}

/** The same for a slider row, whose commit reports the change: the value is only applied. */
template <typename Widget>
auto bindSlider (Widget& widget)
{
    return [safe = juce::Component::SafePointer<Widget> (&widget)] (auto change)
    {
        return [safe, change] (double value)
        {
            if (safe != nullptr)
                change (*safe, value);
        };
    };
}
