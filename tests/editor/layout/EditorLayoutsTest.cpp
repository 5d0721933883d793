/*
 * Drives the layout commands as the editor's buttons, prompts and menu do, and checks the result
 * on the canvas, in the library folder, in the files naming the active and default layout, and in
 * the toast or prompt. A menu choice is a number handed to a handler that holds the list of names
 * its menu showed: 1 to 8 are commands and 1000 upwards index that list. Commands that need a name
 * open the prompt, and answering it does the work or leaves it open with a reason. The canvas is
 * also kept in a working layout file, separate from the library, and several tests depend on which
 * of the two was written. Later tests cover how a typed name leads to a file, then the look of the
 * top bar and prompt.
 */
#include "canvas/kit/look/EmbeddedFonts.h"
#include "canvas/kit/look/Theme.h"
#include "canvas/layout/FactoryLayouts.h"
#include "engine/support/Log.h"
#include "tests/canvas/kit/CanvasTestSupport.h"
#include "tests/CaseFoldingFolder.h"
#include "tests/SavePicture.h"
#include "tests/editor/MenuText.h"
#include "tests/editor/layout/EditorOnNoLayouts.h"
#include "tests/processor/MakeProcessor.h"

#include <gtest/gtest.h>

// The layout library's commands as the user gives them: the layout and Save buttons, the name
// prompts, the layouts menu item by item and its results, and what a command that cannot write or
// open its file says; on a temporary data folder.

namespace
{
using testsupport::plugin;
using testsupport::standalone;

// Layouts menu results.
constexpr int saveChanges = 1, saveAsNew = 2, renameLayout = 3, duplicate = 4, toggleDefault = 5, deleteLayout = 6,
              newLayout = 7, bringAllBack = 8, firstListed = 1000;

/** A name of 300 characters, as typed into the prompt. */
const auto hundredsOfCharacters = juce::String::repeatedString ("Stage left ", 28).substring (0, 300);

// In the order in which the canvas holds its frames, the keyboard last. Other tests rely on that
// order and on there being six of them.
const juce::StringArray builtIn { "keyBadge", "chordName", "circleOfFifths", "chromaticStrip", "notePills", "keyboard" };

// Lists the frames in canvas order with duplicates kept, so adding the same kind twice shows as
// two entries.
juce::StringArray kinds (const WidgetCanvas& canvas)
{
    juce::StringArray found;
    for (const auto* frame : canvas.getFrames())
        found.add (frame->kind);
    return found;
}

/** A library file with widgets the built-in arrangement does not have. */
juce::String layoutWith (const juce::StringArray& widgetKinds, const juce::String& rootAttributes = {})
{
    // Written by hand, without a layoutName unless one is passed in rootAttributes, so such a file
    // lists under its file name. Nothing is escaped, so kinds and attributes have to be valid XML
    // already.
    juce::String text ("<SonolumeLayout cols=\"12\" rows=\"8\" " + rootAttributes + ">");
    for (const auto& kind : widgetKinds)
        text << "<Widget type=\"" << kind << "\" gx=\"1\" gy=\"1\" gw=\"4\" gh=\"2\"/>";
    return text + "</SonolumeLayout>";
}

// Gives the tests the user's steps in short form on top of the editor that EditorOnNoLayouts sets
// up. The helpers build on each other: choose sends a menu result, saveAs chooses "Save as new..."
// and answers the prompt, and edit makes the change that there is to save.
class EditorLayouts : public EditorOnNoLayouts
{
protected:
    // The handler is made from the library as it is at this moment, as if the menu had just been
    // opened, so 1000 is whatever is listed first now. Tests about an outdated menu make their own
    // handler from an earlier list.
    void choose (int result) { editor().layouts.layoutsMenuCallback (listPresetNames()) (result); }

    /** An edit, as the canvas reports one: a widget added, saved and signalled. */
    void edit (const juce::String& kind = "spectrum")
    {
        // The widget is added first and the change is signalled by the second call; the save and
        // the modified mark hang on that signal.
        canvas().addWidget (kind, 0, 0, 2, 2, {});
        canvas().requestLayout();
    }

    /** Saves the canvas as a new layout and makes it active, as "Save as new..." does. */
    void saveAs (const juce::String& name)
    {
        // Returns with the prompt still open if the name was refused, so callers that expect a
        // save check the prompt's visibility.
        choose (saveAsNew);
        answer (name);
    }

    /** The canvas as the library stores it under the name. */
    juce::String storedAs (const juce::String& name)
    {
        // The name is added last, and so becomes the last root attribute. Comparisons with the
        // file go by text and depend on that position.
        auto root = canvas().toXml (true);
        root->setAttribute ("layoutName", name);
        return layoutText (*root);
    }

    // One string per menu row: the result number, the text, then " ticked" or " off". Row 0 is the
    // heading, so menu()[1] is the first layout.
    juce::StringArray menu() { return menutext::linesOf (editor().layouts.createLayoutsMenu (listPresetNames(), readDefaultPresetName())); }
};

using Items = juce::StringArray;
} // namespace

//==============================================================================
TEST_F (EditorLayouts, OpeningIsNoChangeAndEveryCanvasEditIs)
{
    // With no active layout the button shows a fixed word and Save is hidden, as there is nothing
    // to save yet.
    EXPECT_EQ (editor().topBar.layoutButton.getButtonText(), "LAYOUT");
    EXPECT_TRUE (editor().topBar.layoutButton.isVisible());
    EXPECT_FALSE (editor().topBar.saveButton.isVisible());
    EXPECT_EQ (editor().topBar.saveButton.getButtonText(), "Save");
    EXPECT_EQ (editor().topBar.saveButton.getTooltip(), "Save layout  (Ctrl-S)");
    EXPECT_FALSE (editor().layouts.isLayoutModified());

    edit();
    EXPECT_TRUE (editor().layouts.isLayoutModified());
    EXPECT_TRUE (editor().topBar.saveButton.isVisible());
    // A second edit must leave the button as it is; a mark that toggled would hide it again.
    edit();
    EXPECT_TRUE (editor().topBar.saveButton.isVisible());
}

TEST_F (EditorLayouts, SaveWithoutAnActiveLayoutAsksForANameAndMakesItActive)
{
    edit();
    // There is no active layout to write to, so the command turns into "Save as new".
    editor().layouts.saveLayoutChanges();
    ASSERT_TRUE (prompt().isVisible());
    EXPECT_EQ (prompt().titleLabel.getText(), "Save Layout As");
    EXPECT_EQ (prompt().messageLabel.getText(), "Name this layout");
    EXPECT_EQ (prompt().textField.getText(), "My Layout");
    EXPECT_EQ (prompt().confirmButton.getButtonText(), "Save");
    // The prompt has no cancel handler here, so cancelling only closes it.
    EXPECT_FALSE (prompt().onCancel);

    answer ("Stage");
    // The canvas has not changed since the answer, so its text plus the name is exactly what the
    // file must hold.
    EXPECT_EQ (presetFile ("Stage").loadFileAsString(), storedAs ("Stage"));
    EXPECT_EQ (editor().layouts.getActiveLayoutName(), "Stage");
    EXPECT_EQ (readActivePresetName(), "Stage");
    // The button shows the name in capitals, while the stored and active names keep the typed
    // case.
    EXPECT_EQ (editor().topBar.layoutButton.getButtonText(), "STAGE");
    EXPECT_FALSE (editor().topBar.saveButton.isVisible());
    EXPECT_FALSE (editor().layouts.isLayoutModified());
}

TEST_F (EditorLayouts, AfterAnEditSaveRewritesTheActiveLayout)
{
    // Saved before the edit, so that the file lacks the waveform until Save is pressed.
    saveAs ("Stage");
    edit ("waveform");
    EXPECT_TRUE (editor().topBar.saveButton.isVisible());
    EXPECT_TRUE (menu().contains ("1 Save changes"));

    // Goes through the button's own handler, which shows that it is wired to the save command.
    editor().topBar.saveButton.onClick();
    EXPECT_FALSE (prompt().isVisible()) << "saved without asking";
    EXPECT_TRUE (presetFile ("Stage").loadFileAsString().contains ("waveform"));
    EXPECT_FALSE (editor().topBar.saveButton.isVisible());
    EXPECT_TRUE (menu().contains ("1 Save changes off"));

    // The menu's item does the same; the button's command also runs while Save is hidden.
    edit ("oscilloscope");
    choose (saveChanges);
    EXPECT_TRUE (presetFile ("Stage").loadFileAsString().contains ("oscilloscope"));
    EXPECT_FALSE (editor().layouts.isLayoutModified());
    edit ("vuMeter");
    // Clears the mark although the vuMeter is not in the file yet. The save that follows has to
    // write all the same, so the command does not depend on the mark.
    editor().layouts.setLayoutModified (false);
    editor().layouts.saveLayoutChanges();
    EXPECT_TRUE (presetFile ("Stage").loadFileAsString().contains ("vuMeter"));
}

TEST_F (EditorLayouts, SaveAsAndDuplicateWriteANewFileOrReplaceOneWithoutAsking)
{
    // A file that records no name goes by its file name, which is why saving as "Live" further
    // down may replace it without being refused.
    writeTextFile (presetFile ("Live"), layoutWith ({ "spectrum" }));
    saveAs ("Stage");
    // Kept to show that working on the copy does not touch the layout it was made from.
    const auto stage = presetFile ("Stage").loadFileAsString();

    choose (duplicate);
    EXPECT_EQ (prompt().textField.getText(), "Stage copy");
    // Made while the prompt is open. The copy contains it, so the canvas is read when the name is
    // answered, not when the prompt appears.
    edit ("loudness");
    answer ("Stage copy");
    EXPECT_EQ (editor().layouts.getActiveLayoutName(), "Stage copy");
    EXPECT_TRUE (presetFile ("Stage copy").loadFileAsString().contains ("loudness"));
    EXPECT_EQ (presetFile ("Stage").loadFileAsString(), stage);

    choose (saveAsNew);
    EXPECT_EQ (prompt().textField.getText(), "My Layout");
    answer ("Live");
    // The whole text is compared, so nothing of the earlier file, with its single spectrum, may be
    // left.
    EXPECT_EQ (presetFile ("Live").loadFileAsString(), storedAs ("Live"));
    EXPECT_EQ (listPresetNames(), Items ({ "Live", "Stage", "Stage copy" }));

    // An empty answer or a cancel saves nothing.
    choose (saveAsNew);
    // Spaces alone are no name. The prompt stays open with a reason, and the next command opens it
    // anew.
    answer ("   ");
    choose (saveAsNew);
    prompt().cancel();
    EXPECT_EQ (editor().layouts.getActiveLayoutName(), "Live");
    EXPECT_EQ (listPresetNames().size(), 3);
}

TEST_F (EditorLayouts, RenameWritesTheNewNameAndLeavesTheOldFile)
{
    editor().layouts.promptRenameLayout();
    EXPECT_FALSE (prompt().isVisible()) << "no active layout, nothing to rename";

    saveAs ("Stage");
    // Set by hand, so that the check below can tell whether a rename moves the default along.
    writeDefaultPresetName ("Stage");
    choose (renameLayout);
    EXPECT_EQ (prompt().titleLabel.getText(), "Rename Layout");
    EXPECT_EQ (prompt().messageLabel.getText(), "New name for this layout");
    EXPECT_EQ (prompt().textField.getText(), "Stage");
    EXPECT_EQ (prompt().confirmButton.getButtonText(), "Rename");
    answer ("Live");
    EXPECT_EQ (editor().layouts.getActiveLayoutName(), "Live");
    EXPECT_EQ (editor().topBar.layoutButton.getButtonText(), "LIVE");
    // Both files exist: renaming writes the canvas under the new name and does not remove the old
    // file.
    EXPECT_EQ (listPresetNames(), Items ({ "Live", "Stage" }));
    EXPECT_EQ (readDefaultPresetName(), "Stage") << "the default still names the old file";

    // The unchanged name, or none, does nothing, even with changes to save.
    edit();
    // The edit put a spectrum on the canvas. If either answer were taken as a save, the file would
    // contain it and the modified mark would be gone.
    for (const auto* text : { "Live", "" })
    {
        choose (renameLayout);
        answer (text);
        EXPECT_TRUE (editor().layouts.isLayoutModified()) << text;
        EXPECT_FALSE (presetFile ("Live").loadFileAsString().contains ("spectrum")) << text;
    }

    // The prompt keeps the name it was opened with.
    choose (renameLayout);
    // Changes the active layout behind the open prompt. "Stage" equals the active name now but not
    // the "Live" the prompt was opened with, so it counts as a new name and is written.
    editor().layouts.setActiveLayoutName ("Stage");
    answer ("Stage");
    EXPECT_EQ (editor().layouts.getActiveLayoutName(), "Stage");
    EXPECT_TRUE (presetFile ("Stage").loadFileAsString().contains ("spectrum"));
}

TEST_F (EditorLayouts, ChoosingAListedLayoutOpensItAndMakesItActive)
{
    writeTextFile (presetFile ("Stage"), layoutWith ({ "spectrum", "waveform" }, "cols=\"16\""));
    // Leaves unsaved changes, to show that opening a layout replaces them without a question and
    // clears the mark.
    edit();
    choose (firstListed);
    EXPECT_EQ (kinds (canvas()), Items ({ "spectrum", "waveform" }));
    EXPECT_EQ (editor().layouts.getActiveLayoutName(), "Stage");
    EXPECT_EQ (readActivePresetName(), "Stage");
    EXPECT_FALSE (editor().layouts.isLayoutModified());
    // The working layout is rewritten as part of opening, so a restart would show the layout just
    // chosen.
    EXPECT_EQ (widgetLayoutPath().loadFileAsString(), layoutText (*canvas().toXml (true)));
}

TEST_F (EditorLayouts, TheDefaultToggleSetsAndClearsTheDefault)
{
    saveAs ("Stage");
    choose (toggleDefault);
    EXPECT_EQ (readDefaultPresetName(), "Stage");
    // The library holds one layout, so its row is the first after the heading.
    EXPECT_EQ (menu()[1], "1000 Stage   (default) ticked");
    EXPECT_TRUE (menu().contains ("5 Unset as default"));

    choose (toggleDefault);
    // Without a default the file that names it is removed, not left empty.
    EXPECT_FALSE (defaultPresetPath().exists());
    EXPECT_TRUE (menu().contains ("5 Set as default"));

    // Another default is replaced by the active layout.
    writeDefaultPresetName ("Other");
    // The toggle compares the default with the active layout. "Other" is not the active one, so
    // this sets a default instead of clearing it.
    choose (toggleDefault);
    EXPECT_EQ (readDefaultPresetName(), "Stage");
}

TEST_F (EditorLayouts, DeletingTheActiveDefaultLayoutLeavesItOnlyInTheWorkingLayout)
{
    writeTextFile (presetFile ("Stage"), layoutWith ({ "spectrum", "waveform" }));
    writeTextFile (presetFile ("Live"), layoutWith ({ "loudness" }));
    // The list is sorted, Live before Stage, so the second entry is Stage.
    choose (firstListed + 1);
    writeDefaultPresetName ("Stage");
    // This edit goes into the working layout but not into the library's Stage file, which is how
    // the restart below can tell the two apart.
    edit ("vuMeter");

    choose (deleteLayout);
    EXPECT_FALSE (presetFile ("Stage").exists());
    EXPECT_FALSE (defaultPresetPath().exists());
    EXPECT_FALSE (activePresetPath().exists());
    EXPECT_EQ (listPresetNames(), Items ({ "Live" }));
    // The canvas falls back to the built-in arrangement and the change is not marked as one to
    // save.
    EXPECT_EQ (kinds (canvas()), builtIn);
    EXPECT_EQ (editor().topBar.layoutButton.getButtonText(), "LAYOUT");
    EXPECT_FALSE (editor().layouts.isLayoutModified());

    // Quitting now and starting again opens what the working layout still holds.
    harness.reset();
    // Starts on the same data folder. It finds the vuMeter too, so the deletion left the working
    // layout file as the last edit wrote it.
    EditorHarness restarted (plugin);
    EXPECT_EQ (kinds (*restarted.editor->getCanvas()), Items ({ "spectrum", "waveform", "vuMeter" }));
    EXPECT_EQ (restarted.editor->layouts.getActiveLayoutName(), "");
}

TEST_F (EditorLayouts, AfterADeleteTheBuiltInArrangementFillsTheCanvasAtAnyWindowSize)
{
    // A factory layout opened from the menu, saved as "M2" in a window of that size and deleted,
    // as a user does; in the theme of the layout's file.
    struct Case { const char* layout; int width, height, themeMode; };
    // 468 x 678 is close to the smallest window, where rounding and minimum frame sizes matter
    // most. The larger sizes check that the same arrangement also stretches.
    const Case cases[] = {
        { "Mobile Layout", 468, 678, 0 }, { "Mobile Layout", 468, 678, 1 }, { "Mobile Layout", 1290, 842, 0 },
        { "Meter Layout", 468, 678, 0 }, { "Wide Layout", 468, 678, 0 }, { "Wide Layout", 1920, 1080, 0 },
    };
    for (const auto& c : cases)
    {
        const auto label = juce::String (c.layout) + " at " + juce::String (c.width) + " x " + juce::String (c.height) + " " + themeName (c.themeMode);
        // Empties the library for each case, so that the file written below is the only one and
        // firstListed is sure to mean it.
        presetsFolder().deleteRecursively();
        editor().layouts.setActiveLayoutName ({});
        // The result is dereferenced without a test for the end, so each name in the table has to
        // be the exact name of a factory layout.
        const auto& factory = *std::find_if (factoryLayouts.begin(), factoryLayouts.end(), [&c] (const auto& l) { return juce::String (l.name) == c.layout; });
        const auto text = factoryLayoutText (factory).replace ("themeMode=\"0\"", "themeMode=\"" + juce::String (c.themeMode) + "\"");
        // Makes sure the theme wanted is really in the text: a replacement that matched nothing
        // would otherwise leave a light case running dark without notice.
        ASSERT_TRUE (text.contains ("themeMode=\"" + juce::String (c.themeMode) + "\"")) << label;
        writeTextFile (presetFile (c.layout), text);
        choose (firstListed);
        ASSERT_EQ (editor().layouts.getActiveLayoutName(), c.layout) << label;
        // The window is resized before the layout is saved and deleted, so the built-in
        // arrangement is laid out at this size.
        editor().setSize (c.width, c.height);
        saveAs ("M2");
        // Deletes "M2", the active layout. The copy of the factory layout stays in the library
        // until the next case.
        choose (deleteLayout);

        ASSERT_EQ (kinds (canvas()), builtIn) << label;
        EXPECT_EQ (editor().layouts.getActiveLayoutName(), "") << label;
        // Starts empty, and a union with an empty rectangle gives the other one, so the first
        // frame sets it. The result shows that the frames reach all four edges of the canvas, not
        // that there are no gaps between them.
        juce::Rectangle<int> covered;
        juce::String frames;
        for (const auto* frame : canvas().getFrames())
        {
            covered = covered.getUnion (frame->getBounds());
            frames << frame->kind << " " << frame->getBounds().toString() << "; ";
        }
        // Compared as strings, so that a failure prints both rectangles next to the list of
        // frames.
        EXPECT_EQ (covered.toString(), canvas().getLocalBounds().toString()) << label << ": " << frames;
        // The check of the kinds above has already established that the last frame is the
        // keyboard.
        const auto keyboard = canvas().getFrames().getLast()->getBounds();
        EXPECT_EQ (keyboard.getWidth(), canvas().getWidth()) << label << ": the keyboard across the canvas";
        EXPECT_EQ (keyboard.getBottom(), canvas().getHeight()) << label << ": the keyboard at its foot";

        // Pictures are kept for the small window alone; their names carry the layout and the
        // theme, so the dark and light cases do not overwrite each other.
        if (c.width == 468)
        {
            // each frame outlined, to show where the frames lie
            auto picture = canvastest::paintComponent (editor(), theme().appBackground);
            juce::Graphics g (picture);
            g.setColour (juce::Colour (0xFFFF5B5B));
            for (const auto* frame : canvas().getFrames())
                g.drawRect (editor().getLocalArea (&canvas(), frame->getBounds()), 1);
            EXPECT_TRUE (testsupport::savePicture (picture, "delete-layout-" + juce::String (c.layout).removeCharacters (" ").toLowerCase()
                                                            + "-468x678-" + themeName (c.themeMode) + ".png"));
        }
    }
    // The look is shared by all tests in the process, and a light layout was opened here.
    canvastest::resetLook();
}

TEST_F (EditorLayouts, TheDefaultMarkGoesByTheFileOfItsName)
{
    // Made default under the name of its file, as the menu of an older build listed it.
    saveAs ("What now ?");
    writeDefaultPresetName ("What now");
    // The "?" and the space before it do not go into the file name, so "What now ?" and "What now"
    // both lead to "What now.xml". The mark and the toggle have to compare files, not the two
    // different texts.
    ASSERT_EQ (editor().layouts.getActiveLayoutName(), "What now ?");

    EXPECT_EQ (menu()[1], "1000 What now ?   (default) ticked");
    EXPECT_TRUE (menu().contains ("5 Unset as default"));
    choose (deleteLayout);
    EXPECT_EQ (listPresetNames(), Items());
    EXPECT_FALSE (defaultPresetPath().exists()) << "the default names the deleted file";
    EXPECT_FALSE (activePresetPath().exists());
}

TEST_F (EditorLayouts, NewLayoutIsEmptyWithTheSeededDefaultsLook)
{
    // The first editor goes before the marker is deleted. The harness made next finds no marker
    // and so puts the factory layouts into the library as on a first start.
    harness.reset();
    factorySeedMarkerPath().deleteFile();
    harness = std::make_unique<EditorHarness> (standalone);     // seeds and opens Wide Layout
    auto& processor = *harness->processor;
    // Looked up by name, because its place in the list depends on the other factory layouts.
    choose (firstListed + listPresetNames().indexOf ("Teaching Layout"));
    ASSERT_EQ (editor().layouts.getActiveLayoutName(), "Teaching Layout");
    ASSERT_EQ (processor.settings.themeMode, 1);
    // Set to values that the default layout does not have, so it shows for each one whether a new
    // layout resets it or leaves it.
    processor.settings.canvasBgImage = "/pictures/stage.png";
    processor.settings.canvasBgFit = 2;
    processor.settings.canvasBgDim = 0.25f;
    processor.settings.canvasTransparent = true;
    processor.settings.canvasBgColour = juce::Colour (0xFF102030);
    // Noted before the command, since the value comes from the layout opened above.
    const auto instrument = processor.soundSources.internalInstrument.get();

    choose (newLayout);
    EXPECT_EQ (canvas().getFrames().size(), 0);
    EXPECT_EQ (canvas().getCols(), 12) << "the grid stays";
    EXPECT_EQ (processor.settings.themeMode, 0);
    // 4294925147 is 0xFFFF5B5B, the accent of the default layout and not that of Teaching Layout.
    EXPECT_EQ (processor.settings.accentColour.getARGB(), 4294925147u);
    // The background set to 0xFF102030 above is gone: the look takes it back to 0.
    EXPECT_EQ (processor.settings.canvasBgColour.getARGB(), 0u);
    EXPECT_TRUE (processor.settings.canvasTransparent) << "the factory file carries no transparency";
    EXPECT_EQ (processor.settings.vizColorMap, 1);
    EXPECT_EQ (canvas().appColourMap, 1);
    EXPECT_EQ (processor.settings.canvasBgImage, "/pictures/stage.png") << "the backdrop is no look key the factory layout keeps";
    EXPECT_EQ (processor.settings.canvasBgFit, 2);
    EXPECT_FLOAT_EQ (processor.settings.canvasBgDim, 0.25f);
    EXPECT_EQ (processor.soundSources.internalInstrument.get(), instrument) << "instruments are not part of the look";

    EXPECT_EQ (editor().layouts.getActiveLayoutName(), "");
    EXPECT_FALSE (activePresetPath().exists());
    EXPECT_EQ (editor().topBar.layoutButton.getButtonText(), "LAYOUT");
    EXPECT_FALSE (editor().layouts.isLayoutModified());
    // The working file is checked as well as the canvas, so that a restart would open the empty
    // layout with the same look.
    const auto working = readLayoutFile (widgetLayoutPath());
    ASSERT_NE (working, nullptr);
    EXPECT_EQ (working->getChildByName ("Widget"), nullptr);
    EXPECT_EQ (working->getIntAttribute ("themeMode"), 0);
    EXPECT_EQ (working->getStringAttribute ("noteFont"), "") << "Teaching Layout's font gave way";
}

TEST_F (EditorLayouts, NewLayoutWithoutADefaultKeepsTheLook)
{
    // Changed directly in the settings. With no default layout there is no look to take over, so
    // this value has to stay.
    harness->processor->settings.themeMode = 1;
    choose (newLayout);
    EXPECT_EQ (canvas().getFrames().size(), 0);
    EXPECT_EQ (harness->processor->settings.themeMode, 1);
}

//==============================================================================
TEST_F (EditorLayouts, TheMenuItemByItem)
{
    // Written in mixed case and out of order: the list is sorted without regard to case, giving
    // Alpha, beta, Gamma.
    writeTextFile (presetFile ("beta"), layoutWith ({ "spectrum" }));
    writeTextFile (presetFile ("Alpha"), layoutWith ({ "spectrum" }));
    writeTextFile (presetFile ("Gamma"), layoutWith ({ "spectrum" }));
    writeDefaultPresetName ("Gamma");

    // Builds the command rows. Rename, Duplicate and Delete are enabled together, as each needs an
    // active layout, so one suffix covers all three; the rows that vary on their own are passed in
    // whole.
    const auto commands = [] (const char* saveChangesItem, const char* defaultItem, const char* enabled, const char* bringBack)
    {
        const juce::String state (enabled);
        Items items { "7 New layout", saveChangesItem, "2 Save as new..." };
        items.addArray (Items { "3 Rename..." + state, "4 Duplicate" + state });
        items.addArray (Items { defaultItem, "---" });
        items.addArray (Items { "6 Delete layout" + state, "---", bringBack });
        return items;
    };
    // Puts the listed layouts under the heading and the commands behind a separator, so each check
    // below spells out only what differs.
    const auto expected = [&] (Items listed, Items tail)
    {
        Items items ("## Your layouts");
        items.addArray (listed);
        items.add ("---");
        items.addArray (tail);
        return items;
    };

    EXPECT_EQ (menu(), expected ({ "1000 Alpha", "1001 beta", "1002 Gamma   (default)" },
                                 commands ("1 Save changes off", "5 Set as default off", " off", "8 Bring all back off")))
        << "no active layout";

    // Opening beta enables the commands on a layout, but "Save changes" stays off as nothing has
    // been edited.
    choose (firstListed + 1);
    EXPECT_EQ (menu(), expected ({ "1000 Alpha", "1001 beta ticked", "1002 Gamma   (default)" },
                                 commands ("1 Save changes off", "5 Set as default", "", "8 Bring all back off")))
        << "an active layout";

    choose (firstListed + 2);
    // The edit turns "Save changes" on; the rest of the menu follows from Gamma being both active
    // and the default.
    edit();
    EXPECT_EQ (menu(), expected ({ "1000 Alpha", "1001 beta", "1002 Gamma   (default) ticked" },
                                 commands ("1 Save changes", "5 Unset as default", "", "8 Bring all back off")))
        << "the active default, changed";

    testsupport::prepareDisplayForWindows();
    // Popping a frame out puts it in a window of its own, and one such frame is enough to enable
    // the item.
    canvas().popOut (canvas().getFrames()[0]);
    EXPECT_TRUE (menu().contains ("8 Bring all back"));
    choose (bringAllBack);
    EXPECT_FALSE (canvas().anyPoppedOut());
    EXPECT_TRUE (menu().contains ("8 Bring all back off"));
}

TEST_F (EditorLayouts, ResultsTheMenuCannotUseDoNothing)
{
    writeTextFile (presetFile ("Stage"), layoutWith ({ "spectrum" }));
    writeTextFile (presetFile ("Live"), layoutWith ({ "loudness" }));
    // Opens Stage, the second of Live and Stage, so an active layout with changes is at stake in
    // each case below.
    choose (firstListed + 1);
    edit();
    // Taken after the edit, so that the edit's own save of the working layout is not mistaken for
    // an effect of a menu result.
    const auto files = dataFiles();
    const auto shown = kinds (canvas());

    // 0 is what a JUCE menu returns when it is dismissed. 9 is one past the last command, 999 one
    // before the first layout, and 1002 one past the two that are listed.
    for (const auto result : { 0, -1, -1000, 9, 42, 999, firstListed + 2, firstListed + 500 })
    {
        choose (result);
        EXPECT_EQ (kinds (canvas()), shown) << result;
        EXPECT_EQ (editor().layouts.getActiveLayoutName(), "Stage") << result;
        EXPECT_TRUE (editor().layouts.isLayoutModified()) << result;
        EXPECT_FALSE (prompt().isVisible()) << result;
        EXPECT_FALSE (toast().isVisible()) << result;
        EXPECT_EQ (dataFiles(), files) << result;
    }

    // A result for a menu of the editor that has gone.
    const auto orphan = editor().layouts.layoutsMenuCallback (listPresetNames());
    // The handler outlives its editor, as happens when the editor closes with its menu still open.
    // It has to notice that and do nothing, without touching the old editor.
    harness.reset();
    for (const auto result : { firstListed, saveChanges, newLayout, deleteLayout, renameLayout })
        orphan (result);
    EXPECT_EQ (dataFiles(), files);
}

TEST_F (EditorLayouts, TheHandlerGoesByTheNamesItsMenuListed)
{
    writeTextFile (presetFile ("Stage"), layoutWith ({ "spectrum" }));
    // Taken while Stage is alone in the library, and so first.
    const auto listed = listPresetNames();
    writeTextFile (presetFile ("Alpha"), layoutWith ({ "loudness" }));     // now first in the library
    // With the fresh list result 1000 would mean Alpha. The handler looks the number up in the
    // list it was given and opens Stage.
    editor().layouts.layoutsMenuCallback (listed) (firstListed);
    EXPECT_EQ (editor().layouts.getActiveLayoutName(), "Stage");
    EXPECT_EQ (kinds (canvas()), Items ({ "spectrum" }));
}

//==============================================================================
// Failures that the commands once reported as success.

TEST_F (EditorLayouts, AFileThatCannotBeWrittenKeepsTheChangesAndSaysSo)
{
    saveAs ("Stage");
    edit();
    // Taken after the edit, so that any later difference comes from a failed command.
    const auto files = dataFiles();

    // The command is a function, since the two that need a name also have to answer the prompt
    // while the folder is read-only.
    struct Case { const char* name; std::function<void()> command; const char* fileName; };
    // The toast names the file, not the layout. "  Encore " shows that the spaces around a typed
    // name are removed before the file name is made.
    const Case cases[] = {
        { "Save", [this] { editor().layouts.saveLayoutChanges(); }, "Stage.xml" },
        { "Save changes", [this] { choose (saveChanges); }, "Stage.xml" },
        { "Save as", [this] { choose (saveAsNew); answer ("Live"); }, "Live.xml" },
        { "Rename", [this] { choose (renameLayout); answer ("  Encore "); }, "Encore.xml" },
    };
    // the reason as the system gives it; root writes only where the test lowers its capabilities
    for (const auto& c : cases)
    {
        {
            // Read-only just for this block: the folder is writable again before the checks, so
            // the next case starts from the same state.
            const filefaults::ReadOnlyFolder readOnly (presetsFolder());
            c.command();
        }
        EXPECT_EQ (editor().layouts.getActiveLayoutName(), "Stage") << c.name;
        // The mark and the Save button stay, so the user can try again; a command that cleared
        // them would lose sight of unsaved work.
        EXPECT_TRUE (editor().layouts.isLayoutModified()) << c.name;
        EXPECT_TRUE (editor().topBar.saveButton.isVisible()) << c.name;
        EXPECT_EQ (dataFiles(), files) << c.name;
        ASSERT_TRUE (toast().isVisible()) << c.name;
        EXPECT_EQ (toast().getText(), "Layout not saved: could not write \"" + juce::String (c.fileName) + "\" (Permission denied)") << c.name;
        // The toast's timer is set to 3000 milliseconds, which is how long the message stays.
        EXPECT_EQ (toast().getTimerInterval(), 3000) << c.name;
    }

    // A file where the library's folder should be.
    presetsFolder().deleteRecursively();
    // Takes the folder's place with a plain file, so the save fails with another reason and must
    // not delete or overwrite what is there.
    writeTextFile (getDataFolder().getChildFile ("presets"), "not a folder");
    editor().layouts.saveLayoutChanges();
    EXPECT_TRUE (editor().layouts.isLayoutModified());
    EXPECT_EQ (toast().getText(), "Layout not saved: could not write \"Stage.xml\" (Not a directory)");
    EXPECT_EQ (getDataFolder().getChildFile ("presets").loadFileAsString(), "not a folder");
}

TEST_F (EditorLayouts, AListedLayoutThatHasGoneOrCannotBeReadOpensNothingAndSaysSo)
{
    writeTextFile (presetFile ("Stage"), layoutWith ({ "spectrum" }));
    writeTextFile (presetFile ("Live"), layoutWith ({ "loudness" }));
    writeTextFile (presetFile ("Broken"), "<SonolumeLayout><Widget");
    writeTextFile (presetFile ("Foreign"), "<Foo><Widget type=\"spectrum\"/></Foo>");
    // Listed while all four exist, as the menu the user has open would show them.
    const auto listed = listPresetNames();     // Broken, Foreign, Live, Stage
    // Opens Stage, which then has to remain active with its unsaved edit through each failure.
    choose (firstListed + 3);
    edit();
    // Deleted after listing: the open menu still offers it.
    presetFile ("Live").deleteFile();
    const auto files = dataFiles();
    const auto shown = kinds (canvas());

    // The toast tells a file that is gone from one that is there but cannot be used, either
    // because its XML is cut short or because its root element is not a layout's.
    struct Case { int result; const char* toast; };
    const Case cases[] = {
        { firstListed + 2, "Layout not found: \"Live\"" },
        { firstListed, "Layout not opened: \"Broken\" could not be read" },
        { firstListed + 1, "Layout not opened: \"Foreign\" could not be read" },
    };
    for (const auto& c : cases)
    {
        // Uses the earlier list, since a fresh one would no longer contain Live and the numbers
        // would shift.
        editor().layouts.layoutsMenuCallback (listed) (c.result);
        EXPECT_EQ (kinds (canvas()), shown) << c.toast;
        EXPECT_EQ (editor().layouts.getActiveLayoutName(), "Stage") << c.toast;
        EXPECT_TRUE (editor().layouts.isLayoutModified()) << c.toast;
        EXPECT_EQ (dataFiles(), files) << c.toast;
        ASSERT_TRUE (toast().isVisible()) << c.toast;
        EXPECT_EQ (toast().getText(), c.toast);
        EXPECT_EQ (toast().getTimerInterval(), 3000);
    }
}

//==============================================================================
// Names and their files: distinct names are distinct files, or the second is refused in the prompt.

TEST_F (EditorLayouts, ANameWithAControlOrNoFileNameCharacterOrWhoseFileHoldsAnotherLayoutOrTooLongIsRefusedInThePrompt)
{
    // The message names the layout that holds the file, as that layout would be lost, and not the
    // name just typed.
    const auto sameFile = [] (const char* holder) { return "Would replace \"" + juce::String (holder) + "\", which has the same file name"; };
    const juce::String noFileName ("No characters a file name can hold");
    const juce::String control ("No tabs, line breaks or other control characters");
    // Each é takes two bytes in UTF-8, so 130 of them make 260, and ".xml" brings the file name to
    // 264. The limit counts bytes: in characters this name would fit.
    const auto accented = juce::String::repeatedString (juce::String::fromUTF8 ("\xc3\xa9"), 130);   // 260 bytes
    // An empty refusal stands for a name that is accepted. The command is a menu result, so that
    // save, duplicate and rename go through the same checks.
    struct Case { const char* saved; int command; juce::String typed, refusal; };
    // "#", ":" and "," are dropped from a file name, so "Song #1", "Song: 1" and "Song, 1" all
    // lead to "Song 1.xml". A name of 252 letters plus ".xml" makes 256 bytes, one too many. The
    // last row is accepted because U+266F is kept in the file name, which sets it apart from
    // "Stage.xml".
    const Case cases[] = {
        { "Song #1", saveAsNew, "Song 1", sameFile ("Song #1") },
        { "Song 1", saveAsNew, "Song: 1", sameFile ("Song 1") },
        { "Song #1", duplicate, "Song, 1", sameFile ("Song #1") },
        { "Song #1", renameLayout, "Song 1", sameFile ("Song #1") },
        { "Stage", saveAsNew, accented, "Too long for a file name: 264 bytes, at most 255" },
        { "Stage", renameLayout, juce::String::repeatedString ("a", 252), "Too long for a file name: 256 bytes, at most 255" },
        { "Stage", saveAsNew, "/", noFileName },
        { "Stage", saveAsNew, "?*|/", noFileName },
        { "Stage", duplicate, "??", noFileName },
        { "Stage", renameLayout, "<*>", noFileName },
        { "Stage", renameLayout, " /\\: ", noFileName },
        { "Stage", saveAsNew, "Set\t1", control },
        { "Stage", renameLayout, "Set\n1", control },
        { "Stage", duplicate, "Set" + juce::String::charToString (0x1b) + "1", control },
        { "Stage", saveAsNew, "Set" + juce::String::charToString (0x85) + "1", control },
        { "Stage", saveAsNew, "Stage: " + juce::String::fromUTF8 ("\xe2\x99\xaf"), {} },
    };
    for (const auto& c : cases)
    {
        const auto label = juce::String (c.saved) + " then " + c.typed.substring (0, 20) + " by " + juce::String (c.command);
        presetsFolder().deleteRecursively();
        saveAs (c.saved);
        // Gives the active layout unsaved changes, so that a refusal can be seen to leave them and
        // the Save button in place.
        edit();
        const auto files = dataFiles();

        choose (c.command);
        answer (c.typed);
        // Accepted names end here; the checks below are about a refusal.
        if (c.refusal.isEmpty())
        {
            EXPECT_FALSE (prompt().isVisible()) << label;
            continue;
        }
        ASSERT_TRUE (prompt().isVisible()) << label;
        EXPECT_EQ (prompt().messageLabel.getText(), c.refusal) << label;
        EXPECT_EQ (prompt().textField.getText(), c.typed) << label << ": the typed name stays to be mended";
        EXPECT_EQ (dataFiles(), files) << label << ": nothing written";
        EXPECT_EQ (editor().layouts.getActiveLayoutName(), c.saved) << label;
        EXPECT_EQ (readActivePresetName(), c.saved) << label;
        EXPECT_TRUE (editor().layouts.isLayoutModified()) << label;
        EXPECT_TRUE (editor().topBar.saveButton.isVisible()) << label;
        EXPECT_FALSE (toast().isVisible()) << label;
        // Closes the prompt so that the next case starts without one.
        prompt().cancel();
    }
}

TEST_F (EditorLayouts, DistinctNamesAreDistinctFilesAndANameReplacesOnlyItsOwnFile)
{
    // Two long names alike in their first 128 characters, and one that fills a file name.
    const auto opening = juce::String::repeatedString ("Stage left, ", 11);
    // The opening is 12 characters repeated 11 times, 132 in all, so a name cut at 128 characters
    // would give both the same file. The 251 letters with ".xml" make 255 bytes, the longest file
    // name allowed.
    const juce::StringArray names { opening + "strings", opening + "winds", juce::String::repeatedString ("a", 251) };
    for (const auto& name : names)
    {
        // Adds one more spectrum before each save, so the three files differ in their number of
        // widgets.
        edit();
        saveAs (name);
        ASSERT_FALSE (prompt().isVisible()) << name;
        ASSERT_EQ (editor().layouts.getActiveLayoutName(), name);
        EXPECT_EQ (readLayoutFile (presetFile (name))->getStringAttribute ("layoutName"), name);
        // The comma is the one character of these names that a file name drops, and the 4 is
        // ".xml".
        EXPECT_EQ (presetFile (name).getFileName().getNumBytesAsUTF8(), name.removeCharacters (",").getNumBytesAsUTF8() + 4);
    }
    EXPECT_EQ (listPresetNames().size(), 3);
    // The six built-in widgets and the first spectrum make 7, and each later name has one more. A
    // file overwritten by another name would show the wrong count.
    for (int i = 0; i < names.size(); ++i)
        EXPECT_EQ (readLayoutFile (presetFile (names[i]))->getNumChildElements(), 7 + i) << "each its own widgets";

    // A name saved again replaces its file without a question, whichever layout is active.
    struct Case { const char* storedName; const char* fileName; const char* typed; bool replaced; };
    // In the third row the file goes by "Song 1" for want of a recorded name, so "Song #1" is
    // another layout's name and is refused. In the last one "Song #1" leads to "Song 1.xml", which
    // does not exist, so Gig.xml is no obstacle.
    const Case cases[] = {
        { "Song #1", "Song 1", "Song #1", true },
        { nullptr, "Song 1", "Song 1", true },          // an older file, which records no name
        { nullptr, "Song 1", "Song #1", false },
        { "Song #1", "Gig", "Gig", true },              // a file renamed by hand
        { "Song #1", "Gig", "Song #1", true },          // ... which the name no longer leads to
    };
    for (const auto& c : cases)
    {
        const auto label = juce::String (c.fileName) + " holding " + (c.storedName != nullptr ? c.storedName : "no name") + ", " + c.typed;
        presetsFolder().deleteRecursively();
        writeTextFile (presetFile (c.fileName), layoutWith ({ "spectrum" }, c.storedName != nullptr ? "layoutName=\"" + juce::String (c.storedName) + "\"" : ""));
        // Makes a layout active that is neither the stored nor the typed one, so the outcome
        // depends on the file alone.
        editor().layouts.setActiveLayoutName ("Other");
        saveAs (c.typed);
        EXPECT_EQ (! prompt().isVisible(), c.replaced) << label;
        // Both sides are compared with the same flag, so for a refused name this checks that the
        // file was not changed.
        EXPECT_EQ (presetFile (c.typed).loadFileAsString() == storedAs (c.typed), c.replaced) << label;
        prompt().cancel();
    }
}

//==============================================================================
// One file for one name, in the library whatever the name's first character: what is saved,
// listed, opened and deleted is the file that the name leads to, and nothing else.

namespace
{
/** Every file of the library, each with the name it records as xmllint reads it: "Stage.xml: Stage". */
Items libraryFiles()
{
    // Folders are included, so that one made by mistake, say for a name with a slash, shows up.
    // The recorded name is read with xmllint, independent of the code that wrote it; without a
    // name the part behind the colon is empty.
    Items files;
    for (const auto& file : presetsFolder().findChildFiles (juce::File::findFilesAndDirectories, false))
        files.add (file.getFileName() + ": "
                   + testsupport::runXmllint ({ "--xpath", "string(/SonolumeLayout/@layoutName)", file.getFullPathName() }).trim());
    files.sort (false);
    return files;
}

// Adds a working folder of its own to the layout tests. A file name taken for a relative path
// would put its file there, so the tests end by checking that it is still empty.
class EditorLayoutFiles : public EditorLayouts
{
protected:
    // The working folder is the test's own, so that a path read from it shows.
    EditorLayoutFiles() { workingFolder.createDirectory(); workingFolder.setAsCurrentWorkingDirectory(); }

    /** Pairs of names saved one after the other, each either two files or the second refused in
        its prompt with the reason; then Delete of each, after opening it from the menu, removes
        its file. */
    void savePairsAndDeleteEach (bool folderIgnoresCase)
    {
        // A null secondFile means that the second name leads to the first one's file and is
        // refused. alikeButForCase marks a pair that is two files only where the folder tells
        // upper from lower case.
        struct Pair { const char* first; const char* firstFile; const char* second; const char* secondFile; bool alikeButForCase = false; };
        // Once the characters a file name cannot hold are gone, the spaces left at the ends go
        // too: "What now ?" gives "What now.xml" and "? ~ ?" gives "~.xml". A leading "~" is kept,
        // so "~Stage" and "Stage" are two files.
        const Pair pairs[] = {
            { "What now ?", "What now.xml", "What now", nullptr },
            { "Set 1 :", "Set 1.xml", "Set 1", nullptr },
            { "* Live", "Live.xml", "Live", nullptr },
            { "a:b", "ab.xml", "ab", nullptr },
            { "Live", "Live.xml", "* Live", nullptr },
            { "# Intro", "Intro.xml", "Intro @", nullptr },
            { "~Stage", "~Stage.xml", "Stage", "Stage.xml" },
            { "Stage", "Stage.xml", "~Stage", "~Stage.xml" },
            { "~", "~.xml", "? ~ ?", nullptr },
            { "Stage", "Stage.xml", "stage", "stage.xml", true },
        };
        for (const auto& pair : pairs)
        {
            const auto label = juce::String (pair.first) + " then " + pair.second;
            // Empties the folder but leaves the folder itself, because one of the callers has a
            // case-folding folder set up on it.
            for (const auto& file : presetsFolder().findChildFiles (juce::File::findFilesAndDirectories, false))
                file.deleteRecursively();
            editor().layouts.setActiveLayoutName ({});
            edit ("spectrum");
            saveAs (pair.first);
            ASSERT_FALSE (prompt().isVisible()) << label;

            // A second, different widget, so the two layouts are not equal in content either.
            edit ("waveform");
            saveAs (pair.second);
            // The same table serves both kinds of folder; only the row alike but for case changes
            // its outcome.
            const auto refused = pair.secondFile == nullptr || (folderIgnoresCase && pair.alikeButForCase);
            // The expected library, in the form libraryFiles gives. The second entry joins it only
            // if the name was accepted.
            Items files { juce::String (pair.firstFile) + ": " + pair.first };
            if (refused)
            {
                EXPECT_TRUE (prompt().isVisible()) << label << ": not refused";
                EXPECT_EQ (prompt().messageLabel.getText(), "Would replace \"" + juce::String (pair.first) + "\", which has the same file name") << label;
                EXPECT_EQ (prompt().textField.getText(), pair.second) << label;
                prompt().cancel();
                EXPECT_EQ (editor().layouts.getActiveLayoutName(), pair.first) << label;
            }
            else
            {
                EXPECT_FALSE (prompt().isVisible()) << label << ": refused with " << prompt().messageLabel.getText();
                EXPECT_EQ (editor().layouts.getActiveLayoutName(), pair.second) << label;
                files.add (juce::String (pair.secondFile) + ": " + pair.second);
                files.sort (false);
            }
            // Joined into one string, so that a failure prints both lists on a line each.
            EXPECT_EQ (libraryFiles().joinIntoString (" | "), files.joinIntoString (" | ")) << label;
            EXPECT_EQ (listPresetNames().size(), files.size()) << label;
            EXPECT_FALSE (toast().isVisible()) << label << ": " << toast().getText();

            // Delete of the active layout, then of each left, opened from the menu.
            choose (deleteLayout);
            // Exactly one file fewer: deleting neither misses its file nor takes the other one
            // with it.
            EXPECT_EQ (libraryFiles().size(), files.size() - 1) << label << ": " << libraryFiles().joinIntoString (" | ");
            // Stops at the first failure, because a delete that removes nothing would leave the
            // list as it is and the loop would not end.
            while (! listPresetNames().isEmpty() && ! HasFailure())
            {
                const auto left = libraryFiles();
                // Read before the layout is opened, so the active name can be compared with what
                // the menu showed.
                const auto listed = listPresetNames()[0];
                choose (firstListed);
                EXPECT_EQ (editor().layouts.getActiveLayoutName(), listed) << label << ": not opened";
                choose (deleteLayout);
                EXPECT_EQ (libraryFiles().size(), left.size() - 1) << label << ": " << libraryFiles().joinIntoString (" | ");
            }
            EXPECT_EQ (libraryFiles().joinIntoString (" | "), "") << label;
            EXPECT_FALSE (toast().isVisible()) << label << ": " << toast().getText();
        }
        // Checked once after all pairs, since nothing in the loop empties this folder and a stray
        // file would still be there.
        EXPECT_EQ (workingFolder.getNumberOfChildFiles (juce::File::findFilesAndDirectories), 0) << "a file outside the library";
    }

    // Initialised before the constructor's body, which creates it and makes it the process's
    // current folder.
    const juce::File workingFolder { juce::File::getSpecialLocation (juce::File::tempDirectory).getChildFile ("working") };
};
} // namespace

TEST_F (EditorLayoutFiles, TwoNamesAreTwoFilesOrTheSecondIsRefusedAndADeleteRemovesTheFileOfItsLayout)
{
    savePairsAndDeleteEach (false);
}

TEST_F (EditorLayoutFiles, InAFolderThatIgnoresCaseANameAlikeButForCaseIsRefusedAsAReplace)
{
    // Has to stay in scope for the whole run, as it makes the library ignore case while it exists.
    const CaseFoldingFolder folding (presetsFolder());
    // Fails with the reason if the folder could not be set up, instead of running the pairs on an
    // ordinary folder.
    ASSERT_EQ (folding.whyNotMounted(), "");
    savePairsAndDeleteEach (true);
}

TEST_F (EditorLayoutFiles, ANameThatBeginsWithATildeIsSavedListedAndOpenedInsideTheLibrary)
{
    // The path is put together as text because JUCE's getChildFile takes a name beginning with "~"
    // for an absolute path and would leave the library.
    const auto inLibrary = [] (const char* fileName) { return juce::File (presetsFolder().getFullPathName() + "/" + fileName); };
    writeTextFile (inLibrary ("~Live.xml"), layoutWith ({ "spectrum", "waveform" }));
    // Makes the canvas differ from the file above, so it shows which of the two layouts is open
    // later.
    edit ("loudness");
    const auto stage = kinds (canvas());

    saveAs ("~Stage");
    EXPECT_FALSE (prompt().isVisible()) << prompt().messageLabel.getText();
    EXPECT_FALSE (toast().isVisible()) << toast().getText();
    // The first file was written without a recorded name, hence nothing between its colon and the
    // bar.
    EXPECT_EQ (libraryFiles().joinIntoString (" | "), "~Live.xml:  | ~Stage.xml: ~Stage");
    EXPECT_EQ (menu()[1], "1000 ~Live");
    EXPECT_EQ (menu()[2], "1001 ~Stage ticked");

    // Opens the two in turn, so each is read from the library after the other has replaced it on
    // the canvas.
    choose (firstListed);
    EXPECT_FALSE (toast().isVisible()) << toast().getText();
    EXPECT_EQ (kinds (canvas()), Items ({ "spectrum", "waveform" }));
    EXPECT_EQ (editor().layouts.getActiveLayoutName(), "~Live");
    choose (firstListed + 1);
    EXPECT_EQ (kinds (canvas()), stage);
    EXPECT_EQ (editor().layouts.getActiveLayoutName(), "~Stage");
    EXPECT_FALSE (editor().layouts.isLayoutModified());

    EXPECT_EQ (workingFolder.getNumberOfChildFiles (juce::File::findFilesAndDirectories), 0) << "a file outside the library";
    // On Linux and macOS "~" at the start of a path commonly stands for the home folder, so that
    // is the other place where a misplaced file would turn up.
    EXPECT_FALSE (juce::File (juce::File::getSpecialLocation (juce::File::userHomeDirectory).getFullPathName() + "/~Stage.xml").exists());
}

//==============================================================================
// A name is one name however its letters and marks were typed; a name of marks, spaces or
// controls alone is none.

namespace
{
/** The text with each character beyond ASCII as its code point, so that a failure shows which
    spelling it holds: "Caf<U+00E9>". */
juce::String spelled (const juce::String& text)
{
    // Printable ASCII passes through. Control characters are spelled out like those beyond ASCII,
    // in capital hex of at least four digits, so 0x85 becomes <U+0085>.
    juce::String out;
    for (const auto c : text)
        out << (c >= 0x20 && c < 0x7f ? juce::String::charToString (c) : "<U+" + juce::String::toHexString ((int) c).paddedLeft ('0', 4).toUpperCase() + ">");
    return out;
}

// The same word in two spellings: the é is either U+00E9 alone, or an e followed by the combining
// accent U+0301. They look alike but differ as text and as file names.
const auto cafeComposed = canvastest::textOf ({ 'C', 'a', 'f', 0xe9 }), cafeDecomposed = canvastest::textOf ({ 'C', 'a', 'f', 'e', 0x301 });
// Two syllables against six jamo. The first syllable follows from the standard's formula: 0xAC00 +
// (18 x 21 + 0) x 28 + 4 is 0xD55C for the jamo 0x1112, 0x1161 and 0x11AB.
const auto hangulComposed = canvastest::textOf ({ 0xd55c, 0xae00 }), hangulDecomposed = canvastest::textOf ({ 0x1112, 0x1161, 0x11ab, 0x1100, 0x1173, 0x11af });

/** A library file as the build before wrote it: named by the name as typed, holding that name
    (none, for an older file). */
void writeAsTheBuildBefore (const juce::String& typed, const juce::String& storedName, const juce::StringArray& widgetKinds)
{
    // The path is joined as text and bypasses presetFile, which would turn the name into its
    // present form and so defeat the purpose.
    writeTextFile (juce::File (presetsFolder().getFullPathName() + "/" + typed + ".xml"),
                   layoutWith (widgetKinds, storedName.isNotEmpty() ? "layoutName=\"" + storedName + "\"" : juce::String()));
}
} // namespace

TEST_F (EditorLayouts, ANameIsOneNameHoweverItsLettersAndMarksWereTypedAndOneOfMarksSpacesOrControlsAloneIsRefused)
{
    const juce::String noLetter ("No letter, digit or symbol");
    // The outcome is one string covering the result, the files and the menu, so that a row can be
    // read and compared as a whole.
    struct Row
    {
        juce::String label;
        std::function<void()> before;   // what the library holds first
        juce::String typed;             // then saved as new under this name
        juce::String outcome;
    };
    // Returns a function to be run later, once the library has been emptied for the row. The name
    // is captured by value, since the function is kept in the table.
    const auto savedNow = [this] (const juce::String& name) { return [this, name] { edit ("spectrum"); saveAs (name); }; };
    const auto savedBefore = [] (const juce::String& typed, const juce::String& stored)
    {
        return [typed, stored] { writeAsTheBuildBefore (typed, stored, { "spectrum" }); };
    };
    // The usual case, in which the file is named after the name it records.
    const auto fileOf = [] (const juce::String& name) { return spelled (name) + ".xml: " + spelled (name); };
    // A vowel sign is a combining character too, but here it follows a letter, so the name counts.
    // The other string has two marks and no letter to carry them.
    const auto withVowelSign = canvastest::textOf ({ 0x915, 0x93f }), marks = canvastest::textOf ({ 0x301, 0x308 });
    // A name saved in this run is stored composed, whichever way it was typed. A file already
    // there under the decomposed spelling is written again in place: its file name stays and only
    // the recorded name becomes the composed one. Refused names have to stay in the field as
    // typed, down to the spaces.
    std::vector<Row> rows {
        { "precomposed, then decomposed", savedNow (cafeComposed), cafeDecomposed, "saved | " + fileOf (cafeComposed) + " | menu: " + spelled (cafeComposed) + " ticked" },
        { "decomposed, then precomposed", savedNow (cafeDecomposed), cafeComposed, "saved | " + fileOf (cafeComposed) + " | menu: " + spelled (cafeComposed) + " ticked" },
        { "Hangul jamo, then syllables", savedNow (hangulDecomposed), hangulComposed, "saved | " + fileOf (hangulComposed) + " | menu: " + spelled (hangulComposed) + " ticked" },
        { "decomposed by the build before, then precomposed", savedBefore (cafeDecomposed, cafeDecomposed), cafeComposed,
          "saved | " + spelled (cafeDecomposed) + ".xml: " + spelled (cafeComposed) + " | menu: " + spelled (cafeComposed) + " ticked" },
        { "decomposed by an older build, then decomposed", savedBefore (cafeDecomposed, {}), cafeDecomposed,
          "saved | " + spelled (cafeDecomposed) + ".xml: " + spelled (cafeComposed) + " | menu: " + spelled (cafeComposed) + " ticked" },
        { "a letter and its vowel sign", {}, withVowelSign, "saved | " + fileOf (withVowelSign) + " | menu: " + spelled (withVowelSign) + " ticked" },
        { "marks only", {}, marks, "refused: " + noLetter + " | kept <U+0301><U+0308>" },
        { "spaces only", {}, "   ", "refused: " + noLetter + " | kept    " },
        { "a mark between spaces", {}, canvastest::textOf ({ ' ', 0x301, ' ' }), "refused: " + noLetter + " | kept  <U+0301> " },
        { "an ideographic space", {}, canvastest::textOf ({ 0x3000 }), "refused: " + noLetter + " | kept <U+3000>" },
        { "zero-width characters", {}, canvastest::textOf ({ 0x200b, 0x200d, 0x200f }), "refused: " + noLetter + " | kept <U+200B><U+200D><U+200F>" },
        { "nothing", {}, "", "refused: " + noLetter + " | kept " },
        { "a grapheme joiner between a letter and its mark", {}, canvastest::textOf ({ 'C', 'a', 'f', 'e', 0x34f, 0x301 }),
          "saved | " + fileOf (cafeComposed) + " | menu: " + spelled (cafeComposed) + " ticked" },
        { "Hangul fillers", {}, canvastest::textOf ({ 0x3164, 0xffa0 }), "refused: " + noLetter + " | kept <U+3164><U+FFA0>" },
    };
    // A character never seen inside a name: one name with the name without it, whichever was saved
    // first, and a file the build before named with it lists, opens and saves under the name
    // without it.
    static const std::vector<std::pair<juce::juce_wchar, const char*>> neverSeen {
        { 0x200b, "zero-width space" }, { 0x200c, "zero-width non-joiner" }, { 0x200d, "zero-width joiner" },
        { 0x2060, "word joiner" }, { 0xfeff, "zero-width no-break space" }, { 0xad, "soft hyphen" },
        { 0x34f, "grapheme joiner" }, { 0x61c, "Arabic letter mark" }, { 0x180e, "Mongolian vowel separator" },
        { 0x200e, "left-to-right mark" }, { 0x202e, "right-to-left override" }, { 0x2066, "left-to-right isolate" },
        { 0xfe0f, "variation selector 16" }, { 0x3164, "Hangul filler" }, { 0x1bca0, "shorthand letter overlap" },
        { 0xe0001, "language tag" }, { 0xe0100, "variation selector 17" },
    };
    const auto abcd = fileOf ("abcd") + " | menu: abcd ticked";
    // Each character gives three rows: typed after the plain name, typed before it, and already
    // present in a file name. All three must end with one file that lists as "abcd".
    for (const auto& [character, name] : neverSeen)
    {
        const auto inside = canvastest::textOf ({ 'a', 'b', character, 'c', 'd' });
        const auto label = juce::String (name) + " " + spelled (juce::String::charToString (character));
        rows.push_back ({ label + " inside, after the name without it", savedNow ("abcd"), inside, "saved | " + abcd });
        rows.push_back ({ label + " inside, then the name without it", savedNow (inside), "abcd", "saved | " + abcd });
        rows.push_back ({ label + " inside by the build before, then the name without it", savedBefore (inside, inside), "abcd",
                          "saved | " + spelled (inside) + ".xml: abcd | menu: abcd ticked" });
    }
    for (const auto& row : rows)
    {
        // Each row starts with an empty library and no active layout.
        presetsFolder().deleteRecursively();
        editor().layouts.setActiveLayoutName ({});
        if (row.before)
            row.before();
        // A different widget from those that the library may hold, and the change that is to be
        // saved under the typed name.
        edit ("waveform");
        // Taken after this edit, so a refusal can be checked to have written nothing.
        const auto files = dataFiles();

        saveAs (row.typed);
        juce::String outcome;
        if (prompt().isVisible())
        {
            outcome << "refused: " << prompt().messageLabel.getText() << " | kept " << spelled (prompt().textField.getText());
            EXPECT_EQ (dataFiles(), files) << row.label << ": nothing written";
            prompt().cancel();
        }
        else
        {
            Items menuRows;
            // Layout rows carry results from 1000 upwards while the commands stop at 8, so "10" at
            // the start picks out the layouts. The number is cut off and " ticked" stays.
            for (const auto& line : menu())
                if (line.startsWith ("10"))
                    menuRows.add (spelled (line.fromFirstOccurrenceOf (" ", false, false)));
            outcome << "saved | " << spelled (libraryFiles().joinIntoString (" | ")) << " | menu: " << menuRows.joinIntoString (" | ");
        }
        EXPECT_EQ (outcome, row.outcome) << row.label;
        EXPECT_FALSE (toast().isVisible()) << row.label << ": " << toast().getText();
    }
}

TEST_F (EditorLayouts, ALayoutSavedBeforeUnderADecomposedNameListsAndOpensUnderItsComposedName)
{
    // Two kinds of file: the first records its decomposed name, the second records none, so its
    // name has to come from the file name.
    writeAsTheBuildBefore (cafeDecomposed, cafeDecomposed, { "spectrum", "waveform" });
    writeAsTheBuildBefore (hangulDecomposed, {}, { "loudness" });
    writeDefaultPresetName (cafeDecomposed);
    // Listing and opening must leave the library untouched; composing the names happens on reading
    // and is not written back.
    const auto library = filefaults::snapshotFiles (presetsFolder());

    Items listed;
    for (const auto& name : listPresetNames())
        listed.add (spelled (name));
    EXPECT_EQ (listed.joinIntoString (" | "), spelled (cafeComposed) + " | " + spelled (hangulComposed));
    // The default was stored decomposed, yet it marks the layout listed under the composed name.
    EXPECT_EQ (spelled (menu()[1]), "1000 " + spelled (cafeComposed) + "   (default)");

    choose (firstListed);
    EXPECT_EQ (kinds (canvas()), Items ({ "spectrum", "waveform" }));
    EXPECT_EQ (spelled (editor().layouts.getActiveLayoutName()), spelled (cafeComposed));
    EXPECT_EQ (spelled (menu()[1]), "1000 " + spelled (cafeComposed) + "   (default) ticked");
    EXPECT_TRUE (menu().contains ("5 Unset as default"));
    choose (firstListed + 1);
    EXPECT_EQ (kinds (canvas()), Items ({ "loudness" }));
    EXPECT_EQ (spelled (editor().layouts.getActiveLayoutName()), spelled (hangulComposed));
    EXPECT_FALSE (toast().isVisible()) << toast().getText();

    EXPECT_EQ (filefaults::snapshotFiles (presetsFolder()), library) << "opening wrote nothing into the library";

    // Deleted under its composed name, the file of its decomposed one goes.
    choose (firstListed);
    // The active name is composed and the file name is not, so the deletion has to find the file
    // by what the name means. The default, which named that file, goes with it.
    choose (deleteLayout);
    EXPECT_EQ (listPresetNames().size(), 1);
    EXPECT_FALSE (defaultPresetPath().exists());

    // Where the build before left a file of each spelling, the composed one's is the name's.
    writeAsTheBuildBefore (cafeDecomposed, cafeDecomposed, { "spectrum" });
    // Now both spellings have a file. They keep a row each, but the name leads to the file spelled
    // exactly like it, which is the one with the waveform.
    writeAsTheBuildBefore (cafeComposed, cafeComposed, { "waveform" });
    EXPECT_EQ (listPresetNames().size(), 2);
    choose (firstListed);
    EXPECT_EQ (spelled (editor().layouts.getActiveLayoutName()), spelled (cafeComposed));
    EXPECT_EQ (kinds (canvas()), Items ({ "waveform" }));
}

TEST_F (EditorLayouts, ALayoutSavedBeforeUnderANameWithCharactersNeverSeenListsOpensAndDeletesUnderTheNameWithout)
{
    // U+2060 and U+200B take no space and U+00AD shows only at a line break, so these look like
    // "Set 2" and "Stage" in a list.
    const auto withJoiner = canvastest::textOf ({ 'S', 'e', 't', 0x2060, ' ', '2' });
    const auto withHyphen = canvastest::textOf ({ 'S', 't', 'a', 0xad, 'g', 'e', 0x200b });
    writeAsTheBuildBefore (withJoiner, withJoiner, { "spectrum", "waveform" });
    writeAsTheBuildBefore (withHyphen, {}, { "loudness" });
    writeDefaultPresetName (withJoiner);
    // Compared again after both layouts have been opened, and before the save below changes the
    // second file.
    const auto library = filefaults::snapshotFiles (presetsFolder());

    EXPECT_EQ (listPresetNames(), Items ({ "Set 2", "Stage" }));
    EXPECT_EQ (menu()[1], "1000 Set 2   (default)");
    choose (firstListed);
    EXPECT_EQ (kinds (canvas()), Items ({ "spectrum", "waveform" }));
    EXPECT_EQ (editor().layouts.getActiveLayoutName(), "Set 2");
    // The file that remembers the active layout also gets the name without the hidden characters.
    EXPECT_EQ (readActivePresetName(), "Set 2");
    EXPECT_EQ (menu()[1], "1000 Set 2   (default) ticked");
    choose (firstListed + 1);
    EXPECT_EQ (kinds (canvas()), Items ({ "loudness" }));
    EXPECT_EQ (editor().layouts.getActiveLayoutName(), "Stage");
    EXPECT_FALSE (toast().isVisible()) << toast().getText();
    EXPECT_EQ (filefaults::snapshotFiles (presetsFolder()), library) << "opening wrote nothing into the library";

    // Saved and deleted under the name without them, the file the build before named goes.
    edit();
    choose (saveChanges);
    // The save reached only the active layout: its recorded name is now "Stage" while its file
    // keeps the old spelling. The other file still records what it did before.
    EXPECT_EQ (spelled (libraryFiles().joinIntoString (" | ")), spelled (withJoiner) + ".xml: " + spelled (withJoiner) + " | " + spelled (withHyphen) + ".xml: Stage");
    choose (firstListed);
    choose (deleteLayout);
    // Deleting "Set 2" removed the file with the joiner in its name, and Stage, which was saved
    // but not deleted, remains.
    EXPECT_EQ (listPresetNames(), Items ({ "Stage" }));
    EXPECT_FALSE (defaultPresetPath().exists());
}

//==============================================================================
TEST_F (EditorLayouts, TheTopBarPlacesSaveAndTheLayoutButtonWithoutOverlapAtEveryWidth)
{
    auto& bar = editor().topBar;
    // One name of ordinary length that is still too wide for the button, and one of 300 characters
    // as an extreme.
    for (const auto& name : { juce::String ("A Rather Long Layout Name For The Stage"), hundredsOfCharacters })
    {
        editor().layouts.setActiveLayoutName (name);
        ASSERT_EQ (editor().layouts.getActiveLayoutName(), name);
        for (const auto uiSize : { 0, 1, 2 })
        for (const auto modified : { false, true })
        {
            editor().layoutSettings.setUiSize (uiSize);     // the bar's controls at 90 %, 100 % and 110 %
            // Steps of 7 pixels keep the run short while still passing through many widths on both
            // sides of the points at which the bar changes its arrangement.
            for (int width = ContentSizing::minimumWidth; width <= 1400; width += 7)
            {
                editor().setSize (width, ContentSizing::minimumHeight);     // which marks the layout modified
                // Set after the resize, which would otherwise overwrite the state this round is
                // meant to check.
                editor().layouts.setLayoutModified (modified);
                const auto label = juce::String (name.length()) + " characters, UI size " + juce::String (uiSize) + ", "
                                   + juce::String (width) + (modified ? " modified" : "");
                // The bar gets tighter in two steps, below 1040 and below 620. The bounds checked
                // further down depend on them: Save may shrink from 52 to 30 pixels, and the
                // layout button is only sure of its 110 to 200 when there is room.
                const auto narrow = width < 620, compact = width < 1040;
                auto& save = bar.saveButton;
                auto& layout = bar.layoutButton;

                EXPECT_EQ (save.isVisible(), modified) << label;
                EXPECT_TRUE (layout.isVisible()) << label;
                const auto groupEdge = bar.editButton.getX() - 6;     // a button's step left of EDIT
                // The layout button moves right into Save's place when Save is hidden, so its
                // right edge depends on the mark.
                const auto layoutRight = modified ? save.getX() - 6 : groupEdge;
                EXPECT_EQ (layout.getRight(), layoutRight) << label;
                EXPECT_GE (layout.getWidth(), 40) << label;
                if (modified)
                {
                    EXPECT_EQ (save.getRight(), groupEdge) << label;
                    EXPECT_GE (save.getWidth(), narrow ? 30 : 52) << label;
                }

                if (! compact)
                {
                    EXPECT_GE (layout.getWidth(), 110) << label;
                    EXPECT_LE (layout.getWidth(), 200) << label;
                }

                // Every control the bar shows, the source tabs and the current tab's group too.
                for (int i = 0; i < bar.getNumChildComponents(); ++i)
                {
                    const auto* control = bar.getChildComponent (i);
                    if (! control->isVisible())
                        continue;
                    EXPECT_TRUE (bar.getLocalBounds().contains (control->getBounds())) << label << " " << i;
                    // Starts behind i, so each pair of controls is compared once and none with
                    // itself.
                    for (int j = i + 1; j < bar.getNumChildComponents(); ++j)
                    {
                        const auto* other = bar.getChildComponent (j);
                        if (other->isVisible())
                        {
                            EXPECT_FALSE (control->getBounds().intersects (other->getBounds()))
                                << label << ": " << control->getBounds().toString() << " and " << other->getBounds().toString();
                        }
                    }
                }
            }
        }
    }
}

TEST_F (EditorLayouts, ALongNameShowsWholeInTheLayoutMenuAndTheButtonsTooltip)
{
    EXPECT_EQ (editor().topBar.layoutButton.getTooltip(), "");
    // 240 characters, some of which a file name cannot hold
    const auto name = ("Act 1: " + juce::String::repeatedString ("Stage left, ", 20)).substring (0, 240);
    // The name contains ":" and ",", which the file name drops; the list therefore has to take the
    // name from inside the file.
    saveAs (name);
    // Sorts behind the long name, so the order of the two rows is known.
    writeTextFile (presetFile ("Zulu"), layoutWith ({ "spectrum" }));

    // The library's file name holds the whole name but for those characters; the list the name.
    EXPECT_EQ (presetFile (name).getFileNameWithoutExtension(), name.removeCharacters (":,"));
    ASSERT_EQ (listPresetNames().joinIntoString ("|"), name + "|Zulu");
    EXPECT_EQ (editor().topBar.layoutButton.getTooltip(), name);
    EXPECT_EQ (menu()[1], "1000 " + name + " ticked");
    EXPECT_EQ (menu()[2], "1001 Zulu");

    choose (toggleDefault);
    EXPECT_EQ (menu()[1], "1000 " + name + "   (default) ticked");
    // With another layout active the long one loses its tick but keeps the default mark and its
    // full text.
    choose (firstListed + 1);
    EXPECT_EQ (editor().topBar.layoutButton.getTooltip(), "Zulu");
    EXPECT_EQ (menu()[1], "1000 " + name + "   (default)");
}

TEST_F (EditorLayouts, TheMenuListsEachLayoutByItsOwnNameWhichOpensAndSavesAsItself)
{
    // Names that share no file, most of them with characters a file name cannot hold, so the file
    // names alone would not give back this list.
    for (const auto* name : { "a/b", "Song #1", "What now ?", "Act 1: Intro", "Live" })
    {
        edit();
        saveAs (name);
        ASSERT_FALSE (prompt().isVisible()) << name << ": " << prompt().messageLabel.getText();
    }
    const Items listed { "a/b", "Act 1: Intro", "Live", "Song #1", "What now ?" };
    EXPECT_EQ (listPresetNames(), listed);
    // Cut before the separator that ends the layout rows, as the commands are checked elsewhere.
    EXPECT_EQ (menu().joinIntoString (" | ").upToFirstOccurrenceOf (" | ---", false, false),
               "## Your layouts | 1000 a/b | 1001 Act 1: Intro | 1002 Live ticked | 1003 Song #1 | 1004 What now ?");

    // Each opened from the menu is active under its name, and saved as new under the name it shows
    // replaces itself.
    for (int i = 0; i < listed.size(); ++i)
    {
        choose (firstListed + i);
        // The name is taken from the editor and not from the table, as the user would retype what
        // is shown.
        const auto shown = editor().layouts.getActiveLayoutName();
        EXPECT_EQ (shown, listed[i]);
        EXPECT_EQ (editor().topBar.layoutButton.getTooltip(), listed[i]);
        edit();
        saveAs (shown);
        // If the file had been found under another name, saving would be refused as replacing a
        // different layout.
        EXPECT_FALSE (prompt().isVisible()) << listed[i] << ": " << prompt().messageLabel.getText();
        EXPECT_FALSE (editor().layouts.isLayoutModified()) << listed[i];
        prompt().cancel();
    }
    // Still the same five entries: saving each again added no file and renamed none.
    EXPECT_EQ (listPresetNames(), listed);
}

TEST_F (EditorLayouts, PicturesOfTheTopBarWithTheActiveLayoutAndSave)
{
    struct Case { const char* picture; juce::String name; std::vector<int> widths; };
    const Case cases[] = {
        { "topbar-stage-save", "Stage", { 1100, 900, 560 } },
        { "topbar-long-name-save", hundredsOfCharacters, { 1100, ContentSizing::minimumWidth } },
    };
    for (const auto& c : cases)
    for (const auto mode : { 0, 1 })
    {
        // The fixture's editor goes first, as this test makes its own with the theme chosen
        // beforehand.
        harness.reset();
        canvastest::resetLook();
        // Done before any editor is built, so that its text is measured and painted with the
        // embedded fonts.
        ensureEmbeddedFontsLoaded();
        useNoLayouts();
        auto processor = testsupport::makeProcessor (standalone);
        // Set before the editor is made, which then starts in this theme. The processor is
        // declared first and so outlives the editor.
        processor->settings.themeMode = mode;
        AudioPluginAudioProcessorEditor editor (*processor);
        // Keeps the timer from changing the bar between the settings made here and the painting.
        editor.stopTimer();
        editor.layouts.setActiveLayoutName (c.name);
        editor.layouts.setLayoutModified (true);
        // This local hides the function theme(), which is why the colours below are fetched with
        // ::theme().
        const auto theme = juce::String (mode == 0 ? "dark" : "light");

        for (const auto width : c.widths)
        {
            editor.setSize (width, ContentSizing::minimumHeight);
            // Cuts the picture down to the top 46 pixels, the strip with the bar. The origin stays
            // the same, so the controls' positions can be used as pixel positions.
            const auto image = canvastest::paintComponent (editor).getClippedImage ({ 0, 0, width, 46 });
            EXPECT_TRUE (testsupport::savePicture (image, c.picture + ("-" + juce::String (width)) + "-" + theme + ".png"));

            // Save is filled with the accent; the layout button is a field.
            const auto save = editor.topBar.saveButton.getBounds();
            // Sampled 3 pixels in from the left edge at half height, on the fill beside the text.
            // The tolerance of 2 allows for rounding in the blend.
            EXPECT_TRUE (canvastest::coloursNear (image.getPixelAt (save.getX() + 3, save.getCentreY()), ::theme().accent, 2))
                << theme << " " << width;
            // Sampled near the top left corner, clear of the text, which for the long name may
            // fill most of the button.
            const auto layout = editor.topBar.layoutButton.getBounds();
            EXPECT_TRUE (canvastest::coloursNear (image.getPixelAt (layout.getX() + 2, layout.getY() + 3), ::theme().fieldBackground, 2))
                << theme << " " << width;
        }
        EXPECT_EQ (editor.topBar.layoutButton.getButtonText(), c.name.toUpperCase());
    }
    canvastest::resetLook();
}

// Not on the fixture: each picture gets a ThemedEditor of its own, made with the theme wanted. The
// four names each bring out a different reason, and the first needs a saved layout to collide
// with.
TEST (EditorLayoutNamePictures, ThePromptRefusingANameWithTheReason)
{
    struct Case { const char* picture; const char* saved; juce::String typed; };
    const Case cases[] = {
        { "prompt-refused-same-file", "Song #1", "Song 1" },
        { "prompt-refused-too-long", nullptr, juce::String::repeatedString (juce::String::fromUTF8 ("\xc3\xa9"), 130) },
        { "prompt-refused-no-file-name", nullptr, "?*|/" },
        { "prompt-refused-no-letter", nullptr, canvastest::textOf ({ ' ', 0x301, 0x308, ' ' }) },
    };
    for (const auto& c : cases)
    for (const auto mode : { 0, 1 })
    {
        ThemedEditor themed (mode);
        auto& editor = themed.editor;
        auto& dialog = editor.overlays.promptDialog;
        if (c.saved != nullptr)
        {
            // Saved through the canvas instead of the prompt, so the prompt is first used by the
            // name that is to be refused.
            ASSERT_TRUE (editor.getCanvas()->savePreset (c.saved));
        }
        editor.layouts.promptSaveLayoutAs ({});
        dialog.textField.setText (c.typed, false);
        dialog.confirm();
        // The dialog staying open is the sign of a refusal; without it the picture would show no
        // reason.
        ASSERT_TRUE (dialog.isVisible());
        const auto image = canvastest::paintComponent (editor);
        EXPECT_TRUE (testsupport::savePicture (image, c.picture + ("-" + themeName (mode)) + ".png"));

        int reasonPixels = 0;
        // The label's bounds are relative to its parent and are used as positions in the editor's
        // picture, so this holds only while that parent starts at the editor's top left corner.
        const auto message = dialog.messageLabel.getBounds();
        for (int y = message.getY(); y < message.getBottom(); ++y)
            for (int x = message.getX(); x < message.getRight(); ++x)
                reasonPixels += canvastest::coloursNear (image.getPixelAt (x, y), theme().alert, 60) ? 1 : 0;
        // Counts pixels because the text's edges are blended with the background; the wide
        // tolerance of 60 takes in many of them. More than 100 means that a line of text is there,
        // not a few chance matches.
        EXPECT_GT (reasonPixels, 100) << c.picture << " " << themeName (mode) << ": the reason in the alert colour";
        // Removes the saved layout, so that the next picture starts with an empty library.
        presetsFolder().deleteRecursively();
    }
    canvastest::resetLook();
}
