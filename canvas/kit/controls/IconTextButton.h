#pragma once
#include <juce_gui_basics/juce_gui_basics.h>

// A text button with an optional vector icon, colour dot and drop-down arrow, in one of four
// styles: 0 filled with the accent, 1 outlined, 2 accent outline, 3 field. Message thread only.
class IconTextButton : public juce::TextButton
{
public:
    explicit IconTextButton (const juce::String& buttonName);

    //==============================================================================
    /** 0 none, 1..18 (see ButtonIcons). */
    void setIcon (int newIcon);
    void setStyle (int newStyle);
    void setNoteFontLabel();
    void setDropDownArrow();
    void setIconOnly (bool shouldShowIconOnly);
    /** Style 3 only: a dashed instead of a solid border. */
    void setDashedBorder();
    /** ARGB of a small dot before the icon; 0 shows none. */
    void setColourDot (juce::uint32 argb);
    juce::uint32 getColourDot() const noexcept { return dotColour; }

    /** The width that fits the content with the style's padding; owners size the button with it.
        A narrower button elides its label. */
    int getIdealWidth() const;

    //==============================================================================
    void paintButton (juce::Graphics& g, bool shouldDrawButtonAsHighlighted, bool shouldDrawButtonAsDown) override;
    /** Return presses the button that has the keyboard; Space too where it shows the ring, so
        that a button that took the keyboard from a click leaves Space to the window. A button
        with a ring that something covers leaves both to the window. */
    bool keyPressed (const juce::KeyPress& key) override;

protected:
    // For subclasses that draw their own extras in the same manner.
    juce::String label() const;
    juce::Font labelFont() const;
    juce::Colour textColour() const;
    float contentWidth (float textWidth) const;
    void paintBackground (juce::Graphics& g, bool highlighted, bool down) const;

private:
    /** Left and right of the content together. */
    float padding() const;

    int icon = 0;
    int style = 1;
    bool noteFontLabel = false;
    bool dropDownArrow = false;
    bool iconOnly = false;
    bool dashedBorder = false;
    juce::uint32 dotColour = 0;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (IconTextButton)
};
