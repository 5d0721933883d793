#pragma once
#include <juce_gui_basics/juce_gui_basics.h>

/** A popup menu's result callback that hands the result to the handler while the owner exists,
    and does nothing once it has gone (a menu can outlive the component that opened it). */
template <typename Owner, typename Handler>
std::function<void (int)> weakMenuCallback (Owner& owner, Handler handler)
{
    return [weak = juce::Component::SafePointer<Owner> (&owner), handler = std::move (handler)] (int result)
    {
        if (auto* alive = weak.getComponent())
            handler (*alive, result);
    };
}
