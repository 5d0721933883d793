#pragma once
#include "canvas/VizWidget.h"
#include "widgets/keyboard/OndelaKeyboardComponent.h"

// The canvas widget of kind "keyboard": a playable piano keyboard of any range of two or more
// notes that lights the notes being played, names them above or on the keys as note names or
// degrees, and can show a Sustain button that switches the processor's sustain. It owns the
// settings, the header strip above the keys and the options; the keys are its one child. A piano
// roll may follow its keys. Message thread only.
class KeyboardWidget : public VizWidget
{
public:
    //==============================================================================
    /** The keys play into the processor's keyboard state; the two functions read and set its
        sustain switch. */
    KeyboardWidget (juce::MidiKeyboardState& keyboardState, std::function<bool()> isSustainOn,
                    std::function<void (bool)> onSustainToggled);
    ~KeyboardWidget() override;

    //==============================================================================
    // Setters: each limits its value; what follows happens only on a change (setStyle always).

    /** low within 0..126, high above low and at most 127. */
    void setRange (int low, int high);
    /** Any name is kept; one that no skin has draws the first skin. */
    void setStyle (const juce::String& name);
    /** -1..7. */
    void setKeyColourMode (int mode);
    /** 0..1. */
    void setKeyEdge (float opacity);
    void setShowSustain (bool show);
    void setShowNoteNames (bool show);
    /** 0 note names, 1 Roman degrees, 2 Arabic degrees. */
    void setNoteLabelMode (int mode);
    /** 0 above the keys, 1 on the keys. */
    void setLabelPlacement (int placement);
    void setShowOctaves (bool show);
    void setSustainFade (bool fade);

    int getLowNote() const noexcept { return lowNote; }
    int getHighNote() const noexcept { return highNote; }
    const juce::String& getStyleName() const noexcept { return styleName; }
    int getKeyColourMode() const noexcept { return keyColourMode; }
    float getKeyEdge() const noexcept { return keyEdge; }
    bool getShowSustain() const noexcept { return showSustain; }
    bool getShowNoteNames() const noexcept { return showNoteNames; }
    int getNoteLabelMode() const noexcept { return labelMode; }
    int getLabelPlacement() const noexcept { return labelPlacement; }
    bool getShowOctaves() const noexcept { return showOctaves; }
    bool getSustainFade() const noexcept { return sustainFade; }

    OndelaKeyboardComponent& getKeyboard() noexcept { return keyboardComponent; }
    const OndelaKeyboardComponent& getKeyboard() const noexcept { return keyboardComponent; }

    //==============================================================================
    /** The strip above the keys: room for the Sustain button or for labels above the keys. */
    int headerHeight() const;
    /** The note's label: a degree against the chord root or the key's tonic, else its name. */
    juce::String noteLabelText (int note) const;
    /** Gives the keys their labels (labels on the keys only) and the text that sizes them. */
    void rebuildKeyLabels();
    /** A label above the keys, in the box the header draws it in. */
    struct HeaderLabel
    {
        juce::String text;
        juce::Rectangle<int> box;
        int lane;   // 0 right above the keys; labels that would overlap stack upward
    };

    /** The labels above the keys as the header draws them now; none unless they are shown there. */
    std::vector<HeaderLabel> headerLabels() const;
    /** Where a click toggles sustain, as the last paint drew the button. */
    juce::Rectangle<int> getSustainButtonArea() const noexcept { return sustainButtonArea; }

    //==============================================================================
    void onNotes (const NoteSnapshot& snapshot) override;
    void saveAttributes (juce::XmlElement& element) const override;
    void loadAttributes (const juce::XmlElement& element) override;
    bool usesMidiDevice() const override { return true; }
    void setMidiDevice (const juce::String& identifier, const juce::String& name) override;
    std::unique_ptr<SettingsEditorBase> createSettingsEditor (std::function<void()> onChanged) override;
    bool hasNoteNameOption() const override { return true; }
    void namingChanged() override;
    void fontChanged() override;

    void mouseDown (const juce::MouseEvent& event) override;
    void paint (juce::Graphics& g) override;
    void resized() override;

private:
    //==============================================================================
    int whiteKeyCount() const;
    float headerLabelSize() const;
    void paintSustainButton (juce::Graphics& g, int header);

    //==============================================================================
    OndelaKeyboardComponent keyboardComponent;
    int lowNote = 21;
    int highNote = 108;
    juce::String styleName;
    int keyColourMode = -1;
    float keyEdge = 0.0f;
    bool sustainFade = false;
    bool showSustain = false;
    bool showNoteNames = true;
    int labelMode = 0;
    int labelPlacement = 0;
    bool showOctaves = true;
    std::vector<int> soundingNotes;
    int chordRoot = -1;
    int chordType = 41;
    juce::Rectangle<int> sustainButtonArea;
    std::function<bool()> isSustainOn;
    std::function<void (bool)> onSustainToggled;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (KeyboardWidget)
};
