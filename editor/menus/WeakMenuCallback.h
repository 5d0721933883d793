#pragma once
#include <juce_gui_basics/juce_gui_basics.h>

#include <type_traits>

/** A popup menu's result callback that hands the result to the handler while the owner exists,
    and does nothing once it has gone (a menu can outlive what opened it). The owner is a
    component, or a class that declares JUCE_DECLARE_WEAK_REFERENCEABLE. */
template <typename Owner, typename Handler>
std::function<void (int)> weakMenuCallback (Owner& owner, Handler handler)
{
    using Weak = std::conditional_t<std::is_base_of_v<juce::Component, Owner>, juce::Component::SafePointer<Owner>,
                                    juce::WeakReference<Owner>>;
    return [weak = Weak (&owner), handler = std::move (handler)] (int result)
    {
        if (Owner* alive = weak)
            handler (*alive, result);
    };
}
