/*
 * Makes edits through the canvas's commands and through mouse gestures, then checks the two
 * stacks, the frames and the saved file. An entry is the layout text from before an edit, so undo
 * applies the newest one and puts the state it leaves on the redo stack, and redo goes the other
 * way. The fixture plays the owner: its callbacks add a gutter and an instrument to the layout,
 * read the gutter back, and count what the canvas reports.
 */
#include "canvas/layout/LayoutLibrary.h"
#include "tests/canvas/editing/CanvasEditingSupport.h"

// Undo and redo of arrangement edits: whole layout texts without the hosted instrument, at most
// 50 of them; a gesture records only when it changed the layout.

namespace
{
using namespace editingtest;

class CanvasUndoTest : public EditingFixture
{
protected:
    CanvasUndoTest()
    {
        // the owner's part of a layout, as the standalone program writes it
        canvas.onWriteLayoutExtras = [this] (juce::XmlElement& root, bool includeInstrument)
        {
            root.setAttribute ("canvasGutter", canvas.getGutter());
            auto* audio = root.createNewChildElement ("Audio");
            // Written for the saved file but not for undo entries, which lets a test tell the two
            // kinds of text apart by searching for this tag.
            if (includeInstrument)
                audio->createNewChildElement ("ExternalInstrument")->setAttribute ("state", "abc");
            if (breakSnapshots && ! includeInstrument)
                root.createNewChildElement ("not<?a-tag");   // written as it is: the text no longer parses
        };
        canvas.onApplyLayoutSettings = [this] (const juce::XmlElement& root)
        {
            canvas.setGutter (root.getIntAttribute ("canvasGutter"));
            ++settingsApplied;
        };
        canvas.onRestoreWindowSize = [this] (int, int) { ++windowSizes; };
        canvas.onLayoutChanged = [this]
        {
            ++changes;
            // Reading the file inside the callback shows what was on disk at the moment of the
            // report, which proves that saving comes first.
            savedWhenChanged = widgetLayoutPath().loadFileAsString();
        };
    }

    /** An edit that records one entry: the first frame against the canvas's other side. */
    void moveFirstFrame()
    {
        // alignSelection works on the selection, so the frame is selected first. The side depends
        // on where the frame lies, as aligning it to the side it is already on would leave nothing
        // to record.
        canvas.selectOnly (canvas.getFrames()[0]);
        canvas.alignSelection (canvas.getFrames()[0]->gx < 1.0f ? 2 : 0);
    }

    juce::StringArray kinds() const
    {
        juce::StringArray list;
        for (const auto* f : canvas.getFrames())
            list.add (f->kind);
        return list;
    }

    bool breakSnapshots = false;
    int settingsApplied = 0, windowSizes = 0, changes = 0;
    juce::String savedWhenChanged;
};
} // namespace

TEST_F (CanvasUndoTest, FiftyOneEditsKeepFiftyAndTheFirstCanNoLongerBeUndone)
{
    for (int i = 0; i < 51; ++i)
        canvas.addWidgetOfKind ("keyBadge");
    // The first entry, the empty canvas, was pushed out by the 51st edit. The oldest one left was
    // taken before the second edit and holds one frame, which is why 50 undos end at one frame and
    // a further undo does nothing.
    EXPECT_EQ (canvas.getUndoStack().size(), 50);

    for (int i = 0; i < 50; ++i)
        canvas.undo();
    EXPECT_EQ (canvas.getFrames().size(), 1) << "the state after the first edit";
    EXPECT_TRUE (canvas.getUndoStack().isEmpty());
    EXPECT_EQ (canvas.getRedoStack().size(), 50);

    canvas.undo();
    EXPECT_EQ (canvas.getFrames().size(), 1);
}

TEST_F (CanvasUndoTest, UndoUndoRedoRedoReturnsToTheLayoutBeforeTheFirstUndo)
{
    canvas.addWidgetOfKind ("keyBadge");
    canvas.addWidgetOfKind ("chordName");
    moveFirstFrame();
    const auto before = layoutNow();
    // Two additions and one move make three entries. The undo and redo stacks then go from 3 and 0
    // to 1 and 2, and back to 3 and 0.
    const auto depth = canvas.getUndoStack().size();
    ASSERT_EQ (depth, 3);

    canvas.undo();
    canvas.undo();
    EXPECT_EQ (kinds(), juce::StringArray ("keyBadge"));
    EXPECT_EQ (canvas.getRedoStack().size(), 2);
    canvas.redo();
    canvas.redo();
    EXPECT_EQ (layoutNow(), before);
    EXPECT_EQ (canvas.getUndoStack().size(), depth);
    EXPECT_TRUE (canvas.getRedoStack().isEmpty());
    canvas.redo();
    EXPECT_EQ (layoutNow(), before) << "nothing left to redo";
}

TEST_F (CanvasUndoTest, ANewEditAfterAnUndoEndsRedo)
{
    canvas.addWidgetOfKind ("keyBadge");
    canvas.addWidgetOfKind ("chordName");
    canvas.undo();
    canvas.addWidgetOfKind ("spectrum");
    EXPECT_TRUE (canvas.getRedoStack().isEmpty());
    canvas.redo();
    EXPECT_EQ (kinds(), juce::StringArray ({ "keyBadge", "spectrum" }));
}

TEST_F (CanvasUndoTest, UndoReadsTheEntryWithoutTheWindowSizeThenSavesThenReports)
{
    canvas.addWidgetOfKind ("keyBadge");
    const auto entry = canvas.getUndoStack()[0];
    // Gives the canvas a window size that could be restored, so the zero count of windowSizes
    // after undo and redo means the size was left out on purpose.
    canvas.layoutWidth = 800;
    canvas.layoutHeight = 600;
    changes = 0;

    canvas.undo();
    EXPECT_TRUE (canvas.getFrames().isEmpty());
    EXPECT_EQ (settingsApplied, 1) << "the owner applies its settings";
    EXPECT_EQ (windowSizes, 0);
    EXPECT_EQ (changes, 1);
    EXPECT_FALSE (savedWhenChanged.contains ("<Widget")) << "saved before the report";
    EXPECT_EQ (canvas.getRedoStack().size(), 1);

    canvas.redo();
    EXPECT_EQ (kinds(), juce::StringArray ("keyBadge"));
    EXPECT_EQ (changes, 2);
    EXPECT_TRUE (savedWhenChanged.contains ("<Widget"));
    EXPECT_EQ (windowSizes, 0);
}

TEST_F (CanvasUndoTest, AGestureRecordsTheLayoutAtThePressOnlyWhenItChangedIt)
{
    struct Case
    {
        const char* what;
        bool snap;
        juce::Point<int> offset;   // no drag when zero
        int entries;
    };
    // The frame starts at 200, 200 px. With a step of 25, the offset 5, -4 gives 205, 196, which
    // snaps back to 200, 200 and records nothing, while 150 gives 350, itself on the grid, and
    // records one entry. The last case moves away and comes back, so what counts is where the
    // frame ends and not that it moved.
    const Case cases[] {
        { "a press and a release without a move", true, {}, 0 },
        { "a drop that the grid snaps back onto its cells", true, { 5, -4 }, 0 },
        { "a drop elsewhere", true, { 150, 0 }, 1 },
        { "a drop elsewhere with snap off", false, { 50, 20 }, 1 },
        { "a drop where it lay with snap off", false, { 0, 0 }, 0 },
    };

    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.what);
        canvas.clear();
        canvas.setSnapEnabled (c.snap);
        // 200 px is a multiple of 25 but not of the default 24, where even a tiny drag could snap
        // the frame to another place and change the layout.
        canvas.setGridSize (25);
        auto& frame = place ("chordName", 2, 2, 2, 2);
        place ("keyBadge", 8, 6, 2, 1);
        const auto atPress = layoutNow();
        // The cases share one undo stack, so the count is taken relative to this depth, which is
        // also the index of the entry a gesture adds.
        const auto depth = canvas.getUndoStack().size();

        press (frame, { 300, 300 });
        // A zero offset means no drag only while snap is on; the last case has a zero offset too
        // and still needs its steps. The first step overshoots by a pixel, so the last one is a
        // real move.
        if (c.offset != juce::Point<int>() || ! c.snap)
        {
            // the last step takes the frame to the offset
            dragBy (frame, c.offset + juce::Point<int> (1, 1));
            dragBy (frame, c.offset);
        }
        release (frame);

        ASSERT_EQ (canvas.getUndoStack().size(), depth + c.entries);
        if (c.entries > 0)
        {
            EXPECT_EQ (canvas.getUndoStack()[depth], atPress);
        }
    }
}

TEST_F (CanvasUndoTest, ThePressOnlyChangingTheSelectionRecordsNothing)
{
    auto& a = place ("chordName", 2, 2, 2, 2);
    auto& b = place ("keyBadge", 8, 6, 2, 1);
    press (a, { 300, 300 });
    release (a);
    press (b, { 900, 650 }, shiftPress);
    release (b);
    EXPECT_EQ (canvas.getSelection().size(), 2);
    EXPECT_TRUE (canvas.getUndoStack().isEmpty());
}

TEST_F (CanvasUndoTest, TheGutterTakesNoEntryAndUndoBringsBackTheGutterOfTheEntry)
{
    place ("chordName", 2, 2, 2, 2);
    canvas.setGutter (4);
    moveFirstFrame();
    canvas.setGutter (12);
    // Only the move is recorded, and its entry was written while the gutter was 4. Undoing it
    // therefore brings back 4, although 12 was set after the move.
    EXPECT_EQ (canvas.getUndoStack().size(), 1);

    canvas.undo();
    EXPECT_EQ (canvas.getGutter(), 4);
    EXPECT_EQ (canvas.getFrames()[0]->gx, 2.0f);
}

TEST_F (CanvasUndoTest, NoEntryHoldsTheHostedInstrumentWhileTheSavedFileDoes)
{
    canvas.addWidgetOfKind ("keyBadge");
    canvas.addWidgetOfKind ("chordName");
    canvas.setSnapEnabled (false);
    dragFrame (*canvas.getFrames()[1], { 600, 400 }, { 40, 30 });
    canvas.tidyUp();
    canvas.undo();
    // Two additions, the drag and tidyUp record four entries, and the undo moves one step over to
    // redo, so both stacks have text to check below.
    ASSERT_EQ (canvas.getUndoStack().size(), 3);
    ASSERT_EQ (canvas.getRedoStack().size(), 1);

    for (const auto* stack : { &canvas.getUndoStack(), &canvas.getRedoStack() })
    {
        for (const auto& text : *stack)
        {
            EXPECT_FALSE (text.contains ("ExternalInstrument"));
            EXPECT_TRUE (text.contains ("<Audio")) << "the rest of the owner's part is there";
            EXPECT_TRUE (text.startsWith ("<?xml version=\"1.0\" encoding=\"UTF-8\"?>\r\n")) << "stored form, CRLF";
        }
    }
    EXPECT_TRUE (widgetLayoutPath().loadFileAsString().contains ("ExternalInstrument"));
}

TEST_F (CanvasUndoTest, AnEntryThatDoesNotParseLeavesTheCanvasButStillSavesAndReports)
{
    canvas.addWidgetOfKind ("keyBadge");
    // An edit stores the state before it, so the entries of the next two additions are broken and
    // the first stays good. The flag is off again before the undo, so the text that undo stores
    // for redo is sound.
    breakSnapshots = true;
    canvas.addWidgetOfKind ("chordName");
    canvas.addWidgetOfKind ("spectrum");
    breakSnapshots = false;
    // With the file gone, whatever the callback reads can only have been saved by the undo.
    widgetLayoutPath().deleteFile();
    changes = 0;

    canvas.undo();
    EXPECT_EQ (kinds(), juce::StringArray ({ "keyBadge", "chordName", "spectrum" }));
    EXPECT_EQ (changes, 1);
    EXPECT_TRUE (savedWhenChanged.contains ("spectrum"));
    EXPECT_EQ (canvas.getUndoStack().size(), 2) << "the entry is dropped";
    EXPECT_EQ (canvas.getRedoStack().size(), 1);
}

TEST_F (CanvasUndoTest, LoadingALayoutLeavesBothListsAlone)
{
    canvas.addWidgetOfKind ("keyBadge");
    canvas.addWidgetOfKind ("chordName");
    canvas.undo();
    // These are copies, so they keep the stacks as they were while the preset loads. Each stack
    // holds one entry here.
    const auto undoEntries = canvas.getUndoStack();
    const auto redoEntries = canvas.getRedoStack();

    juce::XmlElement other ("SonolumeLayout");
    other.createNewChildElement ("Widget")->setAttribute ("type", "spectrum");
    writeTextFile (presetsFolder().getChildFile ("Other.xml"), layoutText (other));
    ASSERT_TRUE (canvas.loadPreset ("Other"));
    EXPECT_EQ (canvas.getUndoStack(), undoEntries);
    EXPECT_EQ (canvas.getRedoStack(), redoEntries);

    canvas.undo();
    EXPECT_TRUE (canvas.getFrames().isEmpty()) << "back to before the last recorded edit";
}
