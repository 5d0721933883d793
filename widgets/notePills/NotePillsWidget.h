#pragma once
#include "canvas/VizWidget.h"
#include "widgets/notePills/NotePillRow.h"

// The canvas widget of kind "notePills" ("Now Playing"): one pill per sounding pitch class, bass
// first, labelled with its name in the widget's key or with its degree against the chord root
// (without a chord, the key's tonic). Message thread only.
class NotePillsWidget : public VizWidget
{
public:
    NotePillsWidget();

    /** 0 note names, 1 Roman degrees, 2 Arabic degrees; limited to 0..2. */
    void setLabelMode (int mode);
    /** 0 Left, 1 Center, 2 Right; limited to 0..2. */
    void setAlignment (int newAlignment);

    int getLabelMode() const noexcept { return labelMode; }
    int getAlignment() const noexcept { return alignment; }
    const NotePillRow& getRow() const noexcept { return row; }

    //==============================================================================
    void onNotes (const NoteSnapshot& snapshot) override;
    void saveAttributes (juce::XmlElement& element) const override;
    void loadAttributes (const juce::XmlElement& element) override;
    bool usesMidiDevice() const override { return true; }
    std::unique_ptr<SettingsEditorBase> createSettingsEditor (std::function<void()> onChanged) override;
    bool hasNoteNameOption() const override { return true; }
    void namingChanged() override;
    void fontChanged() override;

    void resized() override;

private:
    void rebuildPills();

    NotePillRow row;
    int alignment = 1;
    int labelMode = 0;
    std::vector<int> pitchClasses;
    int chordRoot = -1;
    ChordType chordType = noChord;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (NotePillsWidget)
};
