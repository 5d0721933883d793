#pragma once
#include "canvas/inspector/SettingsStack.h"
#include "canvas/kit/controls/ToggleSwitch.h"

// A widget's settings stack read and used by the captions of its rows, as a person would in the
// inspector. Each function fails an assertion, and answers neutrally, for a caption not there.
namespace settingsrows
{
/** The stack a widget's createSettingsEditor made. */
inline SettingsStack& stackOf (SettingsEditorBase& editor)
{
    return dynamic_cast<SettingsStack&> (editor);
}

/** The first row with that caption (a section's title counts), or -1. */
inline int find (const SettingsStack& stack, const juce::String& caption)
{
    for (int i = 0; i < stack.getNumRows(); ++i)
    {
        const auto& row = stack.getRow (i);
        if ((row.isSection ? row.title : row.label->getText()) == caption)
            return i;
    }
    jassertfalse;
    return -1;
}

/** Every row in order, as "Title" for a section and "caption" for the others. */
inline juce::StringArray captions (const SettingsStack& stack)
{
    juce::StringArray all;
    for (int i = 0; i < stack.getNumRows(); ++i)
        all.add (stack.getRow (i).isSection ? "[" + stack.getRow (i).title + "]" : stack.getRow (i).label->getText());
    return all;
}

template <typename Control>
Control* control (const SettingsStack& stack, const juce::String& caption)
{
    const auto row = find (stack, caption);
    return row < 0 ? nullptr : dynamic_cast<Control*> (stack.getRow (row).control);
}

/** A choice row's item texts, in order (an empty text stands for a gap in the numbering). */
inline juce::StringArray items (const SettingsStack& stack, const juce::String& caption)
{
    juce::StringArray texts;
    if (auto* box = control<juce::ComboBox> (stack, caption))
        for (int i = 0; i < box->getNumItems(); ++i)
            texts.add (box->getItemText (i));
    return texts;
}

/** The index a choice row shows, -1 for none. */
inline int selected (const SettingsStack& stack, const juce::String& caption)
{
    auto* box = control<juce::ComboBox> (stack, caption);
    return box == nullptr ? -1 : box->getSelectedId() - 1;
}

/** Picks item index as the user would. */
inline void choose (const SettingsStack& stack, const juce::String& caption, int index)
{
    if (auto* box = control<juce::ComboBox> (stack, caption))
        box->setSelectedId (index + 1, juce::sendNotificationSync);
}

inline bool isOn (const SettingsStack& stack, const juce::String& caption)
{
    auto* toggle = control<ToggleSwitch> (stack, caption);
    return toggle != nullptr && toggle->isOn();
}

/** Flips a switch as a click would. */
inline void flip (const SettingsStack& stack, const juce::String& caption, bool on)
{
    if (auto* toggle = control<ToggleSwitch> (stack, caption))
        toggle->setOn (on, true);
}

inline double value (const SettingsStack& stack, const juce::String& caption)
{
    auto* slider = control<juce::Slider> (stack, caption);
    return slider == nullptr ? 0.0 : slider->getValue();
}

/** Moves a slider as a click on its track would (not a drag). */
inline void slide (const SettingsStack& stack, const juce::String& caption, double newValue)
{
    if (auto* slider = control<juce::Slider> (stack, caption))
        slider->setValue (newValue, juce::sendNotificationSync);
}

/** A slider's read-out text. */
inline juce::String readout (const SettingsStack& stack, const juce::String& caption)
{
    const auto row = find (stack, caption);
    return row < 0 || stack.getRow (row).valueLabel == nullptr ? juce::String() : stack.getRow (row).valueLabel->getText();
}
} // namespace settingsrows
