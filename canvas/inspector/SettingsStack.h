#pragma once
#include "canvas/SettingsEditorBase.h"
#include "canvas/inspector/BackdropFlags.h"
#include "canvas/inspector/SettingsRow.h"

#include <vector>

// The labelled rows (sections, choices, switches, sliders) with which a widget offers its own
// options in the inspector; it sizes itself to the rows shown and reports height changes.
// Message thread only.
class SettingsStack : public SettingsEditorBase
{
public:
    SettingsStack();

    //==============================================================================
    // Each add appends a row, sizes the stack and returns the row's index.

    int addSection (const juce::String& title);

    /** Items get the ids index + 1; an empty text adds no item but keeps the numbering after it.
        onChoice, which must be given, receives the picked item's index. */
    int addChoice (const juce::String& labelText, const juce::StringArray& items, int selected,
                   std::function<void (int)> onChoice);

    /** Rows linked to this switch appear and disappear when the user flips it. */
    int addToggle (const juce::String& labelText, bool value, std::function<void (bool)> onToggle);

    /** onChange gets every value; onCommit runs after each change that is not part of a mouse drag
        and once at the end of a drag, so a widget applies live and saves through onCommit.
        valueToText, when given, adds a read-out. Each function may be empty. */
    int addSlider (const juce::String& labelText, double minimum, double maximum, double step, double value,
                   std::function<void (double)> onChange, std::function<void()> onCommit = {},
                   std::function<juce::String (double)> valueToText = {});

    /** "Background" and, when asked, "Guides": each stores its flag, repaints the widget and calls
        onChanged. Returns the "Background" row. The flags live in the widget. */
    int addBackdropRows (BackdropFlags& backdrop, juce::Component& widget, std::function<void()> onChanged, bool withGuides);

    //==============================================================================
    /** The row is shown only while the controlling row is shown and, when it is a switch, on. */
    void linkRow (int row, int controllingRow);

    /** A disabled row is dimmed to alpha 0.45 and ignores the mouse. */
    void setRowEnabled (int row, bool enabled);

    /** Shows or hides a row that does not apply now, then relayouts when that changed anything. */
    void setRowVisible (int row, bool visible);

    /** Refills a choice row by the addChoice rule, without notification. */
    void setChoiceItems (int row, const juce::StringArray& items, int selected);

    /** The selected item's index; -1 for none, a row that is not a choice or no row at all. */
    int getChoiceIndex (int row) const;

    bool isRowShown (int row) const;
    int getNumRows() const noexcept { return (int) rows.size(); }
    const SettingsRow& getRow (int row) const { return rows[(size_t) row]; }

    /** Width at least 220, height the sum of the shown rows. */
    void updateHeight();

    /** updateHeight, the layout, then onHeightChanged. */
    void relayout();

    //==============================================================================
    void paint (juce::Graphics& g) override;
    void resized() override;
    void lookAndFeelChanged() override;

private:
    //==============================================================================
    template <typename ComponentType>
    ComponentType* own (std::unique_ptr<ComponentType> component);

    int addRow (const juce::String& labelText, juce::Component* control, juce::Label* valueLabel = nullptr);
    bool isValidRow (int row) const noexcept { return row >= 0 && row < (int) rows.size(); }
    bool dependsOn (int row, int other) const;
    void layOutRow (SettingsRow& row, int y);

    juce::OwnedArray<juce::Component> components;
    std::vector<SettingsRow> rows;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (SettingsStack)
};

/** A new, empty stack: the first step of a widget's createSettingsEditor. */
std::unique_ptr<SettingsStack> makeSettingsStack();
