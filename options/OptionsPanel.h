#pragma once
#include "engine/support/DefaultApplication.h"
#include "options/OptionsFooter.h"
#include "options/OptionsSearch.h"
#include "options/OptionsSetters.h"
#include "options/SidebarStops.h"
#include "options/pages/shared/OptionsPage.h"

// The app-wide settings panel: a searchable sidebar of ten pages, the current page in a scrolled
// content area and a footer. It keeps no settings: the pages report each change through the
// callbacks, and the editor answers through the setters, which keep the mirrors that the pages
// show. Tab goes from the search box down the sidebar's rows, through the page's controls as they
// read and along the footer, each showing the ring while it has the keyboard; the page or the
// sidebar scrolls to show the one that takes it. A member of the editor for the editor's whole
// life, shown in an OptionsWindow on demand. Message thread only.
class OptionsPanel : public juce::Component,
                     public juce::ChangeListener,
                     public juce::ListBoxModel,
                     public OptionsCallbacks,
                     public OptionsSetters,
                     private juce::FocusChangeListener
{
public:
    OptionsPanel();
    ~OptionsPanel() override;

    /** The scrolled area that holds every page control and paints the current page. */
    class Content : public juce::Component
    {
    public:
        explicit Content (OptionsPanel& owner);

        /** A press in a toggle area flips its switch as a click on it would; any other press
            goes to the current page. */
        void mouseDown (const juce::MouseEvent& event) override;
        void paint (juce::Graphics& g) override;

    private:
        OptionsPanel& panel;
    };

    //==============================================================================
    /** Shows the page from its top. */
    void selectPage (int pageIndex);
    int getCurrentPage() const noexcept { return currentPage; }

    /** Lays the current page out again where it is scrolled to; pages call it when the rows they
        show change. */
    void relayoutKeepingScroll();

    /** The sidebar's rows for the current query; clamps the sidebar's scroll first. */
    std::vector<SidebarRow> findPages();

    /** The sidebar: up to 208 px wide, down to the footer. */
    juce::Rectangle<int> getSidebarArea() const;

    /** Lays the current page out at that width (at least 320) and sizes the content to it. */
    void layoutPages (int contentWidth);

    void paintContent (juce::Graphics& g);

    /** The search box's and the pages' colours from the theme. */
    void applyColours();

    /** See OptionsFooter; the panel lays out again. */
    void setUpdateState (bool supported, bool available) override;
    void repaintPanel() override { repaint(); }
    void resetUpdateButton();

    /** Makes the page the one shown at that index. Its controls must already be children of the
        content; their sliders stop taking the mouse wheel, which scrolls the page instead. */
    void installPage (int pageIndex, std::unique_ptr<OptionsPage> page);

    /** The page installed at that index, or null. */
    OptionsPage* getPage (int pageIndex) const;

    /** "Reveal log" shows a file or folder through this; replaceable, so tests can watch it. */
    std::function<void (const juce::File&)> revealInFileBrowser = [] (const juce::File& file) { revealWithDefaultApplication (file); };

    //==============================================================================
    Content& getContent() noexcept { return content; }
    juce::Viewport& getViewport() noexcept { return viewport; }
    OptionsSearch& getSearch() noexcept { return search; }
    OptionsFooter& getFooter() noexcept { return footer; }
    const OptionsPageLayout& getPageLayout() const noexcept { return pageLayout; }
    const juce::String& getPageTitle() const noexcept { return pageTitle; }
    const juce::String& getPageSubtitle() const noexcept { return pageSubtitle; }

    //==============================================================================
    /** A press on a page row of the sidebar selects that page. */
    void mouseDown (const juce::MouseEvent& event) override;
    /** Over the sidebar the wheel scrolls its list. */
    void mouseWheelMove (const juce::MouseEvent& event, const juce::MouseWheelDetails& wheel) override;
    void lookAndFeelChanged() override;
    /** Space opens the list of the combo box that has the keyboard, as Return does. */
    bool keyPressed (const juce::KeyPress& key) override;
    /** The sidebar's stops, then the page's in reading order, then the footer's; the first takes
        the keyboard where nothing in a part has it. */
    std::unique_ptr<juce::ComponentTraverser> createKeyboardFocusTraverser() override;
    void paint (juce::Graphics& g) override;
    /** The magnifier over the search box. */
    void paintOverChildren (juce::Graphics& g) override;
    void resized() override;

    /** A change of the device manager: the devices are read again, and the pages show them and
        lay out again. */
    void changeListenerCallback (juce::ChangeBroadcaster* source) override;

    /** The MIDI keyboards list of the Devices page: one row per MIDI input, checked while the
        device manager has it enabled. */
    int getNumRows() override;
    void paintListBoxItem (int row, juce::Graphics& g, int width, int height, bool selected) override;
    /** Asks the editor to switch the input over (or the manager itself when no one listens). */
    void listBoxItemClicked (int row, const juce::MouseEvent& event) override;
    /** Return or Space on the list's current row: as a click on it. */
    void returnKeyPressed (int row) override;

protected:
    void mirrorsChanged (Refresh refresh) override;

private:
    OptionsPage* shownPage() const { return pages[(size_t) currentPage].get(); }
    /** Switches the row's MIDI input over; whether there was one to switch. */
    bool toggleMidiInput (int row);
    /** After the query or the sidebar's scroll changed: its stops move with its rows. */
    void sidebarChanged();
    /** Scrolls the page, or the sidebar, to show the control that took the keyboard. */
    void globalFocusChanged (juce::Component* focused) override;

    Content content { *this };
    juce::Viewport viewport;
    OptionsSearch search { *this };
    SidebarStops sidebarStops;
    OptionsFooter footer { *this, *this, revealInFileBrowser };
    OptionsPageLayout pageLayout;
    std::array<std::unique_ptr<OptionsPage>, numOptionsPages> pages;
    /** The pages' controls that a layout has placed, which each layout shows or hides. */
    std::vector<juce::Component::SafePointer<juce::Component>> placedControls;
    int currentPage = 0;
    juce::String pageTitle, pageSubtitle;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (OptionsPanel)
};
