#pragma once
#include "options/SidebarRows.h"

#include <juce_gui_basics/juce_gui_basics.h>

// The options sidebar's search: the box above the page list, the query it holds and the list's
// scroll offset. Typing filters the list and scrolls it back to the top; Escape clears the box,
// and in an empty box passes on to the window; Return chooses the page when exactly one matches.
// It never changes the page by itself. Message thread only.
class OptionsSearch
{
public:
    /** Adds the search box to the panel. */
    explicit OptionsSearch (juce::Component& panel);

    //==============================================================================
    /** The sidebar's rows for a panel of that height; clamps the scroll offset first. */
    std::vector<SidebarRow> rows (int panelHeight);

    /** Moves the list by that many pixels (clamped when the rows are next asked for). */
    void scrollBy (int pixels) noexcept { scrollOffset += pixels; }

    /** The box's text, trimmed and lower-cased. */
    const juce::String& getQuery() const noexcept { return query; }
    int getScrollOffset() const noexcept { return scrollOffset; }

    juce::TextEditor& getBox() noexcept { return box; }

    /** After the query or the scroll offset changed: the sidebar wants repainting. */
    std::function<void()> onSidebarChanged;
    /** Return with a single match. */
    std::function<void (int page)> onPageChosen;

    //==============================================================================
    /** At (10, 12), 188 x 30. */
    void layOut();
    /** The box's colours from the theme; the placeholder "Search settings". */
    void applyColours();

private:
    struct Box : public juce::TextEditor
    {
        bool keyPressed (const juce::KeyPress& key) override;
    };

    void queryChanged();
    void returnPressed();

    Box box;
    juce::String query;
    int scrollOffset = 0;

    JUCE_DECLARE_NON_COPYABLE (OptionsSearch)
};
