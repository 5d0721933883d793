#pragma once
#include <juce_gui_basics/juce_gui_basics.h>

// Makes a settings row's callback out of a change to a widget: the callback applies the change
// (the widget's setter repaints) and then calls the onChanged that the inspector passed in. The
// stack may outlive the widget for a moment; a row used then changes nothing. Message thread only.
template <typename Widget>
class SettingsRowBinder
{
public:
    SettingsRowBinder (Widget& widgetToChange, std::function<void()> onChangedToCall)
        : widget (&widgetToChange), onChanged (std::move (onChangedToCall))
    {
    }

    /** change (Widget&, value) becomes a callback taking the row's value. */
    template <typename Change>
    auto operator() (Change change) const
    {
        return [target = widget, changed = onChanged, change] (auto value)
        {
            if (target == nullptr)
                return;
            change (*target, value);
            if (changed)
                changed();
        };
    }

private:
    juce::Component::SafePointer<Widget> widget;
    std::function<void()> onChanged;
};
