#pragma once
#include "canvas/VizWidget.h"
#include "widgets/keyBadge/KeyBadge.h"

// The canvas widget of kind "keyBadge": a badge with the name of the chord's root, else of the
// lowest sounding pitch class, spelled in the widget's key; "--" while nothing sounds. It has no
// settings of its own. Message thread only.
class KeyBadgeWidget : public VizWidget
{
public:
    KeyBadgeWidget();

    /** The pitch class shown, -1 for none. */
    int getPitchClass() const noexcept { return pitchClass; }
    const KeyBadge& getBadge() const noexcept { return badge; }

    //==============================================================================
    void onNotes (const NoteSnapshot& snapshot) override;
    bool usesMidiDevice() const override { return true; }
    bool hasNoteNameOption() const override { return true; }
    void namingChanged() override;
    void fontChanged() override;

    void resized() override;

private:
    void refreshText();

    KeyBadge badge;
    int pitchClass = -1;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (KeyBadgeWidget)
};
