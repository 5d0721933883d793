#pragma once
#include <juce_gui_basics/juce_gui_basics.h>

// One row of a settings stack: a section heading, or a caption with its control (and a slider's
// read-out). The components belong to the stack. Message thread only.
struct SettingsRow
{
    juce::Label* label = nullptr;           // null for a section
    juce::Component* control = nullptr;     // a ComboBox, ToggleSwitch or Slider; null for a section
    juce::Label* valueLabel = nullptr;      // a slider's read-out, when it has a text function
    bool visible = true;                    // cleared by a widget for rows that do not apply now
    bool isSection = false;
    bool controlsOthers = false;            // some row is linked to this one
    int linkedTo = -1;                      // the row whose switch this row depends on
    juce::String title;                     // a section's heading
    int y = 0;                              // set by the layout
    bool firstSection = false;              // set by the layout: draws no separator
};
