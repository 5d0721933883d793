#pragma once
#include <juce_gui_basics/juce_gui_basics.h>

// The key readout at the right of the status bar: "Key" and the key's name in words, in the note
// naming scheme, and the key menu that a click on it opens. The bar places and paints it.
// Message thread only.
class KeyReadout
{
public:
    /** Each returns false when the value was there already. */
    bool setKeyIndex (int index);
    bool setNoteNaming (int scheme);
    int getKeyIndex() const noexcept { return keyIndex; }

    /** The key in words, as the readout shows it ("A minor"). */
    juce::String getKeyName() const;
    /** The width "Key" and the name take. */
    int getIdealWidth() const;
    void paint (juce::Graphics& g, juce::Rectangle<int> area) const;
    juce::PopupMenu makeMenu() const;

private:
    int keyIndex = 0, noteNaming = 0;
};
