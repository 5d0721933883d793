/*
 * Runs the top bar's plug-in button and plug-in window in a complete editor, with real fixture
 * plug-ins loaded into the processor's external instrument. Loading finishes later than the call
 * that asks for it, so the tests pump the message loop until the expected name or log entry
 * appears. The fixtures log what happens to them, and the tests read from that log on which thread
 * the plug-in's editor was closed and whether this came before the plug-in was released and
 * destroyed. Some tests also save pictures of the button and the window.
 */
#include "tests/canvas/kit/CanvasTestSupport.h"
#include "tests/editor/EditorHarness.h"
#include "tests/instruments/hosting/HostingTestSupport.h"

#include <gtest/gtest.h>

#include <thread>

using namespace hostingtest;

namespace
{
// The number has to read exactly as the fixtures write it in their log, because whole lines such
// as "editor closed on thread" plus this text are compared.
juce::String threadText (juce::Thread::ThreadID id)
{
    return juce::String ((juce::pointer_sized_int) id);
}

/** An editor whose processor has the fixture synth in its list, and the effect at hand. */
struct EditorWithFixtures
{
    // The harness is a member with an initialiser, so the editor is already open when this body
    // runs. That is why its plug-in list is still empty until someone refreshes it.
    EditorWithFixtures()
    {
        testsupport::prepareDisplayForWindows();
        synth = describe (installFixture (FIXTURE_SYNTH_BUNDLE, "FixtureSynth"));
        effect = describe (installFixture (FIXTURE_EFFECT_BUNDLE, "FixtureEffect"));
        calls = fixtureCallLog();
        hosted().knownPlugins.addType (synth);
        harness.processor->prepareToPlay (48000.0, 512);
    }

    ExternalInstrument& hosted() { return *harness.processor->soundSources.externalInstrument; }
    AudioPluginAudioProcessorEditor& editor() { return *harness.editor; }

    // Asks for the plug-in and runs the message loop until the instrument reports its name. False
    // means the wait ended without it.
    bool load (const juce::PluginDescription& description)
    {
        const auto name = description.name;
        hosted().loadPlugin (description);
        return runUntil ([this, name] { return hosted().getPluginName() == name; });
    }

    /** The synth loaded with its window open, and a fresh list of the fixtures' calls. */
    bool openTheSynthsWindow()
    {
        if (! load (synth))
            return false;
        editor().topBar.soundSource.openPluginEditor();
        // Dropping the log here removes the entries from loading and opening, so a "release" found
        // later belongs to what the test did afterwards.
        calls.deleteFile();
        return editor().topBar.soundSource.pluginWindow != nullptr;
    }

    EditorHarness harness { juce::AudioProcessor::wrapperType_VST3 };
    juce::PluginDescription synth, effect;
    juce::File calls;
};

/** The window on the screen as X shows it, plug-in view included. */
void saveScreenshot (juce::Component& window, const juce::String& fileName)
{
    const auto file = testsupport::outputFolder().getChildFile (fileName);
    // An old picture is removed first, so that the file's existence afterwards proves this call
    // wrote it.
    file.deleteFile();
    // The native handle is the X window's id, which import needs to capture that window from the
    // screen. A JUCE snapshot would not include a view the plug-in draws natively.
    const auto id = (juce::pointer_sized_int) window.getPeer()->getNativeHandle();
    juce::ChildProcess import;
    // A failed ASSERT leaves only this helper; the calling test goes on.
    ASSERT_TRUE (import.start (juce::StringArray { "import", "-window", juce::String (id), file.getFullPathName() }));
    import.waitForProcessToFinish (20000);
    EXPECT_TRUE (file.existsAsFile()) << import.readAllProcessOutput();
}
} // namespace

TEST (EditorPlugins, ThePluginButtonNamesTheLoadedPlugin)
{
    EditorWithFixtures fixtures;
    auto& editor = fixtures.editor();
    EXPECT_EQ (editor.topBar.soundSource.pluginButton.getButtonText(), "Select plugin");
    EXPECT_EQ (editor.topBar.soundSource.pluginList.size(), 0) << "read when the editor opened";

    editor.topBar.soundSource.refreshPluginList();
    ASSERT_EQ (editor.topBar.soundSource.pluginList.size(), 1);
    EXPECT_EQ (editor.topBar.soundSource.pluginList[0].name, "Fixture Synth");

    ASSERT_TRUE (fixtures.load (fixtures.synth));
    editor.topBar.soundSource.refreshPluginList();
    EXPECT_EQ (editor.topBar.soundSource.pluginButton.getButtonText(), "Fixture Synth");

    // How it reads in both themes, with and without a plug-in.
    for (const auto mode : { 0, 1 })
    {
        applyTheme (mode, juce::Colour (0xffff5b5b));
        editor.topBar.soundSource.pluginButton.setBounds (0, 0, 200, 30);
        // Room for both buttons, each 200 by 30, drawn at x 10: the first covers y 8 to 38, the
        // second y 42 to 72, within the height of 80.
        auto image = canvastest::blankImage (220, 80, theme().barBackground);
        juce::Graphics g (image);
        for (const auto* text : { "Select plugin", "Fixture Synth" })
        {
            editor.topBar.soundSource.pluginButton.setButtonText (text);
            g.drawImageAt (editor.topBar.soundSource.pluginButton.createComponentSnapshot (editor.topBar.soundSource.pluginButton.getLocalBounds()), 10,
                           juce::String (text) == "Select plugin" ? 8 : 42);
        }
        juce::FileOutputStream out (testsupport::outputFolder().getChildFile (mode == 0 ? "plugin-button-dark.png" : "plugin-button-light.png"));
        // JUCE opens an existing file for appending. Going back to the start and truncating
        // replaces an older picture instead of adding to it.
        out.setPosition (0);
        out.truncate();
        ASSERT_TRUE (juce::PNGImageFormat().writeImageToStream (image, out));
    }
    // The theme is shared, so the dark one is put back for the tests that follow.
    applyTheme (0, juce::Colour (0xffff5b5b));
}

TEST (EditorPlugins, ThePluginWindowOpensOnceComesToTheFrontAndClosesByItsButton)
{
    EditorWithFixtures fixtures;
    auto& editor = fixtures.editor();

    // With no plug-in loaded this opens nothing and must not mark the layout as modified, whereas
    // opening a real window does, as checked below.
    editor.topBar.soundSource.openPluginEditor();
    EXPECT_EQ (editor.topBar.soundSource.pluginWindow, nullptr) << "no plug-in";
    EXPECT_FALSE (editor.layouts.isLayoutModified());

    ASSERT_TRUE (fixtures.load (fixtures.synth));
    editor.topBar.soundSource.openPluginEditor();
    ASSERT_NE (editor.topBar.soundSource.pluginWindow, nullptr);
    // Kept to compare identity when the window is asked for again. It dangles once the close
    // button has been pressed, so it is not used after that.
    auto* window = editor.topBar.soundSource.pluginWindow.get();
    EXPECT_EQ (window->getName(), "Fixture Synth");
    EXPECT_TRUE (window->isOnDesktop());
    EXPECT_TRUE (window->isVisible());
    EXPECT_TRUE (window->isAlwaysOnTop());
    EXPECT_TRUE (window->isResizable());
    EXPECT_EQ (window->getBackgroundColour(), juce::Colour (0xff1e1e1e));
    EXPECT_NE (window->getCloseButton(), nullptr);
    EXPECT_EQ (window->getMinimiseButton(), nullptr);
    EXPECT_EQ (window->getMaximiseButton(), nullptr);
    ASSERT_NE (window->getContentComponent(), nullptr);
    EXPECT_EQ (window->getContentComponent()->getWidth(), 360) << "sized by the plug-in's editor";
    EXPECT_TRUE (editor.layouts.isLayoutModified());

    // The plug-in's editor must have painted before the screenshot; the extra 200 ms gives the
    // screen time to show it.
    ASSERT_TRUE (runUntil ([&] { return callsIn (fixtures.calls).contains ("editor painted"); }));
    testsupport::runMessageLoop (200);
    saveScreenshot (*window, "hosted-window.png");
    // Another window comes in front; asking again raises the same window.
    juce::DocumentWindow other ("Other", juce::Colours::grey, 0, true);
    other.setBounds (0, 0, 200, 100);
    // The plug-in window is always on top, and JUCE keeps such windows above ordinary ones, so
    // this one needs the same setting to get in front.
    other.setAlwaysOnTop (true);
    other.setVisible (true);
    other.toFront (false);
    auto& desktop = juce::Desktop::getInstance();
    // The desktop lists its components from back to front, so the last one is the frontmost.
    ASSERT_EQ (desktop.getComponent (desktop.getNumComponents() - 1), &other);
    editor.topBar.soundSource.openPluginEditor();
    EXPECT_EQ (editor.topBar.soundSource.pluginWindow.get(), window);
    EXPECT_EQ (desktop.getComponent (desktop.getNumComponents() - 1), window);

    // What its close button calls. (JUCE enables title-bar buttons only in the active window,
    // and without a window manager the window never becomes active.)
    window->closeButtonPressed();
    EXPECT_EQ (editor.topBar.soundSource.pluginWindow, nullptr);
    const auto mainThread = threadText (juce::Thread::getCurrentThreadId());
    EXPECT_TRUE (callsIn (fixtures.calls).contains ("editor closed on thread " + mainThread)) << fixtures.calls.loadFileAsString();
    EXPECT_TRUE (fixtures.hosted().hasPlugin()) << "closing the window leaves the plug-in playing";

    editor.topBar.soundSource.openPluginEditor();
    EXPECT_NE (editor.topBar.soundSource.pluginWindow, nullptr) << "a new editor the next time";
}

TEST (EditorPlugins, LoadingAnotherPluginClosesTheWindowBeforeTheOldOneIsReleased)
{
    EditorWithFixtures fixtures;
    auto& editor = fixtures.editor();
    ASSERT_TRUE (fixtures.openTheSynthsWindow());

    fixtures.hosted().loadPlugin (fixtures.effect);
    // Checked before the message loop runs again, so the window must close within loadPlugin
    // itself.
    EXPECT_EQ (editor.topBar.soundSource.pluginWindow, nullptr);
    // Waits for both signs, as the new plug-in's name alone does not show that the old one has
    // been destroyed.
    ASSERT_TRUE (runUntil ([&]
                           {
                               return fixtures.hosted().getPluginName() == "Fixture Effect"
                                   && callsIn (fixtures.calls).contains ("destroy Fixture Synth");
                           }));
    const auto calls = callsIn (fixtures.calls);
    const auto closed = calls.indexOf ("editor closed on thread " + threadText (juce::Thread::getCurrentThreadId()));
    const auto released = calls.indexOf ("release");
    const auto destroyed = calls.indexOf ("destroy Fixture Synth");
    // A missing entry has index -1, which would pass as earlier than any other. With the first
    // index at least 0, the two comparisons below also prove that the other entries exist.
    EXPECT_GE (closed, 0) << calls.joinIntoString ("\n");
    EXPECT_LT (closed, released) << calls.joinIntoString ("\n");
    EXPECT_LT (released, destroyed) << calls.joinIntoString ("\n");
}

TEST (EditorPlugins, ARestoreFromAnotherThreadClosesTheWindowOnTheMessageThread)
{
    EditorWithFixtures fixtures;
    auto& editor = fixtures.editor();
    ASSERT_TRUE (fixtures.openTheSynthsWindow());
    const auto element = fixtures.hosted().createStateXml();
    const auto generation = fixtures.hosted().generation.load();

    std::thread host ([&] { fixtures.harness.processor->soundSources.restoreExternalInstrument (*element); });
    // Joining does not run the message loop, so the window must still be open after the restore
    // call has returned.
    host.join();
    EXPECT_NE (editor.topBar.soundSource.pluginWindow, nullptr) << "nothing happens on the host's thread";

    // The old plug-in can satisfy hasPlugin on its own, so the generation must also have moved by
    // at least two: from 3, for example, 4 is not enough and 5 is.
    ASSERT_TRUE (runUntil ([&] { return fixtures.hosted().hasPlugin() && fixtures.hosted().generation.load() > generation + 1; }));
    EXPECT_EQ (editor.topBar.soundSource.pluginWindow, nullptr);
    // The id is that of the test's own thread, which runs the message loop, and not that of the
    // host thread that asked for the restore.
    EXPECT_TRUE (callsIn (fixtures.calls).contains ("editor closed on thread " + threadText (juce::Thread::getCurrentThreadId())))
        << fixtures.calls.loadFileAsString();
}
