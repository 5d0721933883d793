#pragma once
#include "widgets/notePills/NotePill.h"

// The one row of pills that the note pills widget shows: one pill per label, all as wide as the
// widest label that can occur, aligned left, centred or right; a row wider than its space
// overflows rather than wraps. Message thread only.
class NotePillRow : public juce::Component
{
public:
    NotePillRow() = default;

    /** The widest label that can occur; sets the common pill width. */
    void setSizingSample (const juce::String& sample);

    /** New pills when the labels differ from the current ones, else nothing. */
    void setPills (const std::vector<juce::String>& newLabels);

    /** 0 Left, 1 Center, 2 Right. */
    void setAlignment (int newAlignment);

    /** Empty follows the app's note font; passed to every pill. */
    void setFontFamily (const juce::String& family);

    int getAlignment() const noexcept { return alignment; }
    const juce::String& getFontFamily() const noexcept { return fontFamily; }
    const juce::String& getSizingSample() const noexcept { return sizingSample; }
    const std::vector<juce::String>& getLabels() const noexcept { return labels; }
    int getNumPills() const noexcept { return pills.size(); }
    const NotePill& getPill (int index) const { return *pills[index]; }

    /** The width every pill gets at the row's height. */
    int pillWidth() const;

    void resized() override;

private:
    juce::OwnedArray<NotePill> pills;
    std::vector<juce::String> labels;
    int alignment = 0;
    juce::String fontFamily;
    juce::String sizingSample;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (NotePillRow)
};
