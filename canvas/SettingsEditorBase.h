#pragma once
#include <juce_gui_basics/juce_gui_basics.h>

// What a widget hands the settings panel to show its own options; the settings panel owns it while it shows
// that widget. Message thread only.
class SettingsEditorBase : public juce::Component
{
public:
    /** Set by the settings panel; called whenever the editor's height may have changed. */
    std::function<void()> onHeightChanged;
};
