#pragma once
#include <juce_gui_basics/juce_gui_basics.h>

// The callbacks of a widget's settings rows: apply the value to the widget, then tell the canvas.
// The inspector's stack may outlive the widget for a moment; a row used then changes nothing.
// Message thread only.

/** Turns change (widget, value) into a row callback that applies it and then calls onChanged. */
template <typename Widget>
auto settingCallbacks (Widget& widget, std::function<void()> onChanged)
{
    const juce::Component::SafePointer<Widget> safe (&widget);
    return [safe, onChanged = std::move (onChanged)] (auto change)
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
