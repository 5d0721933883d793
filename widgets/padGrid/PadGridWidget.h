#pragma once
#include "canvas/VizWidget.h"
#include "canvas/kit/glow/PieceGlow.h"
#include "canvas/kit/layers/SpriteCache.h"

#include <map>

// The canvas widget of kind "padGrid": up to 8 x 8 square pads, one note each from a base note
// upward, played on channel 1 into the processor's keyboard state, several pointers at once. The
// pads light with the sounding notes at their velocity, or with the notes of the widget's own MIDI
// input. Pads it holds are released whenever the notes under them could change and when it goes.
// Message thread only.
class PadGridWidget : public VizWidget
{
public:
    //==============================================================================
    /** Pads play into the keyboard state; velocityOf gives the processor's last velocity of a
        note (100 outside 0..127). Both outlive the widget. */
    PadGridWidget (juce::MidiKeyboardState& keyboardState, std::function<int (int)> velocityOf);
    ~PadGridWidget() override;

    //==============================================================================
    /** Each within 1..8; on a change releases the held pads and limits the base note. */
    void setGridSize (int newCols, int newRows);

    /** Within 0..128 - rows x cols; on a change releases the held pads. Repaints in any case. */
    void setBaseNote (int note);

    /** 0 None, 1 Pad numbers, 2 Note names. */
    void setLabels (int mode);

    /** A colour map id 0..5; 0 follows the accent. */
    void setColourMap (int mapId);

    /** Note-off for every note a pointer holds. */
    void releaseAll();

    int getCols() const noexcept { return cols; }
    int getRows() const noexcept { return rows; }
    int getBaseNote() const noexcept { return baseNote; }
    int getLabels() const noexcept { return labels; }
    int getColourMap() const noexcept { return mapId; }

    /** The highest base note that keeps every pad's note within 0..127. */
    int highestBaseNote() const noexcept { return 128 - rows * cols; }

    //==============================================================================
    /** A pointer (mouse or touch source index) pressed or moved to a point: plays the pad under
        it, releasing the one it held. */
    void pointerAt (int pointer, juce::Point<float> position);

    /** The pointer lifted: releases its note. */
    void pointerUp (int pointer);

    /** The note a pointer holds, or -1. */
    int heldNote (int pointer) const;

    /** How lit a note's pad is, 0..1: held here, else sounding (at least 1/127), else as the
        widget's own input has it. */
    float padLevel (int note) const;

    /** The naming scheme of labels and the Base note row: the widget's own, else the app's. */
    int namingScheme() const;

    //==============================================================================
    void onNotes (const NoteSnapshot& snapshot) override;
    void tick() override;
    void applyColourMap (int mapId) override;
    void saveAttributes (juce::XmlElement& element) const override;
    void loadAttributes (const juce::XmlElement& element) override;
    bool usesMidiDevice() const override { return true; }
    void setMidiDevice (const juce::String& identifier, const juce::String& name) override;
    std::unique_ptr<SettingsEditorBase> createSettingsEditor (std::function<void()> onChanged) override;
    bool hasNoteNameOption() const override { return true; }

    void mouseDown (const juce::MouseEvent& event) override;
    void mouseDrag (const juce::MouseEvent& event) override;
    void mouseUp (const juce::MouseEvent& event) override;
    void paint (juce::Graphics& g) override;

private:
    //==============================================================================
    bool hasOwnDevice() const { return getMidiDeviceId().isNotEmpty(); }
    juce::Colour padColour (float level) const;
    void paintDeviceNotice (juce::Graphics& g);

    //==============================================================================
    juce::MidiKeyboardState& keyboardState;
    std::function<int (int)> velocityOf;
    int cols = 4;
    int rows = 4;
    int baseNote = 36;
    int labels = 0;
    int mapId = 0;
    std::vector<int> soundingNotes;
    juce::uint32 lastDeviceCount = 0;
    std::map<int, int> heldByPointer;
    PieceGlow glow;
    SpriteCache idlePads;   // an idle pad's body and outline, by size and place within a pixel

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (PadGridWidget)
};
