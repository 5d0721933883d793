/*
 * Closes editors and checks the teardown lines in the log and the shutdown panel left on the
 * desktop. A panel outlives the editor that caused it, so it is state shared by the tests of a
 * process, and those that count panels here first remove old ones. Whether a panel appears depends
 * on the wrapper, on the process being in front and on the area not being empty. The tests vary
 * one of these at a time.
 */
#include "editor/window/ShutdownScreen.h"
#include "tests/canvas/kit/CanvasTestSupport.h"
#include "tests/canvas/kit/DesktopHost.h"
#include "tests/editor/EditorHarness.h"

#include <cstdlib>
#include <gtest/gtest.h>
#include <iostream>

namespace
{
using testsupport::standalone;
using testsupport::plugin;

int shutdownPanelsOnDesktop()
{
    int count = 0;
    auto& desktop = juce::Desktop::getInstance();
    for (int i = 0; i < desktop.getNumComponents(); ++i)
        if (dynamic_cast<ShutdownScreen::Panel*> (desktop.getComponent (i)) != nullptr)
            ++count;
    return count;
}

/** Takes away the panel an earlier test of this process left: each stays until JUCE shuts down. */
void removeLeftShutdownPanel()
{
    auto& desktop = juce::Desktop::getInstance();
    // Runs from the end because deleting a panel takes it off the desktop's list, which would
    // shift the entries still to be visited.
    for (int i = desktop.getNumComponents(); --i >= 0;)
        if (auto* panel = dynamic_cast<ShutdownScreen::Panel*> (desktop.getComponent (i)))
            delete panel;
}

// A standalone editor in a window on the screen, as JUCE's standalone wrapper shows it.
struct ShownStandaloneEditor
{
    ShownStandaloneEditor() : harness (standalone), window ("Sonolume", juce::Colours::black, juce::DocumentWindow::closeButton, false)
    {
        // The window does not own the editor, so the harness can delete it first. The second
        // argument fits the window to the editor's size.
        window.setContentNonOwned (harness.editor.get(), true);
        window.setTopLeftPosition (100, 80);
        window.addToDesktop();
        window.setVisible (true);
    }

    // The wrapper deletes the editor while it is still inside the window.
    void closeEditor()
    {
        // The editor must go while the window is still its parent, as the panel is expected to
        // cover that window. Only then is the window's content cleared.
        harness.editor.reset();
        window.clearContentComponent();
    }

    // Declared before the window, so the editor exists when the window takes it in and, on
    // destruction, the window goes first.
    EditorHarness harness;
    juce::DocumentWindow window;
};
} // namespace

TEST (EditorTeardown, LogsItsStepsBeforeTheProcessorGoes)
{
    for (const auto wrapper : { standalone, plugin })
    {
        const LogWatcher log;
        {
            EditorHarness harness (wrapper);
        }
        // Read after the harness's scope has ended, so the log holds the teardown of both the
        // editor and the processor.
        const auto text = log.newText();
        const auto begin = text.indexOf ("shutdown: editor teardown begin");
        const auto done = text.indexOf ("shutdown: editor teardown done");
        const auto processor = text.indexOf ("shutdown: processor teardown begin");
        EXPECT_GE (begin, 0) << text;
        EXPECT_GT (done, begin) << text;
        EXPECT_GT (processor, done) << text;
        // The begin and done lines both contain this text, so a count of 2 means that neither was
        // written twice.
        EXPECT_EQ (log.count ("shutdown: editor teardown"), 2) << text;
    }
}

TEST (EditorTeardown, ThePluginShowsNoShutdownPanel)
{
    testsupport::prepareDisplayForWindows();
    removeLeftShutdownPanel();
    EditorHarness harness (plugin);
    juce::DocumentWindow window ("Host", juce::Colours::black, 0, false);
    window.setContentNonOwned (harness.editor.get(), true);
    window.addToDesktop();
    window.setVisible (true);
    // Asks for the front place, so that the wrapper type and not a window in the background is
    // what keeps the panel away.
    window.toFront (true);
    testsupport::runMessageLoop (200);

    harness.editor.reset();
    EXPECT_EQ (shutdownPanelsOnDesktop(), 0);
}

TEST (EditorTeardown, ShowsOneShutdownPanelOverTheWindowWhileInFront)
{
    testsupport::prepareDisplayForWindows();
    removeLeftShutdownPanel();
    ShownStandaloneEditor first;
    ASSERT_TRUE (canvastest::bringToFront (first.window)) << "the window did not get the focus";

    // Taken before closing, to compare the panel with the area the window had while the editor was
    // alive.
    const auto windowArea = first.window.getScreenBounds();
    first.closeEditor();
    ASSERT_EQ (shutdownPanelsOnDesktop(), 1);
    // The desktop lists its components from back to front, so the last one is the topmost, here
    // the panel.
    auto* panel = juce::Desktop::getInstance().getComponent (juce::Desktop::getInstance().getNumComponents() - 1);
    EXPECT_EQ (panel->getScreenBounds(), windowArea);
    EXPECT_TRUE (panel->isAlwaysOnTop());
    EXPECT_TRUE (panel->isVisible());

    // The first panel is still up at this point, so closing a second editor must not add another.
    ShownStandaloneEditor second;
    ASSERT_TRUE (canvastest::bringToFront (second.window)) << "the window did not get the focus";
    second.closeEditor();
    EXPECT_EQ (shutdownPanelsOnDesktop(), 1);
}

// Only a process none of whose windows was ever active is sure to be behind another program:
// the panel is asked for in a fresh process of this test alone.
TEST (EditorTeardown, ShowsNoShutdownPanelWhileAnotherProgramIsInFront)
{
    EXPECT_EXIT ({
                     testsupport::prepareDisplayForWindows();
                     if (juce::Process::isForegroundProcess())
                     {
                         // Code 2 tells a process that is unexpectedly in front from code 1, a
                         // panel that was shown. Either one fails the test.
                         std::cerr << "this process is in front\n";
                         std::exit (2);
                     }
                     showShutdownPanel ({ 100, 100, 400, 300 });
                     std::cerr << shutdownPanelsOnDesktop() << " panels\n";
                     std::exit (shutdownPanelsOnDesktop() == 0 ? 0 : 1);
                 },
                 testing::ExitedWithCode (0), "");
}

TEST (EditorTeardown, ShowsNoShutdownPanelForAnEmptyArea)
{
    removeLeftShutdownPanel();
    showShutdownPanel ({});
    EXPECT_EQ (shutdownPanelsOnDesktop(), 0);
}

TEST (EditorTeardown, ShutdownPanelSaysShuttingDown)
{
    ShutdownScreen::Panel panel;
    panel.setSize (400, 120);
    const auto image = canvastest::paintComponent (panel);

    EXPECT_EQ (image.getPixelAt (5, 5), juce::Colour (0xFF1A1A1E));
    // The box of 160 by 40 pixels is the middle of the 400x120 panel, so the text has to be drawn
    // around the centre.
    int textPixels = 0;
    for (int y = 40; y < 80; ++y)
        for (int x = 120; x < 280; ++x)
            textPixels += canvastest::coloursNear (image.getPixelAt (x, y), juce::Colour (0xFF8A8A93), 30) ? 1 : 0;
    EXPECT_GT (textPixels, 30);
}
