#pragma once
#include "options/OptionsStyle.h"
#include "options/pages/interface/InterfacePage.h"
#include "options/pages/layout/LayoutPage.h"
#include "options/pages/meterGradient/MeterGradientPage.h"
#include "options/pages/textNotes/TextNotesPage.h"
#include "tests/options/OptionsTestSupport.h"

// Helpers shared by the tests of the options pages.
namespace pagestest
{
/** The sidebar and the viewport's scroll bar margin: a panel this much wider than a content width
    lays its pages out at that width. */
inline constexpr int panelMargin = 208 + 12;

/** The panel's installed page of that type. */
template <typename Page>
Page& pageOf (OptionsPanel& panel)
{
    auto* page = dynamic_cast<Page*> (panel.getPage (Page::pageIndex));
    if (page == nullptr)
        throw std::logic_error ("page not installed");
    return *page;
}

/** Sizes the panel so that its pages lay out at that content width, and shows the page. */
inline void showPageAt (OptionsPanel& panel, int pageIndex, int contentWidth, int height = 640)
{
    panel.setSize (contentWidth + panelMargin, height);
    panel.selectPage (pageIndex);
}

/** A press at the point of the page content, with the left button or the right one. */
inline void pressContent (OptionsPanel& panel, juce::Point<int> point, bool rightButton = false)
{
    auto& content = panel.getContent();
    const auto now = juce::Time::getCurrentTime();
    const auto position = point.toFloat();
    const auto mods = rightButton ? juce::ModifierKeys::rightButtonModifier : juce::ModifierKeys::leftButtonModifier;
    content.mouseDown ({ juce::Desktop::getInstance().getMainMouseSource(), position, mods, 0.0f, 0.0f, 0.0f, 0.0f, 0.0f,
                         &content, &content, now, position, now, 1, false });
}

/** The top-level windows of that type on the desktop. */
template <typename Window>
std::vector<Window*> desktopWindowsOf()
{
    std::vector<Window*> found;
    auto& desktop = juce::Desktop::getInstance();
    for (int i = 0; i < desktop.getNumComponents(); ++i)
        if (auto* window = dynamic_cast<Window*> (desktop.getComponent (i)))
            found.push_back (window);
    return found;
}

/** The first child of that type that passes the test, searched depth first. */
template <typename Child>
Child* findChild (juce::Component& parent, const std::function<bool (Child&)>& passes = [] (Child&) { return true; })
{
    for (auto* child : parent.getChildren())
    {
        if (auto* found = dynamic_cast<Child*> (child); found != nullptr && passes (*found))
            return found;
        if (auto* found = findChild<Child> (*child, passes))
            return found;
    }
    return nullptr;
}

/** The page content painted whole, in an image of its size. */
inline juce::Image paintContent (OptionsPanel& panel)
{
    return canvastest::paintComponent (panel.getContent(), optionsStyle::panelBackground());
}
} // namespace pagestest
