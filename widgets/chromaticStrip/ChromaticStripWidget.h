#pragma once
#include "canvas/VizWidget.h"
#include "widgets/chromaticStrip/ChromaticStrip.h"

// The canvas widget of kind "chromaticStrip": twelve cells C to B with the sounding pitch classes
// and the chord root lit, named in the widget's key. It has no settings of its own.
// Message thread only.
class ChromaticStripWidget : public VizWidget
{
public:
    ChromaticStripWidget();

    const ChromaticStrip& getStrip() const noexcept { return strip; }

    //==============================================================================
    void onNotes (const NoteSnapshot& snapshot) override;
    bool usesMidiDevice() const override { return true; }
    bool hasNoteNameOption() const override { return true; }
    void namingChanged() override;
    void fontChanged() override;

    void resized() override;

private:
    ChromaticStrip strip;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (ChromaticStripWidget)
};
