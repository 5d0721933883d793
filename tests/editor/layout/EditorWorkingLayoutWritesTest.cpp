#include "canvas/kit/look/Theme.h"
#include "tests/SavePicture.h"
#include "tests/editor/layout/EditorOnNoLayouts.h"

// A working layout that cannot be written, as the editor shows it: said at once in a toast with
// the reason, once until a write works again; the changes stay on the canvas, marked, and the next
// change or save writes them; the old file stays whole. On a temporary data folder.

namespace
{
using FaultGuard = std::shared_ptr<void>;

/** The data folder and the library's folder in it, read-only. */
struct ReadOnlyDataFolders
{
    filefaults::ReadOnlyFolder data { getDataFolder() }, library { presetsFolder() };
};

/** A data folder that refuses writes, with the reason the system gives. */
struct Fault
{
    const char* name;
    std::function<FaultGuard()> apply;
    const char* reason;
};

const Fault faults[] = {
    { "a read-only folder", [] { return std::make_shared<ReadOnlyDataFolders>(); }, "Permission denied" },
    // as a full disk cuts a write short; the empty canvas's document is longer than that
    { "a full disk", [] { return std::make_shared<filefaults::FileSizeCap> (200); }, "File too large" },
};

juce::String failureToast (const Fault& fault)
{
    return "Layout changes not saved: could not write \"layout.xml\" (" + juce::String (fault.reason) + ")";
}

class EditorWorkingLayoutWrites : public EditorOnNoLayouts
{
protected:
    /** Every widget deleted in edit mode, as Ctrl+A and Delete do. */
    void deleteEveryWidget()
    {
        canvas().selectAll();
        canvas().deleteSelection();
    }

    /** Save, which asks for a name where no library layout is active, answered. */
    void saveAs (const juce::String& name)
    {
        editor().layouts.saveLayoutChanges();
        answer (name);
    }

    juce::String workingLayout() const { return widgetLayoutPath().loadFileAsString(); }
    juce::String canvasText() { return layoutText (*canvas().toXml (true)); }
};
} // namespace

TEST_F (EditorWorkingLayoutWrites, AFailedWriteIsSaidOnceAndTheChangesStayMarkedUntilTheNextChangeWritesThem)
{
    for (const auto& fault : faults)
    {
        SCOPED_TRACE (fault.name);
        canvas().resetToDefaultLayout();
        canvas().saveWorkingLayout();
        editor().layouts.setLayoutModified (false);
        const auto files = dataFiles();
        const auto stored = workingLayout();
        {
            const auto guard = fault.apply();
            deleteEveryWidget();
            EXPECT_EQ (canvas().getFrames().size(), 0) << "the changes stay on the canvas";
            ASSERT_TRUE (toast().isVisible());
            EXPECT_EQ (toast().getText(), failureToast (fault));
            EXPECT_EQ (toast().getTimerInterval(), 3000);
            EXPECT_TRUE (editor().layouts.isLayoutModified());
            EXPECT_TRUE (editor().topBar.saveButton.isVisible());
            EXPECT_TRUE (editor().layouts.isWorkingLayoutUnwritten());

            // Said once: neither the next changes nor the half-second save say it again.
            toast().setVisible (false);
            canvas().undo();
            canvas().redo();
            editor().markLayoutModified();
            harness->tick (40);
            EXPECT_FALSE (toast().isVisible());
            EXPECT_EQ (dataFiles(), files) << "the old file whole, no temporary file left";
        }
        EXPECT_EQ (workingLayout(), stored) << "nothing is written by itself";

        // The next change writes the canvas as it is, itself included.
        canvas().setGutter (6);
        EXPECT_EQ (workingLayout(), canvasText());
        EXPECT_EQ (readLayoutFile (widgetLayoutPath())->getChildByName ("Widget"), nullptr);
        EXPECT_FALSE (editor().layouts.isWorkingLayoutUnwritten());
        EXPECT_FALSE (toast().isVisible());

        // A new failure is said again.
        {
            const auto guard = fault.apply();
            canvas().setGutter (8);
        }
        ASSERT_TRUE (toast().isVisible());
        EXPECT_EQ (toast().getText(), failureToast (fault));
        canvas().saveWorkingLayout();
        toast().setVisible (false);
    }
}

TEST_F (EditorWorkingLayoutWrites, TheNextSaveWritesTheChangesBesideTheLibraryFileAndClearsTheMark)
{
    for (const auto& fault : faults)
    {
        SCOPED_TRACE (fault.name);
        canvas().resetToDefaultLayout();
        editor().layouts.setActiveLayoutName ({});
        saveAs ("Stage");
        ASSERT_EQ (editor().layouts.getActiveLayoutName(), "Stage");
        const auto stored = workingLayout();
        const auto storedStage = presetFile ("Stage").loadFileAsString();
        {
            const auto guard = fault.apply();
            deleteEveryWidget();
            EXPECT_EQ (toast().getText(), failureToast (fault));

            // A save that fails too keeps the mark, and says why it failed.
            editor().layouts.saveLayoutChanges();
            EXPECT_EQ (toast().getText(), "Layout not saved: could not write \"Stage.xml\" (" + juce::String (fault.reason) + ")");
            EXPECT_TRUE (editor().topBar.saveButton.isVisible());
        }
        EXPECT_EQ (workingLayout(), stored);
        EXPECT_EQ (presetFile ("Stage").loadFileAsString(), storedStage);

        toast().setVisible (false);
        editor().layouts.saveLayoutChanges();
        EXPECT_EQ (workingLayout(), canvasText());
        EXPECT_EQ (readLayoutFile (presetFile ("Stage"))->getChildByName ("Widget"), nullptr);
        EXPECT_FALSE (editor().layouts.isLayoutModified());
        EXPECT_FALSE (editor().topBar.saveButton.isVisible());
        EXPECT_FALSE (toast().isVisible());
    }
}

TEST_F (EditorWorkingLayoutWrites, ALibraryFileSavedWhileTheWorkingLayoutCannotBeWrittenLeavesTheMark)
{
    canvas().saveWorkingLayout();
    const auto stored = workingLayout();
    ASSERT_TRUE (presetsFolder().isDirectory());
    {
        // the library's folder takes files, the one above it does not
        const filefaults::ReadOnlyFolder readOnly (getDataFolder());
        deleteEveryWidget();
        EXPECT_EQ (toast().getText(), "Layout changes not saved: could not write \"layout.xml\" (Permission denied)");

        saveAs ("Stage");
        EXPECT_EQ (editor().layouts.getActiveLayoutName(), "Stage");
        EXPECT_EQ (readLayoutFile (presetFile ("Stage"))->getChildByName ("Widget"), nullptr);
        EXPECT_TRUE (editor().topBar.saveButton.isVisible()) << "the working layout still holds the old widgets";
    }
    EXPECT_EQ (workingLayout(), stored);

    editor().layouts.saveLayoutChanges();
    EXPECT_EQ (workingLayout(), canvasText());
    EXPECT_FALSE (editor().topBar.saveButton.isVisible());
}

TEST_F (EditorWorkingLayoutWrites, OpeningALayoutThatCannotBeWrittenSaysNothing)
{
    harness.reset();
    {
        const filefaults::ReadOnlyFolder readOnly (getDataFolder());
        harness = std::make_unique<EditorHarness> (testsupport::plugin);
        harness->tick (40);
    }
    EXPECT_FALSE (toast().isVisible());
    EXPECT_FALSE (editor().layouts.isLayoutModified());
    EXPECT_FALSE (editor().layouts.isWorkingLayoutUnwritten());
}

TEST (EditorWorkingLayoutWritesPictures, TheToastOverTheCanvasThatKeepsTheChanges)
{
    for (const auto mode : { 0, 1 })
    {
        ThemedEditor themed (mode);
        auto& editor = themed.editor;
        editor.getCanvas()->saveWorkingLayout();
        {
            const filefaults::ReadOnlyFolder readOnly (getDataFolder());
            editor.getCanvas()->selectAll();
            editor.getCanvas()->deleteSelection();
        }
        const auto image = canvastest::paintComponent (editor);
        EXPECT_TRUE (testsupport::savePicture (image, "working-layout-not-written-" + themeName (mode) + ".png"));

        const auto& toast = editor.overlays.recordOverlay.getToast();
        ASSERT_TRUE (toast.isVisible());
        const auto area = editor.getLocalArea (&editor.overlays.recordOverlay, toast.getBounds());
        EXPECT_TRUE (canvastest::coloursNear (image.getPixelAt (area.getRight() - 12, area.getY() + 5), theme().cardBackground, 2));
        EXPECT_GE (area.getWidth(), toast.getIdealWidth()) << "the whole text shows";
        const auto save = editor.topBar.saveButton.getBounds();
        EXPECT_TRUE (editor.topBar.saveButton.isVisible());
        EXPECT_TRUE (canvastest::coloursNear (image.getPixelAt (save.getX() + 3, save.getCentreY()), theme().accent, 2));
    }
    canvastest::resetLook();
}
