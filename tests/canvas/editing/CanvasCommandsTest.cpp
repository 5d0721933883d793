/*
 * Checks the canvas's editing commands from two sides. A table test runs each command on a fresh
 * RecordingCanvas, whose overrides note the step and the layout text before they pass the call on,
 * so that both the order of the steps and the moment of the change can be compared. The fixture
 * tests look at what the commands leave behind: cells, stacking order, selection, undo entries,
 * copied settings and menu items. Where a MIDI input is used, the fake devices are installed first
 * and the canvas is cleared before they go.
 */
#include "canvas/layout/LayoutLibrary.h"
#include "tests/AwaitMessages.h"
#include "tests/canvas/editing/CanvasEditingSupport.h"
#include "tests/engine/devices/midi/FakeMidiDevices.h"

// The arrange commands: what each does to the frames, and the order of its steps (undo snapshot,
// change, layout, save, report), watched by a canvas that records each step with the layout as it
// was then.

namespace
{
using namespace editingtest;
using CanvasCommandsTest = EditingFixture;

/** A canvas that records every step a command takes, with the layout at that moment. */
class RecordingCanvas : public WidgetCanvas
{
public:
    RecordingCanvas() : WidgetCanvas (recordingFactory())
    {
        // The report is a callback, not a virtual method, so it is recorded by taking the
        // callback's place; a test that assigned its own here would lose the report steps.
        onLayoutChanged = [this] { record ("report"); };
    }

    void pushUndoSnapshot() override
    {
        // Recorded before the base class does its work, here and in the two overrides below, so
        // the text noted is the layout on entering the step. That is what shows whether the change
        // came before the step or after it.
        record ("snapshot");
        WidgetCanvas::pushUndoSnapshot();
    }

    void layoutFrames() override
    {
        record ("layout");
        WidgetCanvas::layoutFrames();
    }

    void saveWorkingLayout() override
    {
        record ("save");
        WidgetCanvas::saveWorkingLayout();
    }

    /** The frames as the steps see them: the layout text and the gutter. */
    juce::String state() const { return layoutText (*toXml (false)) + " gutter " + juce::String (getGutter()); }

    void record (const char* step)
    {
        // Steps taken while a canvas is being filled and its selection made are ignored. The state
        // is written out at once, since later steps may change it.
        if (recording)
            steps.push_back ({ step, state() });
    }

    bool recording = false;
    std::vector<std::pair<juce::String, juce::String>> steps;
};

WidgetFrame* frameOf (WidgetCanvas& canvas, int index) { return canvas.getFrames()[index]; }

// The list runs from the back to the front, so the last kind is the frame on top.
juce::StringArray kindsOf (const WidgetCanvas& canvas)
{
    juce::StringArray kinds;
    for (const auto* f : canvas.getFrames())
        kinds.add (f->kind);
    return kinds;
}

/** The item texts of a menu, with "-" for a separator, "(off)" after a disabled item, the
    item id in brackets and a submenu's items indented after it. */
juce::StringArray describeMenu (const juce::PopupMenu& menu, const juce::String& indent = {})
{
    juce::StringArray lines;
    for (juce::PopupMenu::MenuItemIterator it (menu); it.next();)
    {
        const auto& item = it.getItem();
        if (item.isSeparator)
            lines.add (indent + "-");
        else if (item.subMenu != nullptr)
        {
            // A submenu's own line has no id, only a colon, and its items follow two spaces
            // further in: "Select behind:" and then "  Camera [100]".
            lines.add (indent + item.text + ":");
            lines.addArray (describeMenu (*item.subMenu, indent + "  "));
        }
        else
            lines.add (indent + item.text + " [" + juce::String (item.itemID) + "]" + (item.isEnabled ? "" : " (off)"));
    }
    return lines;
}
} // namespace

TEST (CanvasCommandOrder, EveryCommandTakesItsStepsInOrderAndSkipsWhatItsRowSkips)
{
    testsupport::prepareDisplayForWindows();
    canvastest::resetLook();

    struct Case
    {
        const char* what;
        // Runs before recording starts, so the steps it causes are not held against the command.
        std::function<void (RecordingCanvas&)> select;     // before the command
        std::function<void (RecordingCanvas&)> command;
        // Empty for commands that refuse to act, and also for those, such as popping out, that
        // take none of the four recorded steps.
        juce::StringArray steps;
    };
    const auto none = [] (RecordingCanvas&) {};
    const auto first = [] (RecordingCanvas& c) { c.selectOnly (frameOf (c, 0)); };
    const auto firstTwo = [] (RecordingCanvas& c) { c.selectOnly (frameOf (c, 0)); c.toggleSelection (frameOf (c, 1)); };
    const juce::StringArray snapshotSaveReport { "snapshot", "save", "report" };
    const juce::StringArray snapshotLayoutSaveReport { "snapshot", "layout", "save", "report" };
    const juce::StringArray saveReport { "save", "report" };

    // The rows are best read by what they leave out. Adding a widget takes only the snapshot; the
    // gutter is laid out and saved with neither snapshot nor report; a widget's font, glow, naming
    // and MIDI input are saved and reported without a snapshot, so undo has no entry for them.
    // Sending two selected frames to the front repeats all three steps for each frame.
    const Case cases[] {
        { "add a widget", none, [] (RecordingCanvas& c) { c.addWidgetOfKind ("keyboard"); }, { "snapshot" } },
        { "add an unknown kind", none, [] (RecordingCanvas& c) { c.addWidgetOfKind ("Keyboard"); }, {} },
        { "duplicate", first, [] (RecordingCanvas& c) { c.duplicateSelection(); }, snapshotSaveReport },
        { "duplicate nothing", none, [] (RecordingCanvas& c) { c.duplicateSelection(); }, {} },
        { "delete", firstTwo, [] (RecordingCanvas& c) { c.deleteSelection(); }, snapshotSaveReport },
        { "delete nothing", none, [] (RecordingCanvas& c) { c.deleteSelection(); }, {} },
        { "remove a frame", none, [] (RecordingCanvas& c) { c.removeFrame (frameOf (c, 1)); }, snapshotSaveReport },
        { "remove no frame", none, [] (RecordingCanvas& c) { c.removeFrame (nullptr); }, {} },
        { "tidy up", none, [] (RecordingCanvas& c) { c.tidyUp(); }, snapshotLayoutSaveReport },
        { "tidy up nothing", none, [] (RecordingCanvas& c) { c.clear(); c.tidyUp(); }, {} },
        { "distribute across", none, [] (RecordingCanvas& c) { c.distribute (0); }, snapshotLayoutSaveReport },
        { "distribute down", none, [] (RecordingCanvas& c) { c.distribute (1); }, snapshotLayoutSaveReport },
        { "distribute along no axis", none, [] (RecordingCanvas& c) { c.distribute (2); }, {} },
        { "distribute one frame", none, [] (RecordingCanvas& c) { c.removeFrame (frameOf (c, 0)); c.removeFrame (frameOf (c, 0));
                                                                  // The two removals leave one of the three frames and
                                                                  // record steps of their own, so the list is emptied
                                                                  // just before the call under test. A single frame
                                                                  // can't be distributed, and the list has to stay
                                                                  // empty.
                                                                  c.recording = true; c.steps.clear(); c.distribute (0); }, {} },
        { "align", first, [] (RecordingCanvas& c) { c.alignSelection (1); }, snapshotLayoutSaveReport },
        { "align nothing", none, [] (RecordingCanvas& c) { c.alignSelection (1); }, {} },
        { "to the front", none, [] (RecordingCanvas& c) { c.reorderFrame (frameOf (c, 0), 0); }, snapshotSaveReport },
        { "the front frame to the front", none, [] (RecordingCanvas& c) { c.reorderFrame (frameOf (c, 2), 0); }, {} },
        { "an unknown stacking move", none, [] (RecordingCanvas& c) { c.reorderFrame (frameOf (c, 0), 7); }, {} },
        { "the selection to the front", firstTwo, [] (RecordingCanvas& c) { c.reorderSelection (0); },
          { "snapshot", "save", "report", "snapshot", "save", "report" } },
        { "the gutter", none, [] (RecordingCanvas& c) { c.setGutter (10); }, { "layout", "save" } },
        { "the widget's font", first, [] (RecordingCanvas& c) { c.setWidgetFont ("IBM Plex Mono"); }, saveReport },
        { "two widgets' font", firstTwo, [] (RecordingCanvas& c) { c.setWidgetFont ("IBM Plex Mono"); }, {} },
        { "the widget's glow", first, [] (RecordingCanvas& c) { c.setWidgetGlow (1, 1.5f); }, saveReport },
        { "the widget's naming", first, [] (RecordingCanvas& c) { c.setWidgetNoteNames (2); }, saveReport },
        { "the widget's MIDI input", first, [] (RecordingCanvas& c) { c.setWidgetMidiDevice ("pads-1", "Pads"); }, saveReport },
        { "defaults of the widget", first, [] (RecordingCanvas& c) { c.saveSelectionAsDefaults(); }, {} },
        { "pop out", none, [] (RecordingCanvas& c) { c.popOut (frameOf (c, 0)); }, {} },
        { "bring back", none, [] (RecordingCanvas& c) { c.popOut (frameOf (c, 0)); c.popBack (frameOf (c, 0)); }, {} },
        { "bring all back", none, [] (RecordingCanvas& c) { c.popOut (frameOf (c, 1)); c.bringAllBack(); }, {} },
        { "clear", none, [] (RecordingCanvas& c) { c.clear(); }, {} },
        { "the built-in arrangement", none, [] (RecordingCanvas& c) { c.resetToDefaultLayout(); }, { "layout" } },
        { "the menu's stacking item", none, [] (RecordingCanvas& c) { c.frameMenuItemChosen (frameOf (c, 0), {}, 3); }, snapshotSaveReport },
        { "the menu's pop-out item", none, [] (RecordingCanvas& c) { c.frameMenuItemChosen (frameOf (c, 0), {}, 1); }, {} },
    };

    // Declared outside the loop so that the devices outlive every canvas in it; the MIDI input row
    // chooses "pads-1" from them.
    FakeMidiDevices fakes;
    fakes.addInput ("Pads", "pads-1");
    fakes.install();

    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.what);
        // A new canvas for each row, so that no frame, selection or undo entry is carried over
        // from the row before.
        RecordingCanvas canvas;
        canvas.setBounds (0, 0, 1200, 800);
        canvas.addWidget ("chordName", 0, 0, 4, 2, {});
        canvas.addWidget ("keyBadge", 6, 0, 2, 1, {});
        // The last frame added is the front one, which is why sending index 2 to the front has
        // nothing to do while index 0 has.
        canvas.addWidget ("spectrum", 0, 3, 6, 3, {});
        canvas.setEditMode (true);
        c.select (canvas);

        // Taken after the selection and before the command: the first recorded step has no step
        // before it and is compared with this.
        const auto before = canvas.state();
        canvas.recording = true;
        c.command (canvas);

        juce::StringArray names;
        for (const auto& step : canvas.steps)
            names.add (step.first);
        EXPECT_EQ (names, c.steps) << names.joinIntoString (", ");

        // each snapshot holds the layout before the change, the first step after it the change
        for (size_t i = 0; i < canvas.steps.size(); ++i)
        {
            const auto& [step, state] = canvas.steps[i];
            const auto& previous = i == 0 ? before : canvas.steps[i - 1].second;
            if (step == "snapshot")
            {
                // This also holds for the second snapshot of a command that moves two frames: it
                // has to match the report that ended the first move, so nothing may change between
                // the two.
                EXPECT_EQ (state, previous) << "snapshot " << i << " before anything changed";
            }
            else if (i == 0 || canvas.steps[i - 1].first == "snapshot")
            {
                // For snapshot, save, report this looks at the save, which has to show the change
                // already; the report isn't compared, as saving alters nothing. A command without
                // a snapshot has to show its change in its very first step. For the gutter that
                // works only because state() writes the gutter out as well.
                EXPECT_NE (state, previous) << step << " " << i << " after the change";
            }
        }
        // When the snapshot is the last step, as in adding a widget, no later step can show the
        // change, so the canvas itself is compared with the state before.
        if (! c.steps.isEmpty() && c.steps[c.steps.size() - 1] == "snapshot")
        {
            EXPECT_NE (canvas.state(), before);
        }
        canvas.recording = false;
        canvas.clear();     // the widgets close their inputs before the fakes go
    }
}

TEST_F (CanvasCommandsTest, TheCommandsDoWhatTheySay)
{
    testsupport::prepareDisplayForWindows();
    int selectedReports = 0;
    canvas.onWidgetSelected = [&] (VizWidget*, const juce::String&, const juce::String&) { ++selectedReports; };

    // Loads a layout that has a grid size and no widgets, which is how the cases get a canvas with
    // other columns and rows.
    const auto grid = [this] (int cols, int rows)
    {
        juce::XmlElement layout ("SonolumeLayout");
        layout.setAttribute ("cols", cols);
        layout.setAttribute ("rows", rows);
        canvas.loadFromXml (layout, false);
    };

    struct Case
    {
        const char* what;
        std::function<void()> run;
    };
    const Case cases[] {
        { "a keyboard added on 12 x 8 is 12 x 1 at (0, 3.5), selected and reported", [&]
          {
              // Counts from here, so that a report made while the grid was being loaded is left
              // out.
              selectedReports = 0;
              canvas.addWidgetOfKind ("keyboard");
              ASSERT_EQ (canvas.getFrames().size(), 1);
              // The new widget is centred at its default size: (12 - 12) / 2 = 0 across and (8 -
              // 1) / 2 = 3.5 down. At 100 pixels a cell, that is 350 from the top.
              EXPECT_TRUE (cellsNear (cellsOf (frame (0)), { 0, 3.5f, 12, 1 }));
              EXPECT_EQ (canvas.getSelection(), juce::Array<WidgetFrame*> { &frame (0) });
              EXPECT_EQ (selectedReports, 1);
              EXPECT_EQ (frame (0).getBounds(), juce::Rectangle<int> (0, 350, 1200, 100)) << "not laid out again";
          } },
        { "a keyboard added on 10 x 8 is placed at 0, 12 wide", [&]
          {
              grid (10, 8);
              canvas.addWidgetOfKind ("keyboard");
              // Centring 12 columns on 10 would start at -1; the place is held at 0, but the width
              // isn't cut down to the grid.
              EXPECT_TRUE (cellsNear (cellsOf (frame (0)), { 0, 3.5f, 12, 1 }));
          } },
        { "tidying five frames makes 3 columns of 2 rows of 4 x 4 slots, read row by row", [&]
          {
              // Small differences in height don't make a new row: the tops 0, 0.2 and 0.4 are read
              // as one row and 4 and 4.3 as the next. From left to right that gives frames 1, 3, 0
              // and then 4, 2, and the slots are filled in this order.
              add ("keyBadge", 9, 0.2f, 1, 1);
              add ("keyBadge", 0, 0, 1, 1);
              add ("spectrogram", 5, 4, 1, 1);    // at least 4 x 2 cells
              add ("keyBadge", 4, 0.4f, 1, 1);
              add ("keyBadge", 0, 4.3f, 1, 1);
              canvas.tidyUp();
              // A slot is 12 / 3 = 4 by 8 / 2 = 4 cells, and a frame sits 0.3 inside it on each
              // side, which leaves 3.4 x 3.4. The spectrogram may not be narrower than 4, so its
              // width goes back up to 4 while its height stays 3.4.
              const juce::Rectangle<float> expected[] { { 8.3f, 0.3f, 3.4f, 3.4f }, { 0.3f, 0.3f, 3.4f, 3.4f }, { 4.3f, 4.3f, 4, 3.4f },
                                                        { 4.3f, 0.3f, 3.4f, 3.4f }, { 0.3f, 4.3f, 3.4f, 3.4f } };
              for (int i = 0; i < 5; ++i)
                  EXPECT_TRUE (cellsNear (cellsOf (frame (i)), expected[i])) << "frame " << i;
              EXPECT_EQ (frame (2).getBounds(), juce::Rectangle<int> (430, 430, 400, 340)) << "laid out";
          } },
        { "distributing widths 2 at 5, 0 and 9 across 12 gives 1, 5 and 9 in that order", [&]
          {
              // Three slots of 4 columns have their middles at 2, 6 and 10. The frames take them
              // by their place from the left, not by their order in the list, and half the width
              // of 2 comes off: frame 1 at 1, frame 0 at 5, frame 2 at 9.
              add ("keyBadge", 5, 0, 2, 1);
              add ("keyBadge", 0, 2, 2, 1);
              add ("keyBadge", 9, 4, 2, 1);
              canvas.distribute (0);
              EXPECT_EQ (frame (0).gx, 5.0f);
              EXPECT_EQ (frame (1).gx, 1.0f);
              EXPECT_EQ (frame (2).gx, 9.0f);
              EXPECT_EQ (frame (2).gy, 4.0f) << "the other axis stays";
          } },
        { "distributing down fits frames taller than their slot", [&]
          {
              // Two slots of 4 rows have their middles at 2 and 6. The upper frame, 1 high, goes
              // to 2 - 0.5 = 1.5; the other, 5 high, would start at 3.5 and end at 8.5, so it is
              // held at 3.
              add ("keyBadge", 0, 7, 2, 5);
              add ("keyBadge", 0, 0, 2, 1);
              canvas.distribute (1);
              EXPECT_EQ (frame (1).gy, 1.5f);
              EXPECT_EQ (frame (0).gy, 3.0f) << "6 - 2.5, within 8 - 5";
          } },
        { "centring a frame 4 wide on 12 columns puts it at 4", [&]
          {
              // The alignments are 0 for left, 1 for centre and 2 for right, against the grid and
              // not against the other frames: (12 - 4) / 2 = 4 and 12 - 4 = 8. The frame 13 wide
              // would be centred at -0.5 and is held at 0.
              add ("keyBadge", 1, 1, 4, 1);
              add ("keyBadge", 0, 2, 13, 1);
              canvas.selectAll();
              canvas.alignSelection (1);
              EXPECT_EQ (frame (0).gx, 4.0f);
              EXPECT_EQ (frame (1).gx, 0.0f) << "too wide: fitted to 0";
              canvas.alignSelection (2);
              EXPECT_EQ (frame (0).gx, 8.0f);
              canvas.alignSelection (0);
              EXPECT_EQ (frame (0).gx, 0.0f);
          } },
        { "forward on the last frame and an unknown move do nothing and record nothing", [&]
          {
              add ("keyBadge", 0, 0, 2, 1);
              add ("chordName", 0, 0, 2, 1);
              // The second frame is already at the front, so a step forward has nowhere to go. The
              // undo stack has to stay empty as well, or undo would have an entry that changes
              // nothing.
              canvas.reorderFrame (&frame (1), 1);
              canvas.reorderFrame (&frame (0), 7);
              canvas.reorderFrame (&frame (0), -1);
              EXPECT_EQ (kindsOf (canvas), juce::StringArray ({ "keyBadge", "chordName" }));
              EXPECT_TRUE (canvas.getUndoStack().isEmpty());
          } },
        { "each stacking move, and the children stack as the list", [&]
          {
              for (const auto* kind : { "keyBadge", "chordName", "spectrum", "camera" })
                  add (kind, 0, 0, 2, 1);
              auto* badge = &frame (0);
              // Move 0 is to the front, 1 a step forward, 2 a step backward and 3 to the back.
              // From index 0 the badge goes to 1, 3, 2 and back to 0; every one of these moves it,
              // so there are four undo entries.
              canvas.reorderFrame (badge, 1);
              EXPECT_EQ (canvas.getFrames().indexOf (badge), 1);
              canvas.reorderFrame (badge, 0);
              EXPECT_EQ (canvas.getFrames().indexOf (badge), 3);
              canvas.reorderFrame (badge, 2);
              EXPECT_EQ (canvas.getFrames().indexOf (badge), 2);
              canvas.reorderFrame (badge, 3);
              EXPECT_EQ (canvas.getFrames().indexOf (badge), 0);
              // The frame list and the canvas's child components are two separate orders, and the
              // children's decides what covers what on the screen, so a move has to change both.
              for (int i = 0; i < 4; ++i)
                  EXPECT_EQ (canvas.getChildComponent (i), &frame (i));
              EXPECT_EQ (canvas.getUndoStack().size(), 4);
          } },
        { "A and B of four sent to the front end as [other, other, B, A]", [&]
          {
              for (const auto* kind : { "keyBadge", "chordName", "spectrum", "camera" })
                  add (kind, 0, 0, 2, 1);
              // Selecting all and taking out the first and the last leaves chordName and spectrum
              // selected. The selection is worked through from its last frame: spectrum goes to
              // the front, then chordName goes on top of it, so the two end in reverse.
              canvas.selectAll();
              canvas.toggleSelection (&frame (0));
              canvas.toggleSelection (&frame (3));
              canvas.reorderSelection (0);
              EXPECT_EQ (kindsOf (canvas), juce::StringArray ({ "keyBadge", "camera", "spectrum", "chordName" }));
              EXPECT_EQ (canvas.getUndoStack().size(), 2) << "a step per frame moved";
          } },
        { "forward and backward keep the selection's own order", [&]
          {
              for (const auto* kind : { "keyBadge", "chordName", "spectrum", "camera" })
                  add (kind, 0, 0, 2, 1);
              canvas.selectOnly (&frame (1));
              canvas.toggleSelection (&frame (2));
              // Going forward, spectrum has to move first, past camera, and chordName then
              // follows. The other way round, chordName would swap with spectrum, spectrum would
              // swap back, and the pair would stay where it was.
              canvas.reorderSelection (1);
              EXPECT_EQ (kindsOf (canvas), juce::StringArray ({ "keyBadge", "camera", "chordName", "spectrum" }));
              // Going backward, the frame nearest the back moves first for the same reason. Two
              // rounds take the pair past camera and then past keyBadge.
              canvas.reorderSelection (2);
              canvas.reorderSelection (2);
              EXPECT_EQ (kindsOf (canvas), juce::StringArray ({ "chordName", "spectrum", "keyBadge", "camera" }));
              // To the back also starts with chordName, which is there already; spectrum then goes
              // beneath it, so the pair is reversed once more.
              canvas.reorderSelection (3);
              EXPECT_EQ (kindsOf (canvas), juce::StringArray ({ "spectrum", "chordName", "keyBadge", "camera" }));
          } },
        { "the menu of the only frame offers only to pop out", [&]
          {
              add ("keyBadge", 0, 0, 2, 1);
              EXPECT_EQ (describeMenu (canvas.createFrameMenu (frame (0), { 10, 10 })), juce::StringArray ("Pop out to window [1]"));
          } },
        { "Ctrl+A and Delete with a widget popped out close its window and delete every frame", [&]
          {
              add ("keyBadge", 0, 0, 2, 1);
              add ("chordName", 4, 0, 2, 1);
              canvas.popOut (&frame (1));
              ASSERT_TRUE (canvas.anyPoppedOut());
              // The frame of a popped-out widget is still on the canvas, so selecting all takes it
              // in and deleting it has to close its window too. The count of top-level windows
              // would catch one left open.
              canvas.selectAll();
              canvas.deleteSelection();
              EXPECT_TRUE (canvas.getFrames().isEmpty());
              EXPECT_FALSE (canvas.anyPoppedOut());
              EXPECT_EQ (juce::TopLevelWindow::getNumTopLevelWindows(), 0);
          } },
        { "the built-in arrangement after a 6 x 4 grid takes its own 12 x 8 and fills the canvas", [&]
          {
              // A grid other than the arrangement's own comes first, because on 12 x 8 a reset
              // that kept the old grid would go unnoticed. The keyboard's 6.5 + 1.5 = 8 rows then
              // end exactly at the canvas's foot.
              grid (6, 4);
              canvas.resetToDefaultLayout();
              EXPECT_EQ (canvas.getCols(), 12);
              EXPECT_EQ (canvas.getRows(), 8);
              EXPECT_TRUE (cellsNear (cellsOf (frame (5)), { 0, 6.5f, 12, 1.5f }));
              EXPECT_TRUE (cellsNear (cellsOf (frame (1)), { 3, 0, 6, 2 }));
              EXPECT_EQ (frame (5).getRight(), canvas.getWidth()) << "the keyboard across the canvas";
              EXPECT_EQ (frame (5).getBottom(), canvas.getHeight()) << "the keyboard at its foot";
          } },
        { "with two frames selected the widget setters do nothing", [&]
          {
              add ("keyBadge", 0, 0, 2, 1);
              add ("chordName", 4, 0, 2, 1);
              canvas.selectAll();
              canvas.setWidgetFont ("IBM Plex Mono");
              canvas.setWidgetGlow (1, 2.0f);
              canvas.setWidgetNoteNames (1);
              for (int i = 0; i < 2; ++i)
              {
                  // The empty font and -1 are the values the widgets had when added, so with two
                  // frames selected no setter has reached either of them. The second half repeats
                  // the calls with one frame selected to show that the setters do work.
                  EXPECT_EQ (frame (i).getWidget()->getFontFamily(), "");
                  EXPECT_EQ (frame (i).getWidget()->getGlowMode(), -1);
                  EXPECT_EQ (frame (i).getWidget()->getNoteNames(), -1);
              }
              canvas.selectOnly (&frame (1));
              canvas.setWidgetFont ("IBM Plex Mono");
              canvas.setWidgetGlow (1, 2.0f);
              canvas.setWidgetNoteNames (1);
              EXPECT_EQ (frame (1).getWidget()->getFontFamily(), "IBM Plex Mono");
              EXPECT_EQ (frame (1).getWidget()->getGlowMode(), 1);
              EXPECT_EQ (frame (1).getWidget()->getNoteNames(), 1);
              EXPECT_TRUE (canvas.getUndoStack().isEmpty());
          } },
        { "removing a frame that is not on the canvas does nothing", [&]
          {
              add ("keyBadge", 0, 0, 2, 1);
              // This frame belongs to the test and was never added, so the canvas has to look for
              // it in its own list before it takes a snapshot or deletes anything.
              WidgetFrame stranger ("keyBadge", std::make_unique<VizWidget>());
              canvas.removeFrame (&stranger);
              EXPECT_EQ (canvas.getFrames().size(), 1);
              EXPECT_TRUE (canvas.getUndoStack().isEmpty());
          } },
    };

    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.what);
        grid (12, 8);
        c.run();
        canvas.clear();
        // The cases share one canvas, and some of them count undo entries, so the stack is emptied
        // after each. Undoing can bring frames back, which is why the canvas is cleared again
        // afterwards.
        while (! canvas.getUndoStack().isEmpty())
            canvas.undo();
        canvas.clear();
    }
}

TEST_F (CanvasCommandsTest, ADuplicateCopiesTheSettingsGlowAndInputButNotTheNamingOneCellAway)
{
    FakeMidiDevices fakes;
    fakes.addInput ("Pads", "pads-1");
    fakes.install();

    auto& source = add ("padGrid", 3, 2, 4, 4, "IBM Plex Mono");
    juce::XmlElement own ("Widget");
    own.setAttribute ("padLayout", "drums");
    // Given to the source as a saved attribute and looked for below in what the copy writes, so it
    // shows that the widget's own settings travel with the duplicate.
    source.loadAttributes (own);
    source.setGlow (1, 1.5f);
    source.setNoteNames (2);
    source.setMidiDevice ("pads-1", "Pads");
    auto& atEdge = add ("keyBadge", 10, 7, 2, 1);
    canvas.selectOnly (&frame (0));
    canvas.toggleSelection (&frame (1));

    canvas.duplicateSelection();
    ASSERT_EQ (canvas.getFrames().size(), 4);
    auto& copy = recording (2);
    // One cell right and one down: (3, 2) becomes (4, 3). For the frame at (10, 7), 2 x 1 in size,
    // (11, 8) would leave the grid, so it is held at 12 - 2 = 10 and 8 - 1 = 7.
    EXPECT_TRUE (cellsNear (cellsOf (frame (2)), { 4, 3, 4, 4 }));
    EXPECT_TRUE (cellsNear (cellsOf (frame (3)), { 10, 7, 2, 1 })) << "at the edge the copy lies on its source";
    EXPECT_EQ (copy.getFontFamily(), "IBM Plex Mono");
    juce::XmlElement written ("Widget");
    copy.saveAttributes (written);
    EXPECT_EQ (written.getStringAttribute ("padLayout"), "drums");
    EXPECT_EQ (copy.getGlowMode(), 1);
    EXPECT_EQ (copy.getGlowAmount(), 1.5f);
    EXPECT_EQ (copy.getMidiDeviceId(), "pads-1");
    EXPECT_EQ (copy.getMidiDeviceName(), "Pads");
    EXPECT_EQ (copy.getNoteNames(), -1) << "not copied";
    // The uid must be the copy's own although the other settings are taken over, or two widgets on
    // the canvas would share one.
    EXPECT_NE (copy.uid, source.uid);
    EXPECT_NE (recording (3).uid, atEdge.uid);
    EXPECT_EQ (canvas.getSelection(), (juce::Array<WidgetFrame*> { &frame (0), &frame (1) })) << "the selection stays on the sources";
    EXPECT_FALSE (frame (2).selected);
    // The canvas belongs to the fixture and outlives the fakes declared here, so its widgets have
    // to let go of their MIDI inputs first.
    canvas.clear();
}

TEST_F (CanvasCommandsTest, AnAddedWidgetReadsItsKindsDefaultsAndTheSelectionsDefaultsLeaveItsOwnValuesOut)
{
    // a widget whose anchor belongs to it alone
    struct Anchored : public RecordingWidget
    {
        using RecordingWidget::RecordingWidget;
        // Takes out what belongs to one widget only, so that it doesn't become a default for every
        // later widget of the kind.
        void removeInstanceAttributes (juce::XmlElement& element) const override { element.removeAttribute ("anchor"); }
    };
    WidgetCanvas anchoredCanvas ([] (const juce::String& kind) -> std::unique_ptr<VizWidget>
                                 { return findWidgetKind (kind) != nullptr ? std::make_unique<Anchored> (kind) : nullptr; });

    juce::XmlElement defaults ("keyBadge");
    defaults.setAttribute ("badgeStyle", "outline");
    defaults.setAttribute ("anchor", "someone");
    // Null stands for a kind without defaults, which the chordName added below has to cope with.
    anchoredCanvas.getWidgetDefaults = [&] (const juce::String& kind) -> const juce::XmlElement* { return kind == "keyBadge" ? &defaults : nullptr; };
    anchoredCanvas.addWidgetOfKind ("keyBadge");
    anchoredCanvas.addWidgetOfKind ("chordName");
    juce::XmlElement written ("Widget");
    anchoredCanvas.getFrames()[0]->getWidget()->saveAttributes (written);
    EXPECT_EQ (written.getStringAttribute ("badgeStyle"), "outline");
    // The anchor is stripped only when defaults are saved, not when they are read: a value that
    // stands in the defaults still reaches the new widget.
    EXPECT_EQ (written.getStringAttribute ("anchor"), "someone");

    std::vector<std::pair<juce::String, juce::String>> saved;
    anchoredCanvas.onSaveWidgetDefaults = [&] (const juce::String& kind, const juce::XmlElement& attributes)
    {
        // Written as one line of text, so that the comparison below would also show an attribute
        // that shouldn't be there.
        saved.push_back ({ kind, attributes.toString (juce::XmlElement::TextFormat().singleLine().withoutHeader()) });
    };
    // Saves with no frame selected, then with both, then with one; only the last may call back.
    anchoredCanvas.clearSelection();
    anchoredCanvas.saveSelectionAsDefaults();
    anchoredCanvas.selectAll();
    anchoredCanvas.saveSelectionAsDefaults();
    anchoredCanvas.selectOnly (anchoredCanvas.getFrames()[0]);
    anchoredCanvas.saveSelectionAsDefaults();
    ASSERT_EQ (saved.size(), 1u) << "only with exactly one frame selected";
    EXPECT_EQ (saved[0].first, "keyBadge");
    EXPECT_EQ (saved[0].second, "<keyBadge badgeStyle=\"outline\"/>");
}

TEST_F (CanvasCommandsTest, TheFrameMenuOffersTheStackingMovesAndTheFramesBehindThePoint)
{
    auto& back = place ("spectrum", 0, 0, 6, 4);
    auto& middle = place ("chordName", 2, 1, 4, 2);
    place ("keyBadge", 8, 6, 2, 1);
    auto& front = place ("camera", 1, 1, 4, 3);

    // The front frame can't go further forward, so those two moves are off. The frames under the
    // point are numbered from 100, topmost first: Chord Name lies above Spectrum, while the key
    // badge is elsewhere and isn't listed.
    EXPECT_EQ (describeMenu (canvas.createFrameMenu (front, { 250, 150 })),
               juce::StringArray ({ "Pop out to window [1]", "-", "Bring to Front [2] (off)", "Bring Forward [3] (off)",
                                    "Send Backward [4]", "Send to Back [5]", "Select behind:", "  Chord Name [100]", "  Spectrum [101]" }));
    // The list has the other frames at the point, whether they lie above or below: asked from the
    // rearmost frame it offers the camera, which is in front of it.
    EXPECT_EQ (describeMenu (canvas.createFrameMenu (back, { 100, 100 })),
               juce::StringArray ({ "Pop out to window [1]", "-", "Bring to Front [2]", "Bring Forward [3]",
                                    "Send Backward [4] (off)", "Send to Back [5] (off)", "Select behind:", "  Camera [100]" }))
        << "edges: left and top inside";
    // Six lines are the pop-out item, the separator and the four stacking moves. The point is on
    // the camera's right and bottom edges, and with no other frame there the submenu is left out
    // altogether.
    EXPECT_EQ (describeMenu (canvas.createFrameMenu (back, { 500, 400 })).size(), 6) << "right and bottom outside, no submenu";

    // the chosen item of the frames behind selects that frame alone and starts a gesture
    canvas.frameMenuItemChosen (&front, { 250, 150 }, 101);
    EXPECT_EQ (canvas.getSelection(), juce::Array<WidgetFrame*> { &back });
    canvas.frameMenuItemChosen (&front, { 250, 150 }, 100);
    EXPECT_EQ (canvas.getSelection(), juce::Array<WidgetFrame*> { &middle });
    EXPECT_EQ (middle.startBounds, middle.getBounds());
    // 0 is what a dismissed menu returns, 6 and 99 lie between the stacking items and the frames
    // behind, and 102 is one past the two frames at this point. None may change the selection or
    // the stacking.
    for (const auto nothing : { 0, 6, 99, 102 })
    {
        canvas.frameMenuItemChosen (&front, { 250, 150 }, nothing);
        EXPECT_EQ (canvas.getSelection(), juce::Array<WidgetFrame*> { &middle }) << nothing;
        EXPECT_EQ (canvas.getFrames().getLast(), &front) << nothing;
    }

    // The item ids of the stacking moves are the move plus 2, so 5 is move 3, to the back, and 2
    // is move 0, to the front.
    canvas.frameMenuItemChosen (&front, {}, 5);
    EXPECT_EQ (canvas.getFrames().getFirst(), &front);
    canvas.frameMenuItemChosen (&front, {}, 2);
    EXPECT_EQ (canvas.getFrames().getLast(), &front);

    // a frame that went while its menu was open is not touched
    WidgetFrame* gone = &back;
    // From here the pointer may only be compared with the frames on the canvas, not followed.
    canvas.removeFrame (gone);
    // Counted after the removal, which adds an undo entry itself.
    const auto entries = canvas.getUndoStack().size();
    canvas.frameMenuItemChosen (gone, {}, 2);
    EXPECT_EQ (canvas.getUndoStack().size(), entries);
}

TEST_F (CanvasCommandsTest, TheMenuOpensForAPoppedOutFrameToBringItBackAndIgnoresAGoneCanvas)
{
    testsupport::prepareDisplayForWindows();
    auto& frame = place ("keyBadge", 0, 0, 2, 1);
    place ("chordName", 4, 0, 2, 1);
    canvas.frameMenuItemChosen (&frame, {}, 1);
    ASSERT_TRUE (frame.poppedOut);
    // Item 1 keeps its id and changes its text, so the same choice pops the widget out or brings
    // it back according to the frame's state.
    EXPECT_EQ (describeMenu (canvas.createFrameMenu (frame, {})).getReference (0), "Bring back to canvas [1]");
    canvas.frameMenuItemChosen (&frame, {}, 1);
    EXPECT_FALSE (frame.poppedOut);

    // the menu really opens, and a dismissal chooses nothing
    juce::Component window;
    window.setBounds (0, 0, 1200, 800);
    window.addAndMakeVisible (canvas);
    window.addToDesktop (0);
    window.setVisible (true);
    frame.onContextMenu (frame, { 10, 10 });
    // The call returns true only when there was a menu to dismiss, so waiting for it proves that
    // one opened.
    EXPECT_TRUE (testsupport::await ([] { return juce::PopupMenu::dismissAllActiveMenus(); }, 2000));
    // The menu's result comes through the message loop, so it is given time to arrive before the
    // checks that nothing was chosen.
    testsupport::runMessageLoop (50);
    EXPECT_EQ (canvas.getFrames().size(), 2);
    EXPECT_FALSE (frame.poppedOut);
    window.removeFromDesktop();
}
