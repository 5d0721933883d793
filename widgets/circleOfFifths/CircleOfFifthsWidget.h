#pragma once
#include "canvas/VizWidget.h"
#include "widgets/circleOfFifths/CircleOfFifthsChart.h"

// The canvas widget of kind "circleOfFifths": the pitch classes on the circle of fifths, the
// sounding ones lit and joined, the chord root optionally emphasised, named with sharps or flats
// by the key's signature or by a fixed choice. Message thread only.
class CircleOfFifthsWidget : public VizWidget
{
public:
    CircleOfFifthsWidget();

    void setHighlightRoot (bool shouldHighlight);
    /** -1 Follow key, 0 Flats, 1 Sharps; limited to -1..1. */
    void setAccidentals (int choice);

    bool getHighlightRoot() const noexcept { return highlightRoot; }
    int getAccidentals() const noexcept { return accidentals; }
    const CircleOfFifthsChart& getChart() const noexcept { return chart; }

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
    void updateAccidentals();

    CircleOfFifthsChart chart;
    bool highlightRoot = false;
    int accidentals = -1;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (CircleOfFifthsWidget)
};
