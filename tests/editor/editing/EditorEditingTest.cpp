/*
 * Drives a complete editor by invoking the callbacks that its buttons, edit bar, palette and
 * inspector carry, then reads the outcome from the canvas, the component bounds, painted pixels
 * and the saved XML. The fixture resets the look and the stored layouts before it builds the
 * harness, which holds the processor and the editor that the tests work on. Delayed work is
 * advanced by calling tick, so a save can be seen first as pending and then as a file. Checks on
 * saving first wipe the traces of earlier saves, so that a file found afterwards belongs to the
 * step under test.
 */
#include "canvas/kit/look/EmbeddedFonts.h"
#include "canvas/kit/look/Theme.h"
#include "processor/Processor.h"
#include "tests/canvas/editing/EditBarTestSupport.h"
#include "tests/canvas/inspector/InspectorTestSupport.h"
#include "tests/canvas/kit/CanvasTestSupport.h"
#include "tests/SavePicture.h"
#include "tests/editor/EditorHarness.h"
#include "widgets/keyboard/KeyboardWidget.h"

#include <gtest/gtest.h>

// Edit mode as the user meets it in the editor: the EDIT button, the edit bar, the palette and the
// inspector, each ending in the canvas's commands, and what reaches "layout.xml" and "prefs.xml".

namespace
{
using testsupport::plugin;

// The built-in arrangement, in list order.
constexpr int chordNameFrame = 1, circleFrame = 2, keyboardFrame = 5;
// Expected bounds are worked out from these. In a 740 high editor the canvas in edit mode starts
// at 46 + 44 = 90 and is 740 - 90 - 48 = 602 high.
constexpr int topBarHeight = 46, editBarHeight = 44, statusBarHeight = 48;

/** The fill at a button's left edge, where neither text nor icon is: the accent for style 0. */
juce::Colour edgeFill (juce::Button& button)
{
    return canvastest::paintComponent (button).getPixelAt (3, button.getHeight() / 2);
}

juce::MouseEvent pressAt (juce::Component& component, juce::Point<int> point)
{
    // The event mainly carries a position here. It becomes a press because the caller hands it to
    // mouseDown.
    return canvastest::mouseUpAt (component, (float) point.x, (float) point.y);
}

std::unique_ptr<juce::XmlElement> readXml (const juce::File& file)
{
    // Gives null when the file is missing or does not parse, so callers assert on the result
    // before they read from it.
    return juce::XmlDocument::parse (file);
}

/** An editor at 1100 x 740 on the built-in arrangement, nothing saved yet. */
class EditorEditing : public ::testing::Test
{
protected:
    // The editor reads the stored layout while it is being built, so the old layouts have to be
    // gone before the harness exists.
    EditorEditing()
    {
        // The theme is shared by all tests in the process, and the picture test at the end of this
        // file switches it to mode 1, so the look is reset before a test compares colours.
        canvastest::resetLook();
        useNoLayouts();
        harness = std::make_unique<EditorHarness> (plugin);
    }

    // Goes through the harness at each call instead of keeping a reference, so the accessors built
    // on it still work after a test has replaced the editor.
    AudioPluginAudioProcessorEditor& editor() { return *harness->editor; }
    WidgetCanvas& canvas() { return *editor().getCanvas(); }
    // The index is the position in the canvas's list and must exist there, since the result is
    // dereferenced unchecked. Adding, removing or restacking frames changes which one an index
    // means.
    WidgetFrame& frame (int index) { return *canvas().getFrames()[index]; }
    Toast& toast() { return editor().overlays.recordOverlay.getToast(); }

    // Returns void because the ASSERT macros need a plain return. A failure here ends this helper
    // and not the test that called it.
    void startEditing()
    {
        editor().topBar.editButton.onClick();
        ASSERT_TRUE (canvas().isInEditMode());
    }

    /** A click on the palette's tile of the kind. */
    void addFromPalette (const juce::String& kind)
    {
        // The return after the click stops the search at the first matching tile, so the failure
        // below is reached only when the palette offers no such kind.
        for (const auto& tile : editor().editing.palette.getContent().getTiles())
            if (tile->getKind() == kind)
                return tile->onClick();
        FAIL() << "no tile for " << kind;
    }

    /** Forgets what the editor saved so far, to see whether the next step saves. */
    void forgetSaves()
    {
        // With the file deleted and the flag cleared, a file or a set flag seen later must come
        // from the step in between. A save that is still pending has to run out before this is
        // called, or it could write the file again.
        widgetLayoutPath().deleteFile();
        editor().layouts.setLayoutModified (false);
    }

    // Held by pointer because a plain member would be built before the constructor's body runs,
    // and so ahead of the resets there.
    std::unique_ptr<EditorHarness> harness;
};
} // namespace

//==============================================================================
TEST_F (EditorEditing, TheEditButtonSwitchesEditModeWithTheEditBarBelowTheTopBar)
{
    auto& button = editor().topBar.editButton;
    EXPECT_TRUE (button.isVisible());
    EXPECT_EQ (button.getButtonText(), "EDIT");
    // The two tolerances leave a gap: being unlike the accent means differing by more than 8,
    // being the accent means staying within 2. A fill in between fails whichever check it meets.
    EXPECT_FALSE (canvastest::coloursNear (edgeFill (button), theme().accent, 8)) << "style 3 is a field";

    startEditing();
    EXPECT_EQ (button.getButtonText(), "DONE");
    EXPECT_TRUE (canvastest::coloursNear (edgeFill (button), theme().accent, 2)) << "style 0 is filled with the accent";
    EXPECT_GE (button.getWidth(), 56);
    EXPECT_TRUE (editor().editing.editBar.isVisible());
    EXPECT_EQ (editor().editing.editBar.getBounds(), juce::Rectangle<int> (0, topBarHeight, 1100, editBarHeight));
    // The canvas gives up the edit bar's 44 pixels at its top and keeps its lower edge, which
    // gives y = 90 and a height of 602.
    EXPECT_EQ (canvas().getBounds(), juce::Rectangle<int> (0, topBarHeight + editBarHeight, 1100,
                                                          740 - topBarHeight - editBarHeight - statusBarHeight));

    editbartest::partsOf (editor().editing.editBar).addWidget->onClick();
    ASSERT_TRUE (editor().editing.isPaletteShown());

    // The palette was opened just before, so the checks below show that leaving edit mode also
    // closes what was open in it.
    button.onClick();
    EXPECT_FALSE (canvas().isInEditMode());
    EXPECT_EQ (button.getButtonText(), "EDIT");
    EXPECT_FALSE (canvastest::coloursNear (edgeFill (button), theme().accent, 8));
    EXPECT_FALSE (editor().editing.editBar.isVisible());
    EXPECT_FALSE (editor().editing.isPaletteShown());
    EXPECT_FALSE (editor().editing.palette.isVisible());
    EXPECT_EQ (canvas().getY(), topBarHeight);
}

TEST_F (EditorEditing, InFocusModeEditingLeavesTheCanvasAloneUntilTheChromeComesBack)
{
    editor().window.setFocusMode (true);
    // Set on the canvas itself, because the EDIT button is hidden in focus mode. The button's text
    // still changes, so it follows the canvas's state and not its own click.
    canvas().setEditMode (true);     // as a long press on the bare canvas does
    EXPECT_EQ (editor().topBar.editButton.getButtonText(), "DONE");
    EXPECT_FALSE (editor().topBar.editButton.isVisible());
    EXPECT_FALSE (editor().editing.editBar.isVisible());
    EXPECT_EQ (canvas().getBounds(), editor().getLocalBounds());

    // Edit mode has been on all along, so bringing the chrome back is enough to show the edit bar
    // and to push the canvas down to y = 90.
    editor().window.setFocusMode (false);
    EXPECT_TRUE (editor().topBar.editButton.isVisible());
    EXPECT_TRUE (editor().editing.editBar.isVisible());
    EXPECT_EQ (canvas().getY(), topBarHeight + editBarHeight);

    // Entering focus mode ends editing, and with it the palette and the inspector.
    editor().editing.showPalette (true);
    canvas().selectOnly (&frame (keyboardFrame));
    frame (keyboardFrame).gearButton.onClick();
    // Asserted while still open, as the checks after entering focus mode would otherwise pass for
    // an inspector that never appeared.
    ASSERT_TRUE (editor().editing.inspector.isVisible());
    editor().window.setFocusMode (true);
    EXPECT_FALSE (canvas().isInEditMode());
    EXPECT_FALSE (editor().editing.isPaletteShown());
    EXPECT_FALSE (editor().editing.inspector.isVisible());
}

//==============================================================================
TEST_F (EditorEditing, TheGearOpensTheInspectorWhichFollowsTheSelectionAndTheGearClosesIt)
{
    startEditing();
    const inspectortest::Parts parts (editor().editing.inspector);
    // The button's text names the kind of widget being inspected, for example "Save as default for
    // new keyboard widgets", and so tells which frame the inspector is on. It is read afresh at
    // each call, since the selection changes under it.
    const auto titled = [&] (const char* name)
    {
        return parts.button ("Save as default")->getButtonText() == "Save as default for new " + juce::String (name) + " widgets";
    };

    canvas().selectOnly (&frame (keyboardFrame));
    EXPECT_FALSE (editor().editing.inspector.isVisible()) << "selecting alone does not open it";
    frame (keyboardFrame).gearButton.onClick();
    ASSERT_TRUE (editor().editing.inspector.isVisible());
    EXPECT_TRUE (titled ("keyboard"));
    const auto top = topBarHeight + editBarHeight;
    const auto remaining = 740 - top - statusBarHeight;
    // The panel is 360 wide with a margin of 14, so it starts at x = 1100 - 374 = 726 and y = 90 +
    // 14 = 104. Its ideal height is asked for with the room left between two margins, 602 - 28 =
    // 574.
    EXPECT_EQ (editor().editing.inspector.getBounds(),
               juce::Rectangle<int> (1100 - 374, top + 14, 360, editor().editing.inspector.getIdealHeight (remaining - 28)));

    // The inspector is open by now, so a new selection moves it to the other widget without
    // another click on a gear.
    canvas().selectOnly (&frame (chordNameFrame));
    EXPECT_TRUE (editor().editing.inspector.isVisible());
    EXPECT_TRUE (titled ("chord name"));

    // On the frame already being inspected the gear works as a toggle: this click closes the panel
    // and the next one opens it again.
    frame (chordNameFrame).gearButton.onClick();
    EXPECT_FALSE (editor().editing.inspector.isVisible());

    frame (chordNameFrame).gearButton.onClick();
    ASSERT_TRUE (editor().editing.inspector.isVisible());
    // An inspector without a frame has nothing to show, so an empty selection closes it as well.
    canvas().clearSelection();
    EXPECT_FALSE (editor().editing.inspector.isVisible());

    canvas().selectOnly (&frame (chordNameFrame));
    frame (chordNameFrame).gearButton.onClick();
    editor().editing.inspector.onClose();
    EXPECT_FALSE (editor().editing.inspector.isVisible());
}

TEST_F (EditorEditing, InANarrowWindowTheInspectorDocksAlongTheBottomOfTheCanvas)
{
    editor().setSize (600, 740);
    startEditing();
    canvas().selectOnly (&frame (keyboardFrame));
    frame (keyboardFrame).gearButton.onClick();

    // Taken from the canvas itself and not from the bar heights above, so the expectation holds
    // whatever height the bars have at this width.
    const auto canvasArea = canvas().getBounds();
    // The docked panel may ask for up to 62 percent of the canvas height, and the cast drops the
    // fraction: a canvas 602 high would give 373.24 and so 373.
    const auto height = editor().editing.inspector.getIdealHeight ((int) (canvasArea.getHeight() * 0.62));
    // A margin of 10 on both sides leaves 600 - 20 = 580 for the width, and the same 10 stays free
    // below the panel.
    EXPECT_EQ (editor().editing.inspector.getBounds(),
               juce::Rectangle<int> (10, canvasArea.getBottom() - height - 10, 580, height));
}

TEST_F (EditorEditing, TheInspectorsRowsActOnlyWithExactlyOneFrameSelected)
{
    startEditing();
    struct Case { std::vector<int> selected; bool acts; };
    // The case that acts has to come last. It leaves the new font, glow, note names and device on
    // the keyboard, and a later case expecting no change would then find those values and fail.
    const Case cases[] = { { {}, false }, { { keyboardFrame, circleFrame }, false }, { { keyboardFrame }, true } };
    for (const auto& c : cases)
    {
        const auto label = juce::String (c.selected.size()) + " selected";
        canvas().clearSelection();
        for (const auto index : c.selected)
            canvas().toggleSelection (&frame (index));
        // The keyboard is looked at in all three cases, also when it is one of two selected
        // frames, where it must stay as it was.
        const auto& widget = *frame (keyboardFrame).getWidget();
        forgetSaves();

        auto& inspector = editor().editing.inspector;
        inspector.onFontChanged ("IBM Plex Mono");
        inspector.onGlowChanged (1, 0.5f);
        inspector.onNoteNamesChanged (2);
        inspector.onMidiDeviceChanged ("keys-1", "Keys");
        // Comparing the outcome with the expected flag covers both directions: the value must
        // arrive when the row acts and must be absent when it does not.
        EXPECT_EQ (widget.getFontFamily() == "IBM Plex Mono", c.acts) << label;
        EXPECT_EQ (widget.getGlowMode() == 1 && juce::approximatelyEqual (widget.getGlowAmount(), 0.5f), c.acts) << label;
        EXPECT_EQ (widget.getNoteNames() == 2, c.acts) << label;
        EXPECT_EQ (widget.getMidiDeviceId() == "keys-1", c.acts) << label;
        // No tick has run since the change, so the file can only exist if the inspector's rows
        // save without the usual delay.
        EXPECT_EQ (widgetLayoutPath().existsAsFile(), c.acts) << label << ": saved at once";
        EXPECT_EQ (editor().layouts.isLayoutModified(), c.acts) << label;
        if (c.acts)
        {
            const auto saved = readXml (widgetLayoutPath());
            ASSERT_NE (saved, nullptr);
            // Frames are written as child elements in list order, so a frame's index also finds
            // its element.
            EXPECT_EQ (saved->getChildElement (keyboardFrame)->getStringAttribute ("font"), "IBM Plex Mono") << label;
        }
    }

    // Duplicate and Remove act on the selection, none or more.
    auto& inspector = editor().editing.inspector;
    const auto count = canvas().getFrames().size();
    canvas().clearSelection();
    // With nothing selected both commands must leave the number of frames alone.
    inspector.onDuplicate();
    inspector.onRemove();
    EXPECT_EQ (canvas().getFrames().size(), count);

    canvas().selectOnly (&frame (keyboardFrame));
    // The copy is appended to the list, which is why getLast finds it.
    inspector.onDuplicate();
    ASSERT_EQ (canvas().getFrames().size(), count + 1);
    EXPECT_EQ (canvas().getFrames().getLast()->getWidget()->getFontFamily(), "IBM Plex Mono") << "the copy keeps the settings";
    inspector.onRemove();
    EXPECT_EQ (canvas().getFrames().size(), count);
    EXPECT_EQ (canvas().getFrames().getLast()->kind, "keyboard") << "the copy stays";
}

//==============================================================================
TEST_F (EditorEditing, EachArrangeCommandOfTheEditBarIsOneUndoStepAndSaved)
{
    startEditing();
    struct Case { const char* what; std::function<void (EditBar&)> use; };
    const Case cases[] = {
        { "align left", [] (EditBar& bar) { bar.onAlign (0); } },
        { "align centres", [] (EditBar& bar) { bar.onAlign (1); } },
        { "align right", [] (EditBar& bar) { bar.onAlign (2); } },
        { "distribute horizontally", [] (EditBar& bar) { bar.onDistribute (0); } },
        { "distribute vertically", [] (EditBar& bar) { bar.onDistribute (1); } },
        { "tidy up", [] (EditBar& bar) { bar.onTidyUp(); } },
    };
    // All the commands work on the same two frames, and their built-in positions are such that
    // even a tidy up or an alignment has something to move.
    canvas().selectOnly (&frame (chordNameFrame));
    canvas().toggleSelection (&frame (circleFrame));
    for (const auto& c : cases)
    {
        // The layout as XML text serves as a snapshot, so a change to any saved property of any
        // frame shows up as a different string.
        const auto layoutBefore = canvas().toXml (false)->toString();
        const auto steps = canvas().getUndoStack().size();
        forgetSaves();

        c.use (editor().editing.editBar);
        EXPECT_NE (canvas().toXml (false)->toString(), layoutBefore) << c.what;
        // Two frames are selected, yet the stack may grow by one step only. With a step for each
        // frame, the single undo below would restore half of the change.
        EXPECT_EQ (canvas().getUndoStack().size(), steps + 1) << c.what;
        EXPECT_TRUE (widgetLayoutPath().existsAsFile()) << c.what;
        EXPECT_TRUE (editor().layouts.isLayoutModified()) << c.what;

        canvas().undo();
        EXPECT_EQ (canvas().toXml (false)->toString(), layoutBefore) << c.what << ": one undo restores every frame";
        // Selects the pair anew by index, so the next command starts from the same selection
        // whatever the undo did to it.
        canvas().selectOnly (&frame (chordNameFrame));
        canvas().toggleSelection (&frame (circleFrame));
    }

    // Two frames aligned left both start at the canvas's left edge.
    editor().editing.editBar.onAlign (0);
    EXPECT_EQ (frame (chordNameFrame).gx, 0.0f);
    EXPECT_EQ (frame (circleFrame).gx, 0.0f);
}

TEST_F (EditorEditing, SnapGridSizeAndRatioFromTheEditBar)
{
    startEditing();
    auto& bar = editor().editing.editBar;
    bar.onSnapChanged (false);
    EXPECT_FALSE (canvas().isSnapEnabled());
    bar.onSnapChanged (true);
    EXPECT_TRUE (canvas().isSnapEnabled());
    // The grid size is kept within 8 to 48: 60 comes back as 48, 4 as 8, and 30 passes unchanged.
    // The first pair is spelled out so that the type of the others can be deduced.
    for (const auto& [asked, kept] : { std::pair { 60, 48 }, { 4, 8 }, { 30, 30 } })
    {
        bar.onGridChanged (asked);
        EXPECT_EQ (canvas().getGridSize(), kept) << asked;
    }

    // The window's size within the editor's limits, with the fields following.
    const auto limits = editor().window.sizing.getSizeLimits();
    struct Size { int w, h, keptW, keptH; };
    // A request below the minimum ends at 460 x 300, one in range is taken as it is, and a huge
    // one ends at the maximum, which is asked from the editor instead of being written down here.
    for (const auto s : { Size { 100, 100, 460, 300 }, Size { 900, 600, 900, 600 },
                          Size { 100000, 100000, limits.maxWidth, limits.maxHeight } })
    {
        bar.onSizeChanged (s.w, s.h);
        EXPECT_EQ (editor().getWidth(), s.keptW) << s.w;
        EXPECT_EQ (editor().getHeight(), s.keptH) << s.h;
        // The field shows the width the window really got, not the one asked for.
        EXPECT_EQ (editbartest::partsOf (bar).width->getText(), juce::String (s.keptW));
    }
    editor().setSize (1100, 740);

    // A ratio that leaves the size as it is still reaches the working layout.
    harness->tick (40);
    // The ticks before this let a save caused by the resizing run out. If it were still pending,
    // it could write the file after the deletion and be taken for the ratio's own save.
    forgetSaves();
    bar.onRatioChanged (16.0 / 9.0);
    EXPECT_DOUBLE_EQ (editor().window.getAspectRatio(), 16.0 / 9.0);
    EXPECT_TRUE (editor().layouts.isLayoutModified());
    EXPECT_TRUE (editor().layouts.isLayoutSavePending());
    // Runs the heartbeat past the half second by which a save is delayed.
    harness->tick (32);
    const auto saved = readXml (widgetLayoutPath());
    ASSERT_NE (saved, nullptr);
    // The ratio has been through text in the file, so it is compared with a tolerance and not
    // exactly.
    EXPECT_NEAR (saved->getDoubleAttribute ("aspectRatio"), 16.0 / 9.0, 1.0e-6);
    EXPECT_EQ (editbartest::partsOf (bar).ratio->getButtonText(), "16:9");
}

//==============================================================================
TEST_F (EditorEditing, AKeyboardFromThePaletteGoesAcrossTheMiddleRowsSelected)
{
    startEditing();
    auto& addButton = *editbartest::partsOf (editor().editing.editBar).addWidget;
    addButton.onClick();
    ASSERT_TRUE (editor().editing.isPaletteShown());
    EXPECT_TRUE (canvastest::coloursNear (edgeFill (addButton), theme().accent, 2)) << "ADD WIDGET is lit";
    const auto canvasArea = canvas().getBounds();
    // The palette sits 14 pixels inside the canvas's top left corner and takes its preferred
    // height, but at most the canvas height less both margins, 602 - 28 = 574.
    EXPECT_EQ (editor().editing.palette.getBounds(),
               juce::Rectangle<int> (14, canvasArea.getY() + 14, 210,
                                     juce::jmin (editor().editing.palette.getPreferredHeight(), canvasArea.getHeight() - 28)));

    const auto count = canvas().getFrames().size();
    const auto steps = canvas().getUndoStack().size();
    forgetSaves();
    addFromPalette ("keyboard");
    ASSERT_EQ (canvas().getFrames().size(), count + 1);
    const auto& added = *canvas().getFrames().getLast();
    EXPECT_EQ (added.kind, "keyboard");
    // Starting at 3.5 with a height of 1, the keyboard ends at 4.5 and so straddles the line at 4,
    // over the full 12 columns.
    EXPECT_EQ (juce::Rectangle<float> (added.gx, added.gy, added.gw, added.gh), juce::Rectangle<float> (0.0f, 3.5f, 12.0f, 1.0f));
    // The new frame replaces whatever was selected, so the inspector's commands would apply to it
    // at once.
    EXPECT_EQ (canvas().getSelection(), juce::Array<WidgetFrame*> (canvas().getFrames().getLast()));
    EXPECT_EQ (canvas().getUndoStack().size(), steps + 1);
    EXPECT_TRUE (editor().layouts.isLayoutModified());

    // Saved half a second later, as every change is.
    EXPECT_TRUE (editor().layouts.isLayoutSavePending());
    harness->tick (32);
    const auto saved = readXml (widgetLayoutPath());
    ASSERT_NE (saved, nullptr);
    EXPECT_EQ (saved->getNumChildElements(), count + 1);

    // The second click on ADD WIDGET, and the palette's own cross, close it.
    addButton.onClick();
    EXPECT_FALSE (editor().editing.palette.isVisible());
    EXPECT_FALSE (canvastest::coloursNear (edgeFill (addButton), theme().accent, 8));
    addButton.onClick();
    editor().editing.palette.onClose();
    EXPECT_FALSE (editor().editing.isPaletteShown());

    // Outside edit mode there is no palette.
    editor().topBar.editButton.onClick();
    editor().editing.showPalette (true);
    EXPECT_FALSE (editor().editing.isPaletteShown());
}

TEST_F (EditorEditing, AWidgetAddedJustBeforeClosingIsThereAtTheNextStart)
{
    startEditing();
    editor().editing.showPalette (true);
    const auto count = canvas().getFrames().size();
    addFromPalette ("spectrum");
    // No tick has run since the widget was added, so only the closing of the editor can have
    // written it to disk.
    harness->editor.reset();        // before the half second is up

    // Built on the same processor, the second editor gets its frames from the stored layout. The
    // count is a plain number and outlives the first editor.
    harness->editor = std::make_unique<AudioPluginAudioProcessorEditor> (*harness->processor);
    ASSERT_EQ (canvas().getFrames().size(), count + 1);
    EXPECT_EQ (canvas().getFrames().getLast()->kind, "spectrum");
}

TEST_F (EditorEditing, SavedDefaultsOfAKeyboardGoToTheNextKeyboardAdded)
{
    startEditing();
    auto& keyboard = *frame (keyboardFrame).getWidget();
    juce::XmlElement settings ("Widget");
    settings.setAttribute ("kbLow", 48);
    settings.setAttribute ("kbHigh", 84);
    keyboard.loadAttributes (settings);
    // Saving defaults comes from the inspector, whose rows need exactly one selected frame.
    canvas().selectOnly (&frame (keyboardFrame));

    editor().editing.inspector.onSaveAsDefault();
    ASSERT_TRUE (toast().isVisible());
    EXPECT_EQ (toast().getText(), "Saved as the default keyboard");
    EXPECT_EQ (toast().getTimerInterval(), 3000);
    const auto prefs = readXml (harness->processor->getGlobalPrefsFile());
    ASSERT_NE (prefs, nullptr);
    // Defaults are stored as one child for each kind under "WidgetDefaults". The pointers taken
    // from here belong to the parsed document and are valid as long as it is.
    const auto* defaults = prefs->getChildByName ("WidgetDefaults");
    ASSERT_NE (defaults, nullptr);
    ASSERT_NE (defaults->getChildByName ("keyboard"), nullptr);
    EXPECT_EQ (defaults->getChildByName ("keyboard")->getIntAttribute ("kbLow"), 48);

    editor().editing.showPalette (true);
    addFromPalette ("keyboard");
    // The new widget's range is read by letting it write its settings into an empty element. A
    // missing attribute would read as 0, so 48 and 84 must come from the saved defaults.
    juce::XmlElement added ("Widget");
    canvas().getFrames().getLast()->getWidget()->saveAttributes (added);
    EXPECT_EQ (added.getIntAttribute ("kbLow"), 48);
    EXPECT_EQ (added.getIntAttribute ("kbHigh"), 84);

    // A kind the registry does not know is named by its id.
    canvas().onSaveWidgetDefaults ("mystery", juce::XmlElement ("mystery"));
    EXPECT_EQ (toast().getText(), "Saved as the default mystery");
}

TEST_F (EditorEditing, TheKeyboardsSustainButtonSwitchesTheProcessorsSustain)
{
    auto* keyboard = dynamic_cast<KeyboardWidget*> (frame (keyboardFrame).getWidget());
    ASSERT_NE (keyboard, nullptr);
    keyboard->setShowSustain (true);
    canvastest::paintComponent (editor());   // which places the button
    const auto area = keyboard->getSustainButtonArea();
    // The area is known only after painting. While it is empty its centre would not be a point on
    // the button, so the presses below would prove nothing.
    ASSERT_FALSE (area.isEmpty());

    for (const auto expected : { true, false })
    {
        keyboard->mouseDown (pressAt (*keyboard, area.getCentre()));
        EXPECT_EQ (harness->processor->noteTracker.sustainEnabled.load(), expected);
        // The press reaches the processor immediately, but the status bar picks the state up on
        // the next heartbeat.
        harness->tick();
        EXPECT_EQ (editor().getStatusBar().isSustainOn(), expected) << "the status bar follows";
    }
}

//==============================================================================
TEST (EditorEditingPictures, TheWideLayoutInEditModeWithThePaletteAndTheInspector)
{
    for (const auto mode : { 0, 1 })
    {
        canvastest::resetLook();
        ensureEmbeddedFontsLoaded();
        useFirstStartLayouts();
        useDefaultPrefs();
        EditorHarness harness (plugin);     // a first start opens the default "Wide Layout"
        auto& editor = *harness.editor;
        auto& canvas = *editor.getCanvas();
        ASSERT_EQ (canvas.getFrames().size(), 4);
        if (mode == 1)
        {
            // The setting, the shared theme and the existing editor are brought up to date in this
            // order, so the refresh already finds the new colours.
            harness.processor->settings.themeMode = 1;
            applyTheme (1, harness.processor->settings.accentColour);
            editor.refreshLook();
        }

        // C major held: the keyboard lights the keys the processor's keyboard state holds
        for (const auto note : { 60, 64, 67 })
            harness.processor->noteTracker.keyboardState.noteOn (1, note, 0.8f);
        // The chord goes two ways: the keyboard widget reads the processor's keyboard state, while
        // the canvas is handed this snapshot directly.
        canvas.pushNotes (NoteSnapshot::fromNotes ({ 60, 64, 67 }, { 60, 64, 67 }));
        editor.topBar.editButton.onClick();
        editor.editing.showPalette (true);
        auto* keyboard = canvas.getFrames()[2];
        ASSERT_EQ (keyboard->kind, "keyboard");
        canvas.selectOnly (keyboard);
        keyboard->gearButton.onClick();

        const auto image = canvastest::paintComponent (editor);
        // Saved before the colours are checked, so the picture is there to look at even when a
        // check fails.
        testsupport::savePicture (image, mode == 0 ? "editor-edit-wide.png" : "editor-edit-wide-light.png");
        // The sampled points lie 20 pixels in from a side and 4 above the lower edge of each
        // panel, where its plain background is expected. They also show that the panels are
        // painted over the canvas.
        EXPECT_TRUE (canvastest::coloursNear (image.getPixelAt (editor.editing.palette.getX() + 20, editor.editing.palette.getBottom() - 4),
                                              theme().cardBackground, 2));
        EXPECT_TRUE (canvastest::coloursNear (image.getPixelAt (editor.editing.inspector.getRight() - 20, editor.editing.inspector.getBottom() - 4),
                                              theme().cardBackground, 2));
        EXPECT_TRUE (canvastest::coloursNear (image.getPixelAt (5, editor.editing.editBar.getY() + 5), theme().barBackground, 1));
    }
}
