#include "tests/canvas/editing/EditBarTestSupport.h"
#include "tests/canvas/window/OwnDisplay.h"

#include <gtest/gtest.h>

using namespace editbartest;
using testsupport::await;

namespace
{
// The bar in a window, as in the editor, so that its fields can take the keyboard focus. The tests
// run on a display of their own, where no other test takes the focus away.
struct BarInWindow
{
    BarInWindow()
    {
        testsupport::prepareDisplayForWindows();
        window.setBounds (40, 40, 1100, 44);
        window.addToDesktop (juce::ComponentPeer::windowAppearsOnTaskbar);
        window.setVisible (true);
        window.addAndMakeVisible (bar);
        bar.setBounds (window.getLocalBounds());
        bar.setShownSize (1100, 740);

        // In front, as the editor is while the user works in it: menus close when it is not.
        EXPECT_TRUE (await ([&] { window.toFront (true); return juce::Process::isForegroundProcess(); }));
    }

    ~BarInWindow()
    {
        // Closed menus are deleted by a message: they go before the look-and-feel they use.
        juce::PopupMenu::dismissAllActiveMenus();
        EXPECT_TRUE (await ([] { return juce::Desktop::getInstance().getNumComponents() == 1; }));
    }

    /** Focuses the field and types over its text, as a person would. */
    void typeInto (EditBar::NumberField& field, const juce::String& text)
    {
        field.grabKeyboardFocus();
        ASSERT_TRUE (field.hasKeyboardFocus (true));
        field.selectAll();
        field.insertTextAtCaret (text);
    }

    /** The newest window on the desktop that is neither the bar's nor a tooltip: the open menu. */
    juce::Component* openMenu() const
    {
        auto& desktop = juce::Desktop::getInstance();
        for (int i = desktop.getNumComponents(); --i >= 0;)
            if (auto* c = desktop.getComponent (i); c != &window && c->isShowing() && c->isCurrentlyModal())
                return c;
        return nullptr;
    }

    /** Opens the ratio menu with the button; its items as a screen reader reads them, "16:9" or
        "[16:9]" when ticked, joined by "|". */
    juce::String openRatioMenu (EditBar& menuBar)
    {
        partsOf (menuBar).ratio->onClick();
        if (! await ([&] { return openMenu() != nullptr; }))
            return "no menu";
        juce::StringArray items;
        for (auto* item : openMenu()->getChildren())
            if (auto* handler = item->getAccessibilityHandler(); handler != nullptr && handler->getRole() == juce::AccessibilityRole::menuItem)
                items.add (handler->getCurrentState().isChecked() ? "[" + handler->getTitle() + "]" : handler->getTitle());
        return items.joinIntoString ("|");
    }

    /** Chooses the open menu's item with this text, as a click on it would; empty dismisses it. */
    bool choose (const juce::String& text)
    {
        auto* menu = openMenu();
        if (menu == nullptr)
            return false;
        if (text.isEmpty())
            menu->keyPressed (juce::KeyPress (juce::KeyPress::escapeKey));
        else
            for (auto* item : menu->getChildren())
                if (auto* handler = item->getAccessibilityHandler(); handler != nullptr && handler->getTitle() == text)
                    handler->getActions().invoke (juce::AccessibilityActionType::press);
        return await ([&] { return openMenu() == nullptr; });
    }

    Look look;
    juce::Component window;
    EditBar bar;
    Parts parts = partsOf (bar);
    Recorder recorder { bar };
};

const juce::KeyPress enter (juce::KeyPress::returnKey);
const juce::KeyPress escape (juce::KeyPress::escapeKey);
} // namespace

TEST (EditBarWindow, AnIncomingSizeLeavesTheFieldBeingTypedIn)
{
    if (! owndisplay::runsScenarioHere())
        return;
    BarInWindow f;

    f.typeInto (*f.parts.width, "12");
    f.bar.setShownSize (1300, 800);
    EXPECT_EQ (f.parts.width->getText(), "12");
    EXPECT_EQ (f.parts.height->getText(), "800");
    EXPECT_EQ (f.recorder.take(), "");
}

TEST (EditBarWindow, ReturnCommitsAndTheFocusLossThatFollowsCommitsTheSameSize)
{
    if (! owndisplay::runsScenarioHere())
        return;
    BarInWindow f;

    f.typeInto (*f.parts.width, "1280");
    f.parts.width->keyPressed (enter);
    EXPECT_TRUE (await ([&] { return f.recorder.calls.size() == 2; }));
    EXPECT_FALSE (f.parts.width->hasKeyboardFocus (true));
    EXPECT_EQ (f.recorder.take(), "size 1280x740; size 1280x740");

    // Leaving a field commits what it holds.
    f.typeInto (*f.parts.height, "50");
    f.parts.width->grabKeyboardFocus();
    EXPECT_TRUE (await ([&] { return f.recorder.calls.size() == 1; }));
    EXPECT_EQ (f.recorder.take(), "size 1280x200");
}

TEST (EditBarWindow, EscapeRestoresTheShownSizeAndTheFocusLossCommitsIt)
{
    if (! owndisplay::runsScenarioHere())
        return;
    BarInWindow f;

    f.typeInto (*f.parts.width, "1234");
    f.bar.setShownSize (1300, 800);
    f.parts.width->keyPressed (escape);
    EXPECT_TRUE (await ([&] { return f.recorder.calls.size() == 1; }));
    EXPECT_EQ (f.parts.width->getText() + "x" + f.parts.height->getText(), "1300x800");
    EXPECT_EQ (f.recorder.take(), "size 1300x800");
}

TEST (EditBarWindow, TheRatioMenuLocksAPresetAndIgnoresTheLockedOneAndADismissal)
{
    if (! owndisplay::runsScenarioHere())
        return;
    BarInWindow f;

    struct Case { const char* choice; const char* shownItems; const char* calls; const char* label; };
    const Case cases[] = {
        { "4:3", "[Free]|16:9|9:16|1:1|4:5|4:3", "ratio 1.3333", "4:3" },
        { "4:3", "Free|16:9|9:16|1:1|4:5|[4:3]", "", "4:3" },          // already locked
        { "", "Free|16:9|9:16|1:1|4:5|[4:3]", "", "4:3" },             // dismissed
        { "16:9", "Free|16:9|9:16|1:1|4:5|[4:3]", "ratio 1.7778", "16:9" },
        { "Free", "Free|[16:9]|9:16|1:1|4:5|4:3", "ratio 0.0000", "Free" },
        { "Free", "[Free]|16:9|9:16|1:1|4:5|4:3", "", "Free" },
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE (juce::String ("choosing \"") + c.choice + "\"");
        EXPECT_EQ (f.openRatioMenu (f.bar), c.shownItems);
        ASSERT_TRUE (f.choose (c.choice));
        // The answer comes as a message; an ignored one is awaited a little.
        const bool called = c.calls[0] != 0;
        EXPECT_EQ (await ([&] { return ! f.recorder.calls.isEmpty(); }, called ? 5000 : 200), called);
        EXPECT_EQ (f.recorder.take(), c.calls);
        EXPECT_EQ (f.parts.ratio->getButtonText(), c.label);
    }

    // A ratio that is no preset ticks nothing.
    f.bar.setLockedRatio (1.5);
    EXPECT_EQ (f.openRatioMenu (f.bar), "Free|16:9|9:16|1:1|4:5|4:3");
    ASSERT_TRUE (f.choose (""));
}

TEST (EditBarWindow, AMenuAnsweredAfterItsBarIsGoneIsDropped)
{
    if (! owndisplay::runsScenarioHere())
        return;
    BarInWindow f;

    auto doomed = std::make_unique<EditBar>();
    f.window.addAndMakeVisible (*doomed);
    doomed->setBounds (f.window.getLocalBounds());
    int calls = 0;
    doomed->onRatioChanged = [&] (double) { ++calls; };

    EXPECT_EQ (f.openRatioMenu (*doomed), "[Free]|16:9|9:16|1:1|4:5|4:3");
    doomed.reset();
    EXPECT_TRUE (f.choose ("16:9"));
    testsupport::runMessageLoop (100);
    EXPECT_EQ (calls, 0);
}
