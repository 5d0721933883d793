/*
 * Checks that focus mode strips the editor down to its canvas and that leaving it brings the bars
 * back. The helpers enter the mode through the focus button's own callback and look at visibility,
 * bounds and the layout file before and after. As a plug-in the editor keeps that button on top of
 * the canvas; as a standalone program it hides the button and a small desktop window of its own
 * offers the way out. Further tests combine the mode with full screen, measure the button group at
 * the right of the top bar, and sample pixels of painted editors.
 */
#include "canvas/kit/look/EmbeddedFonts.h"
#include "tests/canvas/kit/CanvasTestSupport.h"
#include "tests/SavePicture.h"
#include "tests/editor/WindowedEditor.h"
#include "tests/processor/MakeProcessor.h"

#include <gtest/gtest.h>

namespace
{
using testsupport::standalone;
using testsupport::plugin;

/** The top-bar controls focus mode hides, whichever of them the layout showed. */
std::vector<juce::Component*> chromeOf (AudioPluginAudioProcessorEditor& editor)
{
    // The focus and full-screen buttons are left out because their visibility depends on the
    // wrapper, so the tests check them on their own. The pointers belong to the editor.
    return { &editor.topBar.sources.sourceModeSelector, &editor.topBar.soundSource.pluginModeSelector, &editor.topBar.sources.midiInButton, &editor.topBar.sources.audioButton,
             &editor.topBar.soundSource.pluginButton, &editor.topBar.soundSource.instrumentButton, &editor.topBar.soundSource.synthVolumeSlider, &editor.topBar.soundSource.openPluginButton,
             &editor.topBar.soundSource.scanButton, &editor.topBar.layoutButton, &editor.topBar.saveButton, &editor.getStatusBar() };
}

/** Enters focus mode from edit mode, with the working layout not yet written. */
void enterFocusModeFromEditMode (AudioPluginAudioProcessorEditor& editor)
{
    // Edit mode on, a save pending and no file on disk are the three states that entering has to
    // change, so the checks that follow cannot pass by accident.
    editor.getCanvas()->setEditMode (true);
    editor.markLayoutModified();
    // Deleted last, so that a file found afterwards was written by the click below.
    widgetLayoutPath().deleteFile();
    // A failed ASSERT returns from this helper alone and the calling test goes on. It also
    // requires the helper to return void.
    ASSERT_TRUE (editor.topBar.windowButtons.focusButton.onClick != nullptr);
    editor.topBar.windowButtons.focusButton.onClick();
}

// The callers run no tick between the click and these checks, so the save has to happen within the
// click and not wait for the autosave.
void expectFocusModeEndedEditModeAndSaved (AudioPluginAudioProcessorEditor& editor)
{
    EXPECT_TRUE (editor.window.isFocusMode());
    EXPECT_FALSE (editor.getCanvas()->isInEditMode());
    EXPECT_TRUE (widgetLayoutPath().existsAsFile());
    EXPECT_FALSE (editor.layouts.isLayoutSavePending());
}

void expectOnlyTheCanvas (AudioPluginAudioProcessorEditor& editor, const juce::String& label)
{
    EXPECT_EQ (editor.getCanvas()->getBounds(), editor.getLocalBounds()) << label;
    EXPECT_EQ (editor.overlays.recordOverlay.getBounds(), editor.getLocalBounds()) << label;
    for (auto* control : chromeOf (editor))
        EXPECT_FALSE (control->isVisible()) << label << " " << control->getName();
    // isVisible() reads the component's own flag, so this also holds in the plug-in, where the
    // button has no parent.
    EXPECT_FALSE (editor.topBar.windowButtons.fullScreenButton.isVisible()) << label;
}

/** The bars back; Save shows where a resize of the user's modified the layout. */
void expectTheChromeBack (AudioPluginAudioProcessorEditor& editor, bool standaloneProgram, bool layoutModified = true)
{
    EXPECT_FALSE (editor.window.isFocusMode());
    EXPECT_TRUE (editor.topBar.sources.sourceModeSelector.isVisible());
    EXPECT_TRUE (editor.topBar.layoutButton.isVisible());
    EXPECT_EQ (editor.topBar.saveButton.isVisible(), layoutModified);
    EXPECT_TRUE (editor.getStatusBar().isVisible());
    // The bar is 46 px high and its 28 px buttons are centred in it: 9 above, 28, 9 below.
    EXPECT_EQ (editor.getCanvas()->getY(), 46);
    EXPECT_TRUE (editor.topBar.windowButtons.focusButton.isVisible());
    EXPECT_EQ (editor.topBar.windowButtons.focusButton.getY(), 9);
    // In the standalone program this needs an editor at least 620 px wide, because the button
    // gives way below that.
    EXPECT_EQ (editor.topBar.windowButtons.fullScreenButton.isVisible(), standaloneProgram);
}

// The look is global and outlives the editor made here: the caller compares pixels with theme()
// after this has returned, and has to reset the look when done. The timer is stopped so that no
// heartbeat comes between entering the mode and painting.
juce::Image paintedFocusMode (int themeMode)
{
    canvastest::resetLook();
    ensureEmbeddedFontsLoaded();
    useNoLayouts();
    auto processor = testsupport::makeProcessor (plugin);
    processor->settings.themeMode = themeMode;
    AudioPluginAudioProcessorEditor editor (*processor);
    editor.stopTimer();
    editor.window.setFocusMode (true);
    return canvastest::paintComponent (editor);
}
} // namespace

//==============================================================================
TEST (EditorFocusMode, ThePluginKeepsOnlyTheCanvasAndItsFocusButtonAtTheTopRight)
{
    EditorHarness harness (plugin);
    auto& editor = *harness.editor;
    enterFocusModeFromEditMode (editor);
    expectFocusModeEndedEditModeAndSaved (editor);

    for (const auto width : { 1100, 620, 460 })
    {
        editor.setSize (width, 600);
        const auto label = juce::String (width) + " px";
        expectOnlyTheCanvas (editor, label);
        EXPECT_TRUE (editor.topBar.windowButtons.focusButton.isVisible()) << label;
        // The button ends 12 px from the right edge: at 1100 px it spans 1060 to 1088. It sits one
        // pixel higher than in the visible top bar.
        EXPECT_EQ (editor.topBar.windowButtons.focusButton.getBounds(), juce::Rectangle<int> (width - 40, 8, 28, 28)) << label;
        // The last child is painted on top and gets the mouse first. The canvas now fills the
        // editor, so a bar further down the order would lose its button beneath it.
        EXPECT_EQ (editor.getIndexOfChildComponent (&editor.topBar), editor.getNumChildComponents() - 1) << label;
        EXPECT_EQ (editor.topBar.getIndexOfChildComponent (&editor.topBar.windowButtons.focusButton), editor.topBar.getNumChildComponents() - 1) << label;
    }

    // A heartbeat changes nothing; the focus button leaves again.
    harness.tick (3);
    EXPECT_TRUE (editor.window.isFocusMode());
    editor.topBar.windowButtons.focusButton.onClick();
    expectTheChromeBack (editor, false);
}

TEST (EditorFocusMode, TheStandaloneProgramLeavesThroughTheFloatingControls)
{
    WindowedEditor w;
    w.attachAndSettle();
    auto& editor = w.editor();
    EXPECT_TRUE (desktopWindowsOf<FloatingControls>().empty());    // made only when first needed

    enterFocusModeFromEditMode (editor);
    expectFocusModeEndedEditModeAndSaved (editor);
    expectOnlyTheCanvas (editor, "standalone");
    EXPECT_FALSE (editor.topBar.windowButtons.focusButton.isVisible());

    auto controls = desktopWindowsOf<FloatingControls>();
    ASSERT_EQ (controls.size(), 1u);
    const auto corner = editor.getScreenBounds().getTopRight();
    // The same 40 and 8 px offsets as the plug-in's button, but in screen coordinates, since this
    // is a separate window.
    EXPECT_EQ (controls[0]->getBounds(), juce::Rectangle<int> (corner.x - 40, corner.y + 8, 28, 28));

    // They follow the editor as the window grows.
    w.window.setSize (1300, 800);
    // Read again because growing from 1102 to 1300 px moves the corner 198 px to the right. No
    // tick is run, so the controls have to follow at once.
    const auto movedCorner = editor.getScreenBounds().getTopRight();
    EXPECT_EQ (controls[0]->getPosition(), juce::Point<int> (movedCorner.x - 40, movedCorner.y + 8));

    // The button is reached by its index, so it has to stay the first child.
    auto* leave = dynamic_cast<juce::Button*> (controls[0]->getChildComponent (0));
    ASSERT_NE (leave, nullptr);
    leave->onClick();
    expectTheChromeBack (editor, true);
    // Leaving hides the window without deleting it, which is why the pointer taken earlier can
    // still be used.
    EXPECT_FALSE (controls[0]->isVisible());

    // Entering again reuses them; the editor takes them with it.
    editor.window.setFocusMode (true);
    EXPECT_EQ (desktopWindowsOf<FloatingControls>().size(), 1u);
    w.closeEditor();
    EXPECT_TRUE (desktopWindowsOf<FloatingControls>().empty());
}

TEST (EditorFocusMode, FullScreenAndFocusModeAreIndependent)
{
    // Full screen ends by its button or by Escape, which leaves focus mode only when pressed again.
    for (const auto byEscape : { false, true })
    {
        WindowedEditor w;
        w.attachAndSettle();
        auto& editor = w.editor();
        const auto bounds = w.window.getBounds();

        editor.window.toggleFullScreen();
        // Focus mode is entered second, yet Escape has to end full screen first: the order is
        // fixed and does not simply undo the latest step.
        editor.window.setFocusMode (true);
        w.harness.tick();
        EXPECT_TRUE (editor.window.isFullScreen()) << byEscape;
        EXPECT_NE (w.window.getBounds(), bounds) << byEscape;
        EXPECT_EQ (editor.getCanvas()->getBounds(), editor.getLocalBounds()) << byEscape;

        const juce::KeyPress escape (juce::KeyPress::escapeKey);
        if (byEscape)
        {
            EXPECT_TRUE (editor.keyPressed (escape));
        }
        else
            editor.window.toggleFullScreen();
        w.harness.tick();
        EXPECT_FALSE (editor.window.isFullScreen()) << byEscape;
        EXPECT_TRUE (editor.window.isFocusMode()) << byEscape;
        EXPECT_FALSE (editor.topBar.layoutButton.isVisible()) << byEscape << ": the top bar stays hidden";
        EXPECT_EQ (w.window.getBounds(), bounds) << byEscape;
        EXPECT_EQ (editor.getCanvas()->getBounds(), editor.getLocalBounds()) << byEscape;

        if (byEscape)
        {
            EXPECT_TRUE (editor.keyPressed (escape));
        }
        else
            editor.window.setFocusMode (false);
        // The window back at its size once full screen ends is the program's resize, not the user's.
        expectTheChromeBack (editor, true, false);
        // Returning false tells JUCE that the key was not used, so it can be passed on.
        EXPECT_FALSE (editor.keyPressed (escape)) << byEscape << ": nothing left to leave";
    }
}

//==============================================================================
TEST (EditorFocusMode, TheWindowButtonsCloseTheTopBarOnTheRight)
{
    canvastest::resetLook();
    for (const auto wrapper : { standalone, plugin })
    {
        EditorHarness harness (wrapper);
        auto& editor = *harness.editor;
        const auto isStandalone = wrapper == standalone;
        // The parent is compared, not the visibility: in the plug-in the button is not in the bar
        // at any width.
        EXPECT_EQ (editor.topBar.windowButtons.fullScreenButton.getParentComponent() == &editor.topBar, isStandalone);

        // 620 and 619 lie on either side of the width at which the bar changes.
        for (const auto width : { 1100, 620, 619, 460 })
        {
            editor.setSize (width, 740);
            editor.layouts.setLayoutModified (false);   // Save, shown while modified, would sit between
            const auto label = juce::String (width) + (isStandalone ? " standalone" : " plug-in");
            const auto wide = width >= 620, fullScreenShown = isStandalone && wide;
            EXPECT_EQ (editor.topBar.windowButtons.optionsButton.isVisible(), wide) << label;
            EXPECT_EQ (editor.topBar.windowButtons.fullScreenButton.isVisible(), fullScreenShown) << label;
            if (wide)
            {
                EXPECT_EQ (editor.topBar.windowButtons.optionsButton.getBounds(), juce::Rectangle<int> (width - 40, 9, 28, 28)) << label;
            }
            if (fullScreenShown)
            {
                // Buttons are 28 px wide with 6 px between them, a step of 34. At 1100 px the
                // standalone program has options at 1060, full screen at 1026 and focus at 992;
                // the plug-in has focus at 1026.
                EXPECT_EQ (editor.topBar.windowButtons.fullScreenButton.getBounds(), juce::Rectangle<int> (width - 74, 9, 28, 28)) << label;
            }
            // Below 620 the More button takes the options and full-screen buttons' place.
            const auto focusX = fullScreenShown ? width - 108 : width - 74;
            EXPECT_EQ (editor.topBar.windowButtons.focusButton.getBounds(), juce::Rectangle<int> (focusX, 9, 28, 28)) << label;
            // EDIT after the group's gap, then the layout button a button's step further.
            EXPECT_EQ (editor.topBar.editButton.getRight(), focusX - 6 - 7) << label;
            EXPECT_EQ (editor.topBar.layoutButton.getRight(), editor.topBar.editButton.getX() - 6) << label;

            // The separator before the group.
            const auto image = canvastest::paintComponent (editor);
            // The line lies 7 px left of the group, at half the bar's height. The expected colour
            // is the divider laid over the bar's background, with a tolerance of 1 for rounding.
            EXPECT_TRUE (canvastest::coloursNear (image.getPixelAt (focusX - 7, 23), theme().barBackground.overlaidWith (theme().divider), 1))
                << label;
        }
    }
}

TEST (EditorFocusMode, PicturesOfThePluginInFocusMode)
{
    for (const auto mode : { 0, 1 })
    {
        const auto image = paintedFocusMode (mode);
        EXPECT_TRUE (testsupport::savePicture (image, mode == 0 ? "focus-mode.png" : "focus-mode-light.png"));

        // No top bar and no status bar: the window colour reaches the top and bottom edges; the
        // focus button's field sits in the top-right corner.
        EXPECT_EQ (image.getPixelAt (image.getWidth() / 2, 2), theme().appBackground) << mode;
        // This point is in the 12 px margin right of the button, so it shows what lies behind the
        // button.
        EXPECT_NE (image.getPixelAt (image.getWidth() - 5, 10), theme().barBackground) << mode;
        // Two pixels inside the button's left edge and at half its height (8 + 14 = 22), away from
        // the icon in the middle.
        EXPECT_TRUE (canvastest::coloursNear (image.getPixelAt (image.getWidth() - 38, 22), theme().fieldBackground, 2)) << mode;
    }
    // The second pass leaves its theme in the global look, which later tests would otherwise
    // inherit.
    canvastest::resetLook();
}
