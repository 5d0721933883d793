#pragma once
#include <juce_graphics/juce_graphics.h>

#include <vector>

/** One card of an options page: its bounds, its heading (empty for none) and the y positions of
    the hairlines between its rows. */
struct OptionsSection
{
    juce::Rectangle<int> bounds;
    juce::String title;
    std::vector<int> dividers;
};

// Walks down an options page as it is laid out: opens and closes cards, hands out their rows and
// notes a divider above every row but the first of a card. Message thread only.
class SectionCursor
{
public:
    /** The cards it closes are appended to that list. */
    explicit SectionCursor (std::vector<OptionsSection>& sections);

    /** Starts again over that area. */
    void reset (juce::Rectangle<int> area);

    //==============================================================================
    /** Opens a card here; the first row follows 30 px below with a title, 12 px without. */
    void beginSection (const juce::String& title);

    /** The next row, inset 16 px on both sides; a divider above it unless it is the card's first.
        Never reaches past the remaining area. */
    juce::Rectangle<int> takeRow (int height);

    /** The next row without a divider above it. */
    juce::Rectangle<int> takePlainRow (int height);

    /** Closes the card 10 px below its last row and leaves 16 px before what follows. */
    void endSection();

    /** Moves down without taking a row (never past the remaining area). */
    void advance (int pixels);

    //==============================================================================
    /** What remains below the cursor, at the full page width. */
    juce::Rectangle<int> getArea() const noexcept { return area; }

private:
    std::vector<OptionsSection>& sections;
    juce::Rectangle<int> area;
    int sectionTop = 0;
    juce::String sectionTitle;
    std::vector<int> dividers;
    bool firstRow = true;

    JUCE_DECLARE_NON_COPYABLE (SectionCursor)
};
