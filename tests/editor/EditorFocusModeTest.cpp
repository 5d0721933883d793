/*
 * Enters and leaves the editor's focus mode, in a plug-in and in a standalone window, and checks
 * which controls show, where they sit and what colours are painted. The shared helpers start from
 * edit mode with an unwritten layout, then check the state just after entering, the bare canvas,
 * and the top bar once it is back. Positions are exact pixels, mostly measured from the editor's
 * right edge, and the last test also saves the painted pictures.
 */
#include "canvas/kit/look/EmbeddedFonts.h"
#include "tests/canvas/kit/CanvasTestSupport.h"
#include "tests/SavePicture.h"
#include "tests/editor/WindowedEditor.h"
#include "tests/processor/MakeProcessor.h"

#include <gtest/gtest.h>

namespace
{
constexpr auto standalone = juce::AudioProcessor::wrapperType_Standalone;
constexpr auto plugin = juce::AudioProcessor::wrapperType_VST3;

/** The top-bar controls focus mode hides, whichever of them the layout showed. */
std::vector<juce::Component*> chromeOf (AudioPluginAudioProcessorEditor& editor)
{
    // The focus and full-screen buttons are not in this list: the tests check them on their own,
    // because where they show depends on the wrapper.
    return { &editor.sourceModeSelector, &editor.pluginModeSelector, &editor.midiInButton, &editor.audioButton,
             &editor.pluginButton, &editor.instrumentButton, &editor.synthVolumeSlider, &editor.openPluginButton,
             &editor.scanButton, &editor.layoutButton, &editor.saveButton, &editor.getStatusBar() };
}

/** Enters focus mode from edit mode, with the working layout not yet written. */
void enterFocusModeFromEditMode (AudioPluginAudioProcessorEditor& editor)
{
    // Edit mode, the unsaved change and the missing file must all be in place before the click, so
    // that a file found afterwards can only come from entering focus mode.
    editor.getCanvas()->setEditMode (true);
    editor.markLayoutModified();
    widgetLayoutPath().deleteFile();
    // Calling an empty std::function throws, so the ASSERT returns from this helper before that
    // can happen.
    ASSERT_TRUE (editor.focusButton.onClick != nullptr);
    editor.focusButton.onClick();
}

// Called straight after entering, with no tick between, so the layout has to be written by the
// click itself and not by the delayed save of the heartbeat.
void expectFocusModeEndedEditModeAndSaved (AudioPluginAudioProcessorEditor& editor)
{
    EXPECT_TRUE (editor.isFocusMode());
    EXPECT_FALSE (editor.getCanvas()->isInEditMode());
    EXPECT_TRUE (widgetLayoutPath().existsAsFile());
    EXPECT_FALSE (editor.isLayoutSavePending());
}

// Holds for both wrappers, so the focus button is left to the callers: the plug-in keeps it inside
// the editor, while the standalone program hides it in favour of the floating controls.
void expectOnlyTheCanvas (AudioPluginAudioProcessorEditor& editor, const juce::String& label)
{
    EXPECT_EQ (editor.getCanvas()->getBounds(), editor.getLocalBounds()) << label;
    EXPECT_EQ (editor.recordOverlay.getBounds(), editor.getLocalBounds()) << label;
    for (auto* control : chromeOf (editor))
        EXPECT_FALSE (control->isVisible()) << label << " " << control->getName();
    EXPECT_FALSE (editor.fullScreenButton.isVisible()) << label;
}

// Only the full-screen button depends on standaloneProgram. The canvas starts below the 46 px top
// bar again, and the focus button goes from y 8 in focus mode back to y 9.
void expectTheChromeBack (AudioPluginAudioProcessorEditor& editor, bool standaloneProgram)
{
    EXPECT_FALSE (editor.isFocusMode());
    EXPECT_TRUE (editor.sourceModeSelector.isVisible());
    EXPECT_TRUE (editor.layoutButton.isVisible());
    EXPECT_TRUE (editor.saveButton.isVisible());    // the layout is still modified
    EXPECT_TRUE (editor.getStatusBar().isVisible());
    EXPECT_EQ (editor.getCanvas()->getY(), 46);
    EXPECT_TRUE (editor.focusButton.isVisible());
    EXPECT_EQ (editor.focusButton.getY(), 9);
    EXPECT_EQ (editor.fullScreenButton.isVisible(), standaloneProgram);
}

// The theme is set on the processor before the editor is made, because the editor takes it from
// there; with no stored layouts, nothing else replaces it.
juce::Image paintedFocusMode (int themeMode)
{
    canvastest::resetLook();
    ensureEmbeddedFontsLoaded();
    useNoLayouts();
    auto processor = testsupport::makeProcessor (plugin);
    processor->themeMode = themeMode;
    AudioPluginAudioProcessorEditor editor (*processor);
    editor.stopTimer();
    editor.setFocusMode (true);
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

    // The widths lie on both sides of 620, below which the normal top bar is arranged differently;
    // focus mode must look the same at each.
    for (const auto width : { 1100, 620, 460 })
    {
        editor.setSize (width, 600);
        const auto label = juce::String (width) + " px";
        expectOnlyTheCanvas (editor, label);
        EXPECT_TRUE (editor.focusButton.isVisible()) << label;
        // The button is 28 px square with 12 px free on its right: at width 1100 it covers x 1060
        // to 1088.
        EXPECT_EQ (editor.focusButton.getBounds(), juce::Rectangle<int> (width - 40, 8, 28, 28)) << label;
        // JUCE paints the last child on top, so the canvas, which now fills the editor, cannot
        // cover the button or take its clicks.
        EXPECT_EQ (editor.getIndexOfChildComponent (&editor.focusButton), editor.getNumChildComponents() - 1) << label;
    }

    // A heartbeat changes nothing; the focus button leaves again.
    harness.tick (3);
    EXPECT_TRUE (editor.isFocusMode());
    editor.focusButton.onClick();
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
    EXPECT_FALSE (editor.focusButton.isVisible());

    // These pointers are used again after the resize and after leaving, which works because
    // leaving hides the window and does not delete it.
    auto controls = desktopWindowsOf<FloatingControls>();
    ASSERT_EQ (controls.size(), 1u);
    // The floating controls are a desktop window of their own, so the corner is taken in screen
    // coordinates; the offsets are those of the plug-in's button.
    const auto corner = editor.getScreenBounds().getTopRight();
    EXPECT_EQ (controls[0]->getBounds(), juce::Rectangle<int> (corner.x - 40, corner.y + 8, 28, 28));

    // They follow the editor as the window grows.
    w.window.setSize (1300, 800);
    const auto movedCorner = editor.getScreenBounds().getTopRight();
    EXPECT_EQ (controls[0]->getPosition(), juce::Point<int> (movedCorner.x - 40, movedCorner.y + 8));

    // The leave button is found as the first child, so another child put in front of it would
    // break this test.
    auto* leave = dynamic_cast<juce::Button*> (controls[0]->getChildComponent (0));
    ASSERT_NE (leave, nullptr);
    leave->onClick();
    expectTheChromeBack (editor, true);
    EXPECT_FALSE (controls[0]->isVisible());

    // Entering again reuses them; the editor takes them with it.
    editor.setFocusMode (true);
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
        // Taken before full screen, to check that the window returns to exactly this place and
        // size.
        const auto bounds = w.window.getBounds();

        editor.toggleFullScreen();
        // Both modes are on at once from here, so that ending full screen can be seen to leave
        // focus mode alone.
        editor.setFocusMode (true);
        w.harness.tick();
        EXPECT_TRUE (editor.isFullScreen()) << byEscape;
        EXPECT_NE (w.window.getBounds(), bounds) << byEscape;
        EXPECT_EQ (editor.getCanvas()->getBounds(), editor.getLocalBounds()) << byEscape;

        // keyPressed returns true when Escape ended something. In the Escape round the first press
        // ends full screen, the second ends focus mode, and a third returns false.
        const juce::KeyPress escape (juce::KeyPress::escapeKey);
        if (byEscape)
            EXPECT_TRUE (editor.keyPressed (escape));
        else
            editor.toggleFullScreen();
        w.harness.tick();
        EXPECT_FALSE (editor.isFullScreen()) << byEscape;
        EXPECT_TRUE (editor.isFocusMode()) << byEscape;
        EXPECT_FALSE (editor.layoutButton.isVisible()) << byEscape << ": the top bar stays hidden";
        EXPECT_EQ (w.window.getBounds(), bounds) << byEscape;
        EXPECT_EQ (editor.getCanvas()->getBounds(), editor.getLocalBounds()) << byEscape;

        if (byEscape)
            EXPECT_TRUE (editor.keyPressed (escape));
        else
            editor.setFocusMode (false);
        expectTheChromeBack (editor, true);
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
        EXPECT_EQ (editor.fullScreenButton.getParentComponent() == &editor, isStandalone);

        // 620 and 619 are the two sides of the width at which the full-screen button gives way.
        for (const auto width : { 1100, 620, 619, 460 })
        {
            editor.setSize (width, 740);
            editor.setLayoutModified (false);   // Save, shown while modified, would sit between
            const auto label = juce::String (width) + (isStandalone ? " standalone" : " plug-in");
            const auto fullScreenShown = isStandalone && width >= 620;
            EXPECT_EQ (editor.fullScreenButton.isVisible(), fullScreenShown) << label;
            if (fullScreenShown)
            {
                EXPECT_EQ (editor.fullScreenButton.getBounds(), juce::Rectangle<int> (width - 40, 9, 28, 28)) << label;
            }
            // Below 620 the More button takes the full-screen button's place.
            const auto focusX = fullScreenShown || width < 620 ? width - 74 : width - 40;
            // In the standalone program at 1100, full screen starts at 1060 and focus at 1026, one
            // 28 px button and a 6 px gap further left; EDIT then ends at 1013. The plug-in at
            // 1100 has focus itself at 1060. At 619 both have it at 545.
            EXPECT_EQ (editor.focusButton.getBounds(), juce::Rectangle<int> (focusX, 9, 28, 28)) << label;
            // EDIT after the group's gap, then the layout button a button's step further.
            EXPECT_EQ (editor.editButton.getRight(), focusX - 6 - 7) << label;
            EXPECT_EQ (editor.layoutButton.getRight(), editor.editButton.getX() - 6) << label;

            // The separator before the group.
            const auto image = canvastest::paintComponent (editor);
            // The sampled pixel lies in the 13 px between EDIT and the focus button, halfway down
            // the 46 px bar. The expected colour is the divider laid over the bar's background.
            EXPECT_TRUE (canvastest::coloursNear (image.getPixelAt (focusX - 7, 23), theme().barBackground.overlaidWith (theme().divider), 1))
                << label;
        }
    }
}

TEST (EditorFocusMode, PicturesOfThePluginInFocusMode)
{
    for (const auto mode : { 0, 1 })
    {
        // Has to come before the theme() calls below, since making the picture sets the look for
        // this mode.
        const auto image = paintedFocusMode (mode);
        EXPECT_TRUE (testsupport::savePicture (image, mode == 0 ? "focus-mode.png" : "focus-mode-light.png"));

        // No top bar and no status bar: the window colour reaches the top and bottom edges; the
        // focus button's field sits in the top-right corner.
        EXPECT_EQ (image.getPixelAt (image.getWidth() / 2, 2), theme().appBackground) << mode;
        EXPECT_NE (image.getPixelAt (image.getWidth() - 5, 10), theme().barBackground) << mode;
        // Width - 38 is 2 px inside the button's left edge and y 22 is its middle (8 + 14), so the
        // sample hits the field near its edge.
        EXPECT_TRUE (canvastest::coloursNear (image.getPixelAt (image.getWidth() - 38, 22), theme().fieldBackground, 2)) << mode;
    }
    // The look is shared by the whole process, so the light theme must not stay set for later
    // tests.
    canvastest::resetLook();
}
