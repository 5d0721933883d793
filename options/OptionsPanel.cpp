/*
 * Runs the options panel: a searchable sidebar, one scrolled page at a time and a footer. Choosing
 * a page leads through selectPage to resized and layoutPages, where the page fills pageLayout;
 * painting, presses on toggle texts and the showing of controls then work from that record until
 * the next layout. Sidebar rows come from findPages for drawing, hit testing and Tab stops alike,
 * so these agree on positions. mirrorsChanged hands the shared mirrors to every installed page,
 * shown or not. The panel also follows the keyboard focus, to scroll the focused control or row
 * into view.
 */
#include "options/OptionsPanel.h"
#include "canvas/kit/controls/TabOrder.h"
#include "canvas/kit/controls/TabStop.h"
#include "canvas/kit/controls/ToggleSwitch.h"
#include "engine/devices/midi/MidiDevices.h"
#include "options/KeyboardReach.h"
#include "options/OptionsPainting.h"
#include "options/OptionsStyle.h"
#include "options/pages/about/AboutPage.h"
#include "options/pages/audioRecording/AudioRecordingPage.h"
#include "options/pages/devices/DevicesPage.h"
#include "options/pages/interface/InterfacePage.h"
#include "options/pages/layout/LayoutPage.h"
#include "options/pages/devices/ListRowPainting.h"
#include "options/pages/meterGradient/MeterGradientPage.h"
#include "options/pages/metronome/MetronomePage.h"
#include "options/pages/statusBar/StatusBarPage.h"
#include "options/pages/textNotes/TextNotesPage.h"
#include "options/pages/videoStreaming/VideoStreamingPage.h"

namespace
{
constexpr int sidebarWidth = 208, searchBoxBottom = 46, minimumContentWidth = 320;
constexpr int scrollBarThickness = 10, contentInset = 12, contentBottomMargin = 24;
constexpr float wheelStep = 60.0f;
// Tab's round: the search box, the sidebar's rows, the page; then the footer, which has no order.
constexpr int searchFocusOrder = 1, sidebarFocusOrder = 2, pageFocusOrder = 3;
// Above and below a control the page scrolls to show, so that its ring shows too.
constexpr int ringRoom = 8;

/** How far a view must move down (up, where negative) to show the area, as little as it can, its
    start first where it does not fit. */
int scrollToShow (juce::Range<int> view, juce::Range<int> area)
{
    if (area.getStart() < view.getStart())
        return area.getStart() - view.getStart();
    // For a view of 0 to 100, an area of 120 to 150 gives min(120, 50) = 50, just enough to show
    // it; one of 120 to 260 gives min(120, 160) = 120, which puts its start at the top.
    if (area.getEnd() > view.getEnd())
        return juce::jmin (area.getStart() - view.getStart(), area.getEnd() - view.getEnd());
    return 0;
}
} // namespace

OptionsPanel::Content::Content (OptionsPanel& owner)
    : panel (owner)
{
}

void OptionsPanel::Content::mouseDown (const juce::MouseEvent& event)
{
    // The layout's rectangles are in the content's coordinates, as the event's position is. The
    // text of a disabled switch still takes the press, so the page does not receive it as one of
    // its own.
    if (auto* toggle = panel.pageLayout.toggleAt (event.getPosition()))
    {
        if (toggle->isEnabled())
            toggle->setOn (! toggle->isOn(), true);
        return;
    }
    if (auto* page = panel.shownPage())
        page->contentPressed (event);
}

void OptionsPanel::Content::paint (juce::Graphics& g)
{
    panel.paintContent (g);
}

//==============================================================================
OptionsPanel::OptionsPanel()
    : OptionsSetters (static_cast<const OptionsCallbacks&> (*this), static_cast<juce::ChangeListener&> (*this)),
      sidebarStops (*this, sidebarFocusOrder)
{
    viewport.setViewedComponent (&content, false);
    viewport.setScrollBarsShown (true, false);
    viewport.setScrollBarThickness (scrollBarThickness);
    viewport.setExplicitFocusOrder (pageFocusOrder);
    // No stop of its own: it scrolls to the control that Tab gives the keyboard to.
    viewport.setWantsKeyboardFocus (false);
    addAndMakeVisible (viewport);

    search.getBox().setExplicitFocusOrder (searchFocusOrder);
    search.onSidebarChanged = [this] { sidebarChanged(); };
    search.onPageChosen = [this] (int page) { selectPage (page); };
    sidebarStops.onChosen = [this] (int page) { selectPage (page); };

    const OptionsPageHost host { *this, mirrors };
    // The slot numbers are positions in optionsPages. Each call ends in resized(), so layouts
    // already run while later slots are empty, and layoutPages has to cope with a missing page.
    installPage (0, std::make_unique<DevicesPage> (*this, mirrors));
    installPage (1, std::make_unique<MetronomePage> (*this));
    installPage (AudioRecordingPage::pageIndex, std::make_unique<AudioRecordingPage> (host));
    installPage (VideoStreamingPage::pageIndex, std::make_unique<VideoStreamingPage> (host));
    installPage (InterfacePage::pageIndex, std::make_unique<InterfacePage> (host));
    installPage (MeterGradientPage::pageIndex, std::make_unique<MeterGradientPage> (host));
    installPage (TextNotesPage::pageIndex, std::make_unique<TextNotesPage> (host));
    installPage (LayoutPage::pageIndex, std::make_unique<LayoutPage> (host));
    installPage (8, std::make_unique<StatusBarPage> (*this, mirrors));
    installPage (9, std::make_unique<AboutPage> (*this));

    applyColours();
    juce::Desktop::getInstance().addFocusChangeListener (this);
}

OptionsPanel::~OptionsPanel()
{
    // Desktop keeps a plain pointer to its listener, so a focus change after the panel is gone
    // would call into freed memory.
    juce::Desktop::getInstance().removeFocusChangeListener (this);
}

//==============================================================================
void OptionsPanel::selectPage (int pageIndex)
{
    currentPage = juce::jlimit (0, numOptionsPages - 1, pageIndex);
    viewport.setViewPosition (0, 0);
    resized();
    repaint();
}

void OptionsPanel::relayoutKeepingScroll()
{
    // Read first, because layoutPages puts the content back at 0, 0 and so scrolls to the top. The
    // viewport limits the restored position if the page has become shorter.
    const auto scrolledTo = viewport.getViewPositionY();
    layoutPages (content.getWidth());
    resized();
    viewport.setViewPosition (0, scrolledTo);
}

std::vector<SidebarRow> OptionsPanel::findPages()
{
    return search.rows (getHeight());
}

juce::Rectangle<int> OptionsPanel::getSidebarArea() const
{
    return { 0, 0, juce::jmin (getWidth(), sidebarWidth), getHeight() - juce::jmin (getHeight(), OptionsFooter::bandHeight) };
}

void OptionsPanel::layoutPages (int contentWidth)
{
    const auto width = juce::jmax (contentWidth, minimumContentWidth);
    pageLayout.start (width);

    const auto& info = optionsPages[(size_t) currentPage];
    pageTitle = info.title;
    pageSubtitle = info.subtitle != nullptr ? juce::String (info.subtitle) : juce::String();

    if (auto* page = shownPage())
        page->layOut (pageLayout);

    // A control shows while the layout places it. What no layout has placed is left as it is: a
    // page's control waits hidden for its first place, and JUCE puts the ring of the control with
    // the keyboard into the content too.
    std::erase_if (placedControls, [] (const auto& control) { return control == nullptr; });
    for (auto* child : content.getChildren())
    {
        // A control that an earlier page placed and this one does not is known but unplaced, so it
        // is hidden here. Only direct children of the content are looked at.
        const auto placed = pageLayout.wasPlaced (child);
        const auto known = std::find (placedControls.begin(), placedControls.end(), child) != placedControls.end();
        if (placed && ! known)
            placedControls.emplace_back (child);
        if (placed || known)
            child->setVisible (placed);
    }

    // The cursor's top stands below what was laid out, so it marks the end of the page: 500 gives
    // 524. A short page is stretched to the viewport's height, so that its background and presses
    // cover the whole view.
    const auto bottom = pageLayout.cursor.getArea().getY() + contentBottomMargin;
    content.setBounds (0, 0, width, juce::jmax (bottom, viewport.getHeight()));
    // The page's controls, and those it made as it laid out (a list's rows), with the rest.
    reachEveryControlByKeys (*this);
}

// Later calls paint over earlier ones: cards, then their texts, then the page's own drawing.
// Sections and items are those of the last layoutPages, so changed rows need a layout before a
// repaint.
void OptionsPanel::paintContent (juce::Graphics& g)
{
    g.fillAll (optionsStyle::panelBackground());
    paintPageHeading (g, pageTitle, pageSubtitle, content.getLocalBounds());
    paintSections (g, pageLayout.getSections());
    paintRowItems (g, pageLayout.getItems());
    if (auto* page = shownPage())
        page->paint (g);
}

void OptionsPanel::applyColours()
{
    search.applyColours();
    for (auto& page : pages)
        if (page != nullptr)
            page->applyColours();
}

//==============================================================================
void OptionsPanel::setUpdateState (bool supported, bool available)
{
    footer.setUpdateState (supported, available);
    resized();
    repaint();
}

void OptionsPanel::resetUpdateButton()
{
    footer.resetUpdateButton();
}

void OptionsPanel::installPage (int pageIndex, std::unique_ptr<OptionsPage> page)
{
    jassert (juce::isPositiveAndBelow (pageIndex, numOptionsPages));
    pages[(size_t) pageIndex] = std::move (page);

    // With its own wheel handling off, a slider passes the wheel on to the viewport, so scrolling
    // the page with the mouse over it does not change its value. Sliders of earlier pages are met
    // again without further effect.
    for (auto* child : content.getChildren())
        if (auto* slider = dynamic_cast<juce::Slider*> (child))
            slider->setScrollWheelEnabled (false);

    if (auto& installed = pages[(size_t) pageIndex])
    {
        installed->applyColours();
        installed->showMirrors (mirrors);
    }
    resized();
}

OptionsPage* OptionsPanel::getPage (int pageIndex) const
{
    return juce::isPositiveAndBelow (pageIndex, numOptionsPages) ? pages[(size_t) pageIndex].get() : nullptr;
}

//==============================================================================
void OptionsPanel::mouseDown (const juce::MouseEvent& event)
{
    // Rows scrolled under the search box or the footer are not showing.
    if (! getSidebarArea().withTrimmedTop (searchBoxBottom).contains (event.getPosition()))
        return;

    for (const auto& row : findPages())
    {
        if (row.kind == SidebarRow::pageRow && row.bounds.contains (event.getPosition()))
        {
            // selectPage scrolls to the top, so a press on the page already shown is ignored and
            // the page keeps its scroll position.
            if (row.page != currentPage)
                selectPage (row.page);
            break;
        }
    }
}

void OptionsPanel::mouseWheelMove (const juce::MouseEvent& event, const juce::MouseWheelDetails& wheel)
{
    if (getSidebarArea().contains (event.getPosition()))
    {
        // A deltaY of 0.5 scrolls by 30 px; positive amounts move the rows down. The Tab stops
        // have to follow the rows, which sidebarChanged sees to.
        search.scrollBy (juce::roundToInt (wheelStep * wheel.deltaY));
        sidebarChanged();
    }
    else
    {
        Component::mouseWheelMove (event, wheel);
    }
}

void OptionsPanel::lookAndFeelChanged()
{
    applyColours();
    relayoutKeepingScroll();
}

bool OptionsPanel::keyPressed (const juce::KeyPress& key)
{
    auto* box = dynamic_cast<juce::ComboBox*> (getCurrentlyFocusedComponent());
    if (box == nullptr || ! isParentOf (box) || ! isPressKey (key))
        return false;
    box->showPopup();
    return true;
}

std::unique_ptr<juce::ComponentTraverser> OptionsPanel::createKeyboardFocusTraverser()
{
    return std::make_unique<TabOrder> (*this, std::vector<const juce::Component*> { &content }, std::vector<const juce::Component*> {},
                                       TabOrder::Default::firstStop);
}

void OptionsPanel::paint (juce::Graphics& g)
{
    g.fillAll (optionsStyle::panelBackground());
    paintSidebar (g, getSidebarArea(), findPages(), currentPage);
    paintFooterBand (g, getLocalBounds().removeFromBottom (OptionsFooter::bandHeight));
}

void OptionsPanel::paintOverChildren (juce::Graphics& g)
{
    // Drawn after the children, because the search box would cover it if it were part of paint().
    paintSearchMagnifier (g, getSidebarArea());
}

void OptionsPanel::resized()
{
    const auto width = getWidth(), height = getHeight();
    search.layOut();
    sidebarStops.place (findPages());
    footer.layOut (width, height);

    const auto sidebarRight = juce::jmin (width, sidebarWidth);
    viewport.setBounds (sidebarRight, 0, width - sidebarRight, juce::jmax (0, height - OptionsFooter::bandHeight));
    // The viewport needs its bounds first, since layoutPages also reads its height. The inset
    // leaves room for the scroll bar: a panel 720 wide has a viewport of 512 and content of 500,
    // which fits beside the 10 px bar.
    layoutPages (viewport.getWidth() - contentInset);
}

void OptionsPanel::changeListenerCallback (juce::ChangeBroadcaster* source)
{
    if (source != mirrors.deviceManager)
        return;
    // The pages get the mirrors only after the reread, and the layout comes last.
    // Refresh::controls skips the layout in mirrorsChanged, which would lose the scroll position.
    rereadDevices();
    mirrorsChanged (Refresh::controls);
    relayoutKeepingScroll();
}

//==============================================================================
int OptionsPanel::getNumRows()
{
    return mirrors.midiInputs.size();
}

void OptionsPanel::paintListBoxItem (int row, juce::Graphics& g, int width, int height, bool)
{
    // A ListBox may also ask for rows past the last one, to fill its height.
    if (! juce::isPositiveAndBelow (row, mirrors.midiInputs.size()))
        return;
    const auto& input = mirrors.midiInputs.getReference (row);
    const auto enabled = mirrors.deviceManager != nullptr && MidiDevices::get().isInputEnabled (*mirrors.deviceManager, input.identifier);
    paintMidiKeyboardRow (g, width, height, input.name, enabled);
}

void OptionsPanel::listBoxItemClicked (int row, const juce::MouseEvent& event)
{
    if (! toggleMidiInput (row))
        return;

    // The list is found through the pressed component; where that has no ListBox above it, nothing
    // is refreshed.
    if (auto* list = event.eventComponent != nullptr ? event.eventComponent->findParentComponentOfClass<juce::ListBox>() : nullptr)
    {
        list->updateContent();
        list->repaint();
    }
}

void OptionsPanel::returnKeyPressed (int row)
{
    if (toggleMidiInput (row))
        content.repaint();
}

bool OptionsPanel::toggleMidiInput (int row)
{
    auto* manager = mirrors.deviceManager;
    if (manager == nullptr || ! juce::isPositiveAndBelow (row, mirrors.midiInputs.size()))
        return false;

    auto& devices = MidiDevices::get();
    // A copy, not a reference, so it stays valid even if the handler refills mirrors.midiInputs.
    const auto identifier = mirrors.midiInputs.getReference (row).identifier;
    const auto enabled = devices.isInputEnabled (*manager, identifier);
    // A handler takes over the switching entirely; the device is set here only where there is
    // none. The result is true either way and means that the row was valid.
    if (onMidiInputToggle)
        onMidiInputToggle (identifier, ! enabled);
    else
        devices.setInputEnabled (*manager, identifier, ! enabled);
    return true;
}

//==============================================================================
void OptionsPanel::sidebarChanged()
{
    sidebarStops.place (findPages());
    repaint (getSidebarArea());
}

void OptionsPanel::globalFocusChanged (juce::Component* focused)
{
    if (content.isParentOf (focused))
    {
        // The control may sit deeper than a direct child, so its bounds are converted to the
        // content's coordinates, which the view area uses too. A view of 0 to 400 and a control at
        // 390 to 420 give an area of 382 to 428 and a move of 28.
        const auto area = content.getLocalArea (focused, focused->getLocalBounds()).expanded (0, ringRoom);
        const auto move = scrollToShow (viewport.getViewArea().getVerticalRange(), area.getVerticalRange());
        viewport.setViewPosition (0, viewport.getViewPositionY() + move);
        return;
    }

    const auto page = sidebarStops.pageOf (focused);
    if (page < 0)
        return;
    const auto list = getSidebarArea().withTrimmedTop (searchBoxBottom);
    for (const auto& row : findPages())
    {
        if (row.kind != SidebarRow::pageRow || row.page != page)
            continue;
        if (const auto move = scrollToShow (list.getVerticalRange(), row.bounds.expanded (0, ringRoom).getVerticalRange()); move != 0)
        {
            // scrollBy moves the rows, not the view, hence the opposite sign: a view that must go
            // down 20 px needs -20.
            search.scrollBy (-move);
            sidebarChanged();
        }
    }
}

//==============================================================================
void OptionsPanel::mirrorsChanged (Refresh refresh)
{
    JUCE_ASSERT_MESSAGE_THREAD
    for (auto& page : pages)
        if (page != nullptr)
            page->showMirrors (mirrors);

    // Refresh::relayout does both steps, controls neither, and any other value only repaints. The
    // mirrors go to the pages first, so that the layout works from the new values.
    if (refresh == Refresh::relayout)
        resized();
    if (refresh != Refresh::controls)
        repaint();
}
