#pragma once
#include "options/SectionCursor.h"

#include <juce_gui_basics/juce_gui_basics.h>

class ToggleSwitch;

/** Text that an options page paints itself rather than showing in a component. */
struct OptionsRowItem
{
    enum Kind
    {
        /** Title and hint beside a switch. */
        toggleRow,
        /** Explanatory text behind an accent bar. */
        textRow,
        /** Text in a box with an accent dot, outside the cards. */
        noteBox
    };

    Kind kind;
    juce::Rectangle<int> bounds;
    juce::String title, hint;
};

/** Where a press flips a switch: the text of its toggle row. */
struct ToggleArea
{
    juce::Rectangle<int> bounds;
    ToggleSwitch* toggle;
};

// The result of laying out the current options page, and the vocabulary the pages lay out with:
// a cursor over cards and rows, label-and-control rows, toggle rows, text-and-button rows, note
// boxes and swatch rows. It records the cards, the painted texts, the toggle areas and the
// components it placed. Message thread only.
class OptionsPageLayout
{
public:
    /** The usual row of a card, its label's width and height. */
    static constexpr int rowHeight = 46, rowLabelWidth = 96, rowLabelHeight = 20;

    OptionsPageLayout();

    /** Forgets the last layout and puts the cursor at (28, 80) over a page of that width. */
    void start (int pageWidth);

    SectionCursor cursor { sections };

    //==============================================================================
    /** Sets the bounds and counts the component as placed (shown) by this layout. */
    void placeControl (juce::Component& component, juce::Rectangle<int> bounds);

    /** A label of width L (20 high) and its control of width C (30 high), centred in the row; in
        a row narrower than L + C the label gives way to the control down to half the row. */
    void placeLabelAndControl (juce::Rectangle<int> row, juce::Component& label, int labelWidth,
                               juce::Component& control, int controlWidth);

    /** The switch (38 x 21) at the row's right 12 px below its top; title and hint in the rest,
        which also flips the switch when pressed. */
    void addToggleRow (juce::Rectangle<int> row, const juce::String& title, const juce::String& hint, ToggleSwitch& toggle);

    /** A row without a divider: the wrapped text at the left, the button (110 x 28) at the right. */
    void addTextButtonRow (const juce::String& text, juce::Component& button);

    /** A box of text across the full page width (not in a card), followed by an 18 px gap. */
    void addNoteBox (const juce::String& text);

    /** A row of a label (96 x 20) and n cells of a swatch grid beside it; the cells' bounds. */
    std::vector<juce::Rectangle<int>> addSwatchRow (juce::Component& label, int cellCount);

    /** A painted text of the page's own. */
    void addItem (const OptionsRowItem& item);

    //==============================================================================
    /** 46 without a hint; else the title's line, the hint wrapped to the row and 29 px. */
    static int toggleRowHeight (const juce::String& hint, int rowWidth);

    /** The label's and the control's bounds in a label-and-control row. */
    static std::pair<juce::Rectangle<int>, juce::Rectangle<int>> labelAndControlBounds (juce::Rectangle<int> row, int labelWidth,
                                                                                        int controlWidth);

    //==============================================================================
    const std::vector<OptionsSection>& getSections() const noexcept { return sections; }
    const std::vector<OptionsRowItem>& getItems() const noexcept { return items; }
    const std::vector<ToggleArea>& getToggleAreas() const noexcept { return toggleAreas; }
    bool wasPlaced (const juce::Component* component) const { return placed.contains (component); }

    /** The switch whose toggle area holds the point, or null. */
    ToggleSwitch* toggleAt (juce::Point<int> point) const;

private:
    std::vector<OptionsSection> sections;
    std::vector<OptionsRowItem> items;
    std::vector<ToggleArea> toggleAreas;
    juce::Array<const juce::Component*> placed;

    JUCE_DECLARE_NON_COPYABLE (OptionsPageLayout)
};
