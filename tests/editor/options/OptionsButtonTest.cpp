/*
 * Opens the options window by its button and its menu entry, feeds the editor update answers from
 * a fake back end, and saves pictures of the top bar and the window in two theme modes. The fake's
 * answers are fired from another thread and take effect only after the posted messages are
 * delivered, so each test delivers them before it looks at the button. The update button and the
 * dot on the options button belong to the editor and can be read while no options window is open.
 */
#include "canvas/kit/look/Theme.h"
#include "tests/SavePicture.h"
#include "tests/editor/EditorHarness.h"
#include "tests/engine/updates/FakeUpdateBackend.h"

#include <gtest/gtest.h>

// The ways into the options window (the top bar's options button and the main menu's
// "Settings..."), the update answers the window and the button show, and pictures of both.

using namespace updatestest;

namespace
{
using testsupport::standalone;
using testsupport::plugin;

// Asks only the desktop, so it can still be called when the editor is gone; null means that no
// options window exists.
OptionsWindow* findOptionsWindow()
{
    for (int i = juce::Desktop::getInstance().getNumComponents(); --i >= 0;)
        if (auto* window = dynamic_cast<OptionsWindow*> (juce::Desktop::getInstance().getComponent (i)))
            return window;
    return nullptr;
}

// The button is part of the editor's own panel, so it can be used before the window is first
// shown, and the reference is valid only as long as the editor.
IconTextButton& checkButton (AudioPluginAudioProcessorEditor& editor)
{
    return editor.options.panel.getFooter().checkForUpdates;
}
} // namespace

TEST (OptionsButton, TheButtonAndSettingsOpenTheWindowInBothPrograms)
{
    testsupport::prepareDisplayForWindows();
    useNoLayouts();
    for (const auto wrapper : { standalone, plugin })
    {
        const juce::String label (wrapper == standalone ? "standalone" : "plug-in");
        EditorHarness harness (wrapper);
        auto& editor = *harness.editor;
        auto& button = editor.topBar.windowButtons.optionsButton;
        EXPECT_TRUE (button.isVisible()) << label;
        // The button is 28 by 28 with its left edge 40 from the editor's right side, which leaves
        // a margin of 40 - 28 = 12.
        EXPECT_EQ (button.getBounds(), juce::Rectangle<int> (editor.getWidth() - 40, 9, 28, 28)) << label;

        button.onClick();
        EXPECT_NE (findOptionsWindow(), nullptr) << label << ": the button";
        // Closed again, so that the next search can find only a window opened by the menu.
        editor.options.closeOptions();

        // The first call returns the function that handles a chosen menu entry; giving it the id
        // directly avoids showing a menu.
        editor.topBar.mainMenuCallback ({}) (MainMenuIds::settings);
        EXPECT_NE (findOptionsWindow(), nullptr) << label << ": Settings...";

        harness.editor.reset();
        EXPECT_EQ (findOptionsWindow(), nullptr) << label << ": teardown deletes the window";
    }
}

TEST (OptionsButton, UpdateAnswersReachTheButtonAndTheWindow)
{
    testsupport::prepareDisplayForWindows();
    useNoLayouts();
    // Declared before the editor, and so destroyed after it.
    FakeUpdates fake;
    EditorHarness harness (standalone);
    auto& editor = *harness.editor;
    auto& check = checkButton (editor);
    EXPECT_EQ (editor.topBar.windowButtons.optionsButton.getColourDot(), 0u) << "no dot before an answer";

    // Both answers end the check in the same way: the button is enabled again and has its first
    // text back.
    for (const auto* answer : { "no update", "error" })
    {
        check.onClick();
        // The button stays disabled until an answer arrives, so a second check can't be started
        // from it meanwhile.
        EXPECT_FALSE (check.isEnabled()) << answer;
        fireFromThread (juce::String (answer) == "error" ? fake.record->error : fake.record->noUpdate);
        ASSERT_TRUE (deliverPostedMessages());
        EXPECT_TRUE (check.isEnabled()) << answer;
        EXPECT_EQ (check.getButtonText(), "Check for updates") << answer;
    }

    // This answer comes without a click before it: a found update changes the button's text and
    // sets the dot even when nobody asked.
    fireFromThread (fake.record->found);
    ASSERT_TRUE (deliverPostedMessages());
    EXPECT_EQ (check.getButtonText(), "Update available");
    EXPECT_EQ (editor.topBar.windowButtons.optionsButton.getColourDot(), theme().accent.getARGB());

    // Opening the window again keeps it.
    editor.options.showOptions();
    EXPECT_EQ (check.getButtonText(), "Update available");
    editor.options.closeOptions();
}

TEST (OptionsButton, WithoutAnUpdaterTheToastShowsAndTheButtonComesBack)
{
    useNoLayouts();
    EditorHarness harness (plugin);
    auto& editor = *harness.editor;
    auto& check = checkButton (editor);
    check.onClick();
    // No fake updater is set up in this test and no message is delivered, so the button must be
    // usable again as soon as the click returns.
    EXPECT_TRUE (check.isEnabled());
    EXPECT_EQ (editor.overlays.recordOverlay.getToast().getText(), "Update checks are not available in this build.");
}

TEST (OptionsButton, PicturesOfTheTopBarWithTheDotAndOfTheWindow)
{
    testsupport::prepareDisplayForWindows();
    for (const auto mode : { 0, 1 })
    {
        FakeUpdates fake;
        ThemedEditor themed (mode);
        auto& editor = themed.editor;
        fireFromThread (fake.record->found);
        ASSERT_TRUE (deliverPostedMessages());

        const auto bar = canvastest::paintComponent (editor.topBar);
        EXPECT_TRUE (testsupport::savePicture (bar, "top-bar-update-dot-" + themeName (mode) + ".png"));
        const auto& button = editor.topBar.windowButtons.optionsButton;
        // Looks for the accent in the button's area and stops at the first match. The button's
        // position within the top bar serves directly as the position in the bar's picture, and a
        // tolerance of 8 allows for blended edges.
        bool accentSeen = false;
        for (int y = button.getY(); y < button.getBottom() && ! accentSeen; ++y)
            for (int x = button.getX(); x < button.getRight() && ! accentSeen; ++x)
                accentSeen = canvastest::coloursNear (bar.getPixelAt (x, y), theme().accent, 8);
        EXPECT_TRUE (accentSeen) << "the dot in the accent, " << themeName (mode);

        editor.refreshLook();    // the shared window look-and-feel outlives the last test's theme
        editor.options.showOptions();
        auto* window = findOptionsWindow();
        ASSERT_NE (window, nullptr);
        const auto picture = window->createComponentSnapshot (window->getLocalBounds(), true, 1.0f);
        EXPECT_TRUE (testsupport::savePicture (picture, "options-from-editor-" + themeName (mode) + ".png"));
        // Fails only for a pixel that is plain black and also not close to the theme's background;
        // another colour counts as drawn.
        EXPECT_TRUE (canvastest::coloursNear (picture.getPixelAt (400, 300), theme().appBackground, 40)
                     || picture.getPixelAt (400, 300) != juce::Colours::black) << "the panel drew";
        editor.options.closeOptions();
    }
    // Undoes the look set by the two modes, so that later tests don't inherit it.
    canvastest::resetLook();
}
