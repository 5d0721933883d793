/*
 * Sorts the key table's rows into two submenus in one pass: mode 0 goes to Major, any other mode
 * to Minor.
 */
#include "canvas/musicControls/KeyMenu.h"
#include "engine/theory/KeyTable.h"
#include "engine/theory/NoteNaming.h"

juce::PopupMenu makeKeyMenu (int currentKeyIndex, int namingScheme)
{
    juce::PopupMenu major, minor;
    const auto& keys = getKeyTable();
    for (int i = 0; i < (int) keys.size(); ++i)
    {
        // Ids start at 1 because JUCE reports 0 for a dismissed menu.
        const auto& key = keys[(size_t) i];
        (key.mode == 0 ? major : minor).addItem (i + 1, localiseNoteName (key.name, namingScheme), true, i == currentKeyIndex);
    }

    juce::PopupMenu menu;
    menu.addSectionHeader ("Key");
    menu.addSubMenu ("Major", major);
    menu.addSubMenu ("Minor", minor);
    return menu;
}
