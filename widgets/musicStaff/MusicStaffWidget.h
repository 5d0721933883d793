#pragma once
#include "canvas/VizWidget.h"

#include <vector>

// The canvas widget of kind "musicStaff": the notes sounding now as whole notes on a grand,
// treble, bass or alto staff, with clef, key signature, ledger lines and accidentals spelled in the
// program's key, all glyphs of an embedded music font, under a "Key: " caption that opens a key
// menu. The key chosen there becomes the program's key. Message thread only.
class MusicStaffWidget : public VizWidget
{
public:
    MusicStaffWidget();
    ~MusicStaffWidget() override;

    //==============================================================================
    /** Any name is kept; one other than "Petaluma" draws Bravura. Repaints a change. */
    void setStaffFont (const juce::String& name);
    /** 0 Grand staff, 1 Treble, 2 Bass, 3 Alto. Repaints a change. */
    void setClef (int clef);

    int getClef() const noexcept { return staffClef; }
    const juce::String& getStaffFont() const noexcept { return staffFont; }
    const std::vector<int>& getSoundingNotes() const noexcept { return soundingNotes; }
    /** Where the caption was last drawn; a press inside it opens the key menu. */
    juce::Rectangle<int> getKeyLabelArea() const noexcept { return keyLabelArea; }

    /** The key menu: "Key", then "Major" and "Minor" submenus with item id key index + 1, the
        widget's key ticked. */
    juce::PopupMenu createKeyMenu() const;
    /** What a key menu result does: for a key, the widget's key, onKeyChosen and
        onSettingsChanged; nothing for 0 (dismissed). */
    void keyMenuItemChosen (int itemId);
    /** Picks the key for the widget and the program, then reports the change. */
    void chooseKey (int key);

    //==============================================================================
    void onNotes (const NoteSnapshot& snapshot) override;
    int getKeyOverride() const override { return layoutKeyIndex; }
    void saveAttributes (juce::XmlElement& element) const override;
    void loadAttributes (const juce::XmlElement& element) override;
    bool usesMidiDevice() const override { return true; }
    std::unique_ptr<SettingsEditorBase> createSettingsEditor (std::function<void()> onChanged) override;
    bool hasNoteNameOption() const override { return true; }

    void mouseDown (const juce::MouseEvent& event) override;
    void paint (juce::Graphics& g) override;

private:
    //==============================================================================
    int namingScheme() const;

    //==============================================================================
    std::vector<int> soundingNotes;
    int chordRoot = -1;
    int staffClef = 0;
    int layoutKeyIndex = -1;   // the key a layout pins; -1 none
    juce::String staffFont;
    juce::Rectangle<int> keyLabelArea;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (MusicStaffWidget)
};
