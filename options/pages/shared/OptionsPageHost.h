#pragma once
#include "options/OptionsCallbacks.h"
#include "options/OptionsMirrors.h"

#include <juce_gui_basics/juce_gui_basics.h>

class OptionsPanel;

// What an options page works with: the panel, whose content holds the page's controls, whose
// callbacks take the user's changes and which lays the current page out again; and the panel's
// mirrors, which a control writes as the user changes it, so that the next showing of the mirrors
// keeps the user's choice. Message thread only.
struct OptionsPageHost
{
    OptionsPanel& panel;
    OptionsMirrors& mirrors;

    juce::Component& content() const;
    const OptionsCallbacks& callbacks() const;

    /** Lays the current page out again where it is scrolled to. */
    void relayout() const;
    void repaint() const;
    bool isShown (int pageIndex) const;
};
