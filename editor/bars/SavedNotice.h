#pragma once
#include "canvas/kit/controls/IconTextButton.h"

// The status bar's "Saved to" notice: the path of the file last saved, elided from its start to
// the room it gets, and the Go button that reveals the file; or what became of a recording that
// could not be saved whole; or a text about no file, without the button. The bar adds the button,
// gives the notice its room, paints it and ends it after a while. Message thread only.
class SavedNotice
{
public:
    SavedNotice();

    /** "Saved to " + the path (+ " +n stems" for extra files) + the remark; false for a file
        without a path. */
    bool show (const juce::File& file, int extraFiles, const juce::String& remark = {});
    /** The text, with Go revealing the file, or without Go for a file without a path; false for an
        empty text. */
    bool showText (const juce::String& text, const juce::File& file);
    void clear();

    /** Takes what it needs of the area from its left: the text, then the button. False when the
        area is too narrow for them; true, taking nothing, when there is no notice. */
    bool layOut (juce::Rectangle<int> area, int buttonHeight);
    void paint (juce::Graphics& g) const;

    const juce::String& getSavedNotice() const noexcept { return savedNotice; }
    const juce::String& getShownNotice() const noexcept { return shownNotice; }
    juce::Rectangle<int> getTextArea() const noexcept { return textArea; }

    IconTextButton revealButton { "Go" };

private:
    juce::String savedNotice, shownNotice, savedFile;
    juce::Rectangle<int> textArea;
};
