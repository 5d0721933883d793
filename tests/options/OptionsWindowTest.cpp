/*
 * Runs the real Options window around a panel that outlives it. The window borrows the panel as
 * its content and lends it a look for as long as it is open, so page, query and scroll live in the
 * panel and survive closing and opening again. Tests open the window through the fixture, act on
 * the panel or its footer, and flush the message queue before they look at the result. Closing
 * deletes the window, which is why a null pointer is the sign that it closed.
 */
#include "canvas/kit/look/OndelaLookAndFeel.h"
#include "engine/support/Log.h"
#include "options/OptionsWindow.h"
#include "tests/options/OptionsTestSupport.h"

#include <cstdlib>
#include <iostream>

using namespace optionstest;

namespace
{
class OptionsWindowTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        testsupport::prepareDisplayForWindows();
        resetLook();
    }

    /** Opens the window as the editor does, deleting it when it asks to close. */
    void open()
    {
        // The window takes the panel and the look by reference, so both have to be there before it
        // and stay until it is gone.
        window = std::make_unique<OptionsWindow> (panel, lookAndFeel);
        // The callback deletes the window that is calling it, so it does nothing after the reset.
        window->onClose = [this] { window.reset(); };
        flushMessages();
    }

    VocabularyPage& installTallPage()
    {
        auto page = std::make_unique<VocabularyPage> (panel.getContent());
        page->extraHeight = 900;
        // The reference is taken before the move, which leaves the local pointer null. It is good
        // for as long as the panel keeps this page at index 4.
        auto& installed = *page;
        panel.installPage (4, std::move (page));
        return installed;
    }

    // Members are destroyed in reverse order: the window goes first, while the panel it shows and
    // the look it uses are still alive.
    OndelaLookAndFeel lookAndFeel;
    OptionsPanel panel;
    std::unique_ptr<OptionsWindow> window;
};
} // namespace

TEST_F (OptionsWindowTest, OpensCentredAt820By640WithItsLimits)
{
    open();
    ASSERT_NE (window, nullptr);
    EXPECT_EQ (window->getName(), "Options");
    EXPECT_TRUE (window->isOnDesktop());
    EXPECT_TRUE (window->isVisible());
    EXPECT_TRUE (window->isUsingNativeTitleBar());
    EXPECT_EQ (window->getBackgroundColour(), theme().popupBackground);
    EXPECT_EQ (&window->getLookAndFeel(), &lookAndFeel);

    // Without a window manager the native title bar has no frame: the panel fills the window.
    EXPECT_EQ (window->getWidth(), 820);
    EXPECT_EQ (window->getHeight(), 640);
    EXPECT_EQ (window->getContentComponent(), &panel);
    EXPECT_EQ (panel.getBounds(), juce::Rectangle<int> (0, 0, 820, 640));
    EXPECT_TRUE (panel.isVisible());

    const auto screen = juce::Desktop::getInstance().getDisplays().getPrimaryDisplay()->userArea;
    // Centred, with room above it for a window manager's title bar.
    const auto bounds = window->getScreenBounds();
    EXPECT_EQ (bounds.getCentreX(), screen.getCentreX()) << screen.toString();
    // The height may be up to 20 px off centre, because the window has to leave at least 30 px
    // above it for a title bar.
    EXPECT_NEAR (bounds.getCentreY(), screen.getCentreY(), 20) << screen.toString();
    EXPECT_GE (bounds.getY(), screen.getY() + 30) << screen.toString();

    auto* limits = window->getConstrainer();
    ASSERT_NE (limits, nullptr);
    EXPECT_EQ (limits->getMinimumWidth(), 660);
    EXPECT_EQ (limits->getMinimumHeight(), 620);
    EXPECT_EQ (limits->getMaximumWidth(), 1100);
    EXPECT_EQ (limits->getMaximumHeight(), 1000);
    EXPECT_TRUE (window->isResizable());

    const auto flags = window->getDesktopWindowStyleFlags();
    EXPECT_NE (flags & juce::ComponentPeer::windowHasCloseButton, 0);
    EXPECT_EQ (flags & juce::ComponentPeer::windowHasMinimiseButton, 0);
    EXPECT_EQ (flags & juce::ComponentPeer::windowHasMaximiseButton, 0);
    EXPECT_NE (flags & juce::ComponentPeer::windowIsResizable, 0);

    // One request that breaks both limits: the width is raised from 400 to 660 and the height cut
    // from 2000 to 1000.
    window->setBoundsConstrained ({ 0, 0, 400, 2000 });
    EXPECT_EQ (window->getWidth(), 660);
    EXPECT_EQ (window->getHeight(), 1000);
}

TEST_F (OptionsWindowTest, ClosingKeepsThePageTheQueryAndTheScroll)
{
    // The page needs its extra 900 px, as otherwise the view could not scroll as far as 300.
    installTallPage();
    open();
    panel.selectPage (4);
    typeQuery (panel, "Glow");
    panel.getViewport().setViewPosition (0, 300);
    // A viewport clamps a position it cannot reach, so this has to hold before the window closes,
    // or the comparison after reopening would say nothing.
    ASSERT_EQ (panel.getViewport().getViewPositionY(), 300);

    window->closeButtonPressed();
    EXPECT_EQ (window, nullptr);
    EXPECT_EQ (panel.getParentComponent(), nullptr) << "the panel is only taken out";
    EXPECT_EQ (panel.getCurrentPage(), 4);
    // The query is kept in lower case for matching, while the box keeps the text as typed: "glow"
    // here and "Glow" below.
    EXPECT_EQ (panel.getSearch().getQuery(), "glow");

    open();
    EXPECT_EQ (window->getContentComponent(), &panel);
    EXPECT_EQ (panel.getCurrentPage(), 4);
    EXPECT_EQ (panel.getSearch().getBox().getText(), "Glow");
    EXPECT_EQ (pageTitles (panel.findPages()), juce::StringArray ("Interface"));
    EXPECT_EQ (panel.getViewport().getViewPositionY(), 300);
}

TEST_F (OptionsWindowTest, CancelAndDoneCloseTheWindowAndUndoNothing)
{
    for (auto* button : { &panel.getFooter().cancel, &panel.getFooter().done })
    {
        SCOPED_TRACE (button->getButtonText());
        // Made before the setters below, so the total of 1 at the end also shows that setTheme()
        // and setGutter() called nothing back.
        RecordingCallbacks recorded (panel);
        // Set after the recorder, so that this is the handler in place when the button is clicked.
        // It counts the call itself and closes the window, as the panel does not own it.
        panel.onClose = [this, &recorded]
        {
            ++recorded.calls["onClose"];
            window.reset();
        };
        panel.setTheme (1, 0xFF3DDC8A);
        panel.setGutter (12);
        open();

        // triggerClick() only posts the click as a message, so the handler runs in the flush that
        // follows.
        button->triggerClick();
        flushMessages();
        EXPECT_EQ (window, nullptr);
        EXPECT_EQ (recorded.calls["onClose"], 1);
        EXPECT_EQ (recorded.total(), 1);
        // The values set before opening still stand after Cancel as well as after Done: neither
        // button rolls anything back.
        EXPECT_EQ (panel.getMirrors().themeMode, 1);
        EXPECT_EQ (panel.getMirrors().accent, 0xFF3DDC8Au);
        EXPECT_EQ (panel.getMirrors().gutter, 12);
    }
}

TEST_F (OptionsWindowTest, TheWindowGivesThePanelBackToTheDefaultLookAndFeel)
{
    open();
    EXPECT_EQ (&panel.getLookAndFeel(), &lookAndFeel);
    window.reset();
    // The panel goes on without the window, so it must not keep a look that belonged to the
    // window's time on screen.
    EXPECT_NE (&panel.getLookAndFeel(), &lookAndFeel);
}

TEST_F (OptionsWindowTest, RevealLogShowsTheLogFileOrItsFolderWhenItIsGone)
{
    ensureLogging();
    // Writing a line makes sure that there is a file to reveal first and to delete later.
    logLine ("Options: a line so that the log exists");
    const auto logFile = getLogFile();
    ASSERT_TRUE (logFile.existsAsFile());

    juce::Array<juce::File> revealed;
    // Replaces the call that would open a file browser on the machine running the test, and keeps
    // the targets in order.
    panel.revealInFileBrowser = [&revealed] (const juce::File& file) { revealed.add (file); };
    open();

    panel.getFooter().revealLog.triggerClick();
    flushMessages();
    ASSERT_EQ (revealed.size(), 1);
    EXPECT_EQ (revealed[0], logFile);

    // The target is worked out at each click, not once: the same button gives the folder as soon
    // as the file is gone.
    ASSERT_TRUE (logFile.deleteFile());
    panel.getFooter().revealLog.triggerClick();
    flushMessages();
    ASSERT_EQ (revealed.size(), 2);
    EXPECT_EQ (revealed[1], logFile.getParentDirectory());
    EXPECT_TRUE (revealed[1].isDirectory());
}

// A log, once set up, stays for the whole process, and other tests of the program may have set
// it up already: the click is tried in a fresh process of this test alone.
TEST_F (OptionsWindowTest, RevealLogDoesNothingWithoutALog)
{
    // A failed expectation inside the child process would not reach the parent's results. The
    // faults are therefore gathered as text, written to the error stream and turned into the exit
    // code, which is what the parent checks.
    EXPECT_EXIT ({
                     juce::String faults;
                     if (getLogFile() != juce::File())
                         faults << "the process has a log\n";
                     int reveals = 0;
                     panel.revealInFileBrowser = [&reveals] (const juce::File&) { ++reveals; };
                     panel.getFooter().revealLog.triggerClick();
                     flushMessages();
                     if (reveals != 0)
                         faults << "the click revealed something\n";
                     if (logRevealTarget ({}) != juce::File())
                         faults << "no log gives a target\n";
                     std::cerr << faults;
                     std::exit (faults.isEmpty() ? 0 : 1);
                 },
                 testing::ExitedWithCode (0), "");
}
