#pragma once
#include <juce_gui_basics/juce_gui_basics.h>

// What a widget hands the inspector to show its own options; the inspector owns it while it shows
// that widget. Message thread only.
class SettingsEditorBase : public juce::Component
{
public:
    /** Set by the inspector; called whenever the editor's height may have changed. */
    std::function<void()> onHeightChanged;
};
