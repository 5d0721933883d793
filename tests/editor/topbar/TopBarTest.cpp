/*
 * These tests use the top bar without an editor around it and record what it asks for. The fixture
 * connects the bar's callbacks to a list of words, so a test can operate a selector, menu or
 * button and then compare the list. Focus mode is checked through visibility, painted pixels and
 * hit tests, because a hidden bar must let clicks through to what lies below.
 */
#include "canvas/kit/look/Theme.h"
#include "editor/topbar/TopBar.h"
#include "tests/canvas/kit/CanvasTestSupport.h"
#include "tests/editor/EditorHarness.h"

#include <gtest/gtest.h>

// The top bar on its own, with a processor but no editor: what it asks of the program through
// its callbacks, and focus mode.

namespace
{
// A bar with its recorder. The callbacks hold a pointer to this object, so it must stay where it
// was built and not be copied or moved.
struct Bar
{
    Bar() : processor (testsupport::makeProcessor (juce::AudioProcessor::wrapperType_VST3)), bar (*processor)
    {
        // Connected after the bar is built, so nothing it might ask for during construction is in
        // the list.
        bar.onLayoutChoiceChanged = [this] { asked.add ("layout changed"); };
        bar.onToggleFullScreen = [this] { asked.add ("full screen"); };
        bar.onResetStuckNotes = [this] { asked.add ("reset stuck notes"); };
        bar.onImportMidiFile = [this] { asked.add ("import"); };
        bar.onEjectMidiFile = [this] { asked.add ("eject"); };
        bar.setSize (1100, 46);
    }

    // Declared before the bar, which is built on a reference to it and has to be destroyed first.
    std::unique_ptr<AudioPluginAudioProcessor> processor;
    TopBar bar;
    juce::StringArray asked;
};
} // namespace

TEST (TopBar, ATabChoiceChangesTheLayoutUnlessTheFileTabIsEnteredOrLeft)
{
    struct Step { int tab; bool changes; };
    Bar b;
    for (const auto& step : { Step { fileTab, false }, Step { pluginTab, false }, Step { audioTab, true }, Step { midiTab, true },
                              Step { fileTab, false }, Step { midiTab, false } })
    {
        // Without this the word from the audio step would still be in the list at the later file
        // step and make it fail.
        b.asked.clear();
        b.bar.sources.sourceModeSelector.setSelectedIndex (step.tab, true);
        EXPECT_EQ (b.bar.getSourceMode(), step.tab);
        EXPECT_EQ (b.asked.contains ("layout changed"), step.changes) << "tab " << step.tab;
    }
    // The sequence ends on the MIDI tab, and the detour over the file tab has not replaced it as
    // the saved one.
    EXPECT_EQ (b.bar.getSavedSourceMode(), midiTab);
}

TEST (TopBar, ItsMenusAndButtonsAskThroughItsCallbacks)
{
    using Action = MenuCommand::Action;
    struct Case { std::function<void (TopBar&)> use; const char* asked; };
    // The menu entries are run by calling the menu's callback with an item id, so no menu has to
    // open.
    const Case cases[] = {
        { [] (TopBar& t) { t.runMenuCommand ({ Action::toggleFullScreen }); }, "full screen" },
        { [] (TopBar& t) { t.mainMenuCallback ({}) (MainMenuIds::resetStuckNotes); }, "reset stuck notes" },
        { [] (TopBar& t) { t.midiFile.midiPlayerMenuCallback() (MidiPlayerMenuIds::importFile); }, "import" },
        { [] (TopBar& t) { t.midiFile.ejectButton.onClick(); }, "eject" },
        { [] (TopBar& t) { t.soundSource.pluginModeSelector.setSelectedIndex (1, true); }, "layout changed" },
    };

    for (const auto& c : cases)
    {
        Bar b;
        c.use (b.bar);
        // Compares the whole list, so a second request or a repeated one fails as well.
        EXPECT_EQ (b.asked, juce::StringArray (c.asked)) << c.asked;
    }
}

TEST (TopBar, InFocusModeOnlyTheWayOutShowsAndClicksBesideItGoThrough)
{
    canvastest::resetLook();
    for (const auto floats : { false, true })
    {
        Bar b;
        // The second argument says whether the way out floats outside the bar. If it does, the
        // bar's own button is hidden too and the bar takes no click at either tested point.
        b.bar.setChromeHidden (true, floats);
        b.bar.resized();
        const auto& exit = b.bar.windowButtons.focusButton;
        EXPECT_EQ (exit.isVisible(), ! floats);
        if (! floats)
        {
            // The button starts 40 px from the right edge and is 28 px wide, which leaves 12 px
            // beside it.
            EXPECT_EQ (exit.getBounds(), juce::Rectangle<int> (1100 - 40, 8, 28, 28));
        }
        for (const auto* hidden : std::initializer_list<const juce::Component*> { &b.bar.sources.sourceModeSelector, &b.bar.layoutButton,
                                                                                  &b.bar.editButton, &b.bar.saveButton })
            EXPECT_FALSE (hidden->isVisible()) << (floats ? "floating" : "in the bar");

        // The bar itself paints nothing and takes no click beside the way out.
        const auto image = canvastest::paintComponent (b.bar);
        EXPECT_EQ (image.getPixelAt (20, 20).getAlpha(), 0);
        EXPECT_FALSE (b.bar.hitTest (20, 20));
        // The centre of the button: it spans 1060 to 1088 across and 8 to 36 down, so the point is
        // 1074, 22.
        EXPECT_EQ (b.bar.hitTest (1100 - 26, 22), ! floats);

        // Leaving focus mode has to bring back both the painted background and the clicks on bare
        // parts of the bar.
        b.bar.setChromeHidden (false, floats);
        b.bar.resized();
        EXPECT_TRUE (b.bar.hitTest (20, 20));
        EXPECT_EQ (canvastest::paintComponent (b.bar).getPixelAt (1100 - 5, 10), theme().barBackground);
    }
}
