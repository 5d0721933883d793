#pragma once
#include "canvas/VizWidget.h"

// The canvas widget of kind "chordName": the chord the notes form, as a chord symbol, as a Roman
// numeral in the widget's key, or both stacked, in large type that shrinks to fit the width. It
// names nothing itself: the snapshot carries the chord and the theory functions spell it.
// Message thread only.
class ChordNameWidget : public VizWidget
{
public:
    //==============================================================================
    ChordNameWidget() = default;

    /** 0 chord symbol, 1 Roman numeral, 2 both; limited to 0..2, repaints on a change. */
    void setLabelMode (int mode);
    int getLabelMode() const noexcept { return labelMode; }

    /** The texts as they are shown now; empty without a chord. */
    const juce::String& getSymbolText() const noexcept { return symbolText; }
    const juce::String& getRomanText() const noexcept { return romanText; }

    /** One line of text as paint draws it. */
    struct TextLine
    {
        juce::String text;
        juce::Font font;
        juce::Rectangle<int> box;
        juce::Justification justification;
        juce::Colour colour;
    };

    /** What paint draws, top first: "--" without a chord, else one or two lines by the mode. */
    std::vector<TextLine> textLines() const;

    /** The size at which the text is no wider than the limit: the size itself when it already
        fits (or when there is no text, limit or size), else shrunk in proportion. */
    static float fitSizeToWidth (const juce::Font& font, const juce::String& text, float size, float limit);

    //==============================================================================
    void onNotes (const NoteSnapshot& snapshot) override;
    void saveAttributes (juce::XmlElement& element) const override;
    void loadAttributes (const juce::XmlElement& element) override;
    bool usesMidiDevice() const override { return true; }
    std::unique_ptr<SettingsEditorBase> createSettingsEditor (std::function<void()> onChanged) override;
    bool hasNoteNameOption() const override { return true; }
    void namingChanged() override;

    void paint (juce::Graphics& g) override;

private:
    //==============================================================================
    void refreshTexts();
    TextLine fittedLine (const juce::String& text, float size, int weight, juce::Rectangle<int> box,
                         juce::Justification justification, juce::Colour colour) const;

    ChordResult chord;
    int labelMode = 0;
    juce::String symbolText, romanText;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (ChordNameWidget)
};
