#pragma once
#include <juce_gui_basics/juce_gui_basics.h>

#include <algorithm>
#include <span>

/** One item of an options page's drop-down list: its id and its text (UTF-8). */
struct ComboItem
{
    int id;
    const char* text;
};

/** Adds the items to the box in order. Message thread only. */
inline void addComboItems (juce::ComboBox& box, std::span<const ComboItem> items)
{
    for (const auto& item : items)
        box.addItem (juce::String::fromUTF8 (item.text), item.id);
}

/** Whether one of the items has that id. */
inline bool hasComboItem (std::span<const ComboItem> items, int id)
{
    return std::any_of (items.begin(), items.end(), [id] (const ComboItem& item) { return item.id == id; });
}
