#pragma once
#include <juce_gui_basics/juce_gui_basics.h>

// A popup menu as text, one line per item, for tests that check menus item by item.
namespace menutext
{
/** "id text", then " off" when disabled and " ticked" when ticked; "---" for a separator and
    "## text" for a section header. */
inline juce::StringArray linesOf (const juce::PopupMenu& menu)
{
    juce::StringArray items;
    for (juce::PopupMenu::MenuItemIterator it (menu); it.next();)
    {
        const auto& item = it.getItem();
        if (item.isSeparator)
            items.add ("---");
        else if (item.isSectionHeader)
            items.add ("## " + item.text);
        else
            items.add (juce::String (item.itemID) + " " + item.text + (item.isEnabled ? "" : " off") + (item.isTicked ? " ticked" : ""));
    }
    return items;
}
} // namespace menutext
