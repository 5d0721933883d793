#pragma once
#include "canvas/CanvasHost.h"
#include "canvas/WidgetFrame.h"
#include "canvas/WidgetPopOut.h"
#include "canvas/WindowShowing.h"
#include "canvas/editing/DragGuides.h"

// The editor's content area: a grid of cols x rows cells holding the frames, each placed in cells
// (fractions allowed) and owning one widget. It makes widgets through the factory it is given,
// keeps the frames' pixel bounds in step with the grid, runs edit mode (selection, drags with grid
// snap or guides, arrange commands, undo), pops widgets out into windows, writes and reads layouts
// and tells its owner what happens through callbacks. Message thread only.
class WidgetCanvas : public juce::Component,
                     private juce::Timer,
                     public CanvasHost
{
public:
    using WidgetFactory = std::function<std::unique_ptr<VizWidget> (const juce::String& kind)>;
    using WidgetCallback = std::function<void (VizWidget* widget, const juce::String& kind, const juce::String& fontFamily)>;

    //==============================================================================
    /** The factory makes the widget of a kind, or nothing for an unknown kind. */
    explicit WidgetCanvas (WidgetFactory factory);
    /** Deletes the pop-out windows before the frames and their widgets. */
    ~WidgetCanvas() override;

    //==============================================================================
    // The owner's hooks, each called only when set.
    std::function<void (bool editMode)> onEditModeChanged;
    std::function<void()> onLayoutChanged;
    WidgetCallback onWidgetSelected;
    std::function<void()> onSelectionCleared;
    WidgetCallback onOpenWidgetOptions;
    std::function<void (juce::XmlElement& root, bool includeInstrument)> onWriteLayoutExtras;
    std::function<void (const juce::XmlElement& root)> onApplyLayoutSettings;
    std::function<void (int width, int height)> onRestoreWindowSize;
    /** The window size a layout written now keeps; the holder's size where it gives none. */
    std::function<juce::Point<int>()> getWindowSize;
    /** After each write of the working layout: written, or the reason it was not. */
    std::function<void (const juce::Result& written)> onWorkingLayoutWritten;
    std::function<void (int keyIndex)> onKeyChosen;
    std::function<void (const juce::String& kind, const juce::XmlElement& attributes)> onSaveWidgetDefaults;
    std::function<const juce::XmlElement* (const juce::String& kind)> getWidgetDefaults;
    const WidgetFactory widgetFactory;

    //==============================================================================
    // Frames and the grid.

    /** A new frame on top of the others holding a new widget of the kind, placed at those cells
        without the gutter inset until the next layoutFrames; null, changing nothing, for an
        unknown kind. Saves nothing and reports nothing: each caller does what it needs. */
    VizWidget* addWidget (const juce::String& kind, float gx, float gy, float gw, float gh,
                          const juce::String& fontFamily);

    /** Anchored frames take their anchor's columns; then every frame takes its cells' pixels,
        inset by half the gutter on each side and never larger than the canvas. */
    virtual void layoutFrames();

    /** Cells to canvas pixels, each value rounded on its own (and kept within a pixel range that
        cannot overflow, whatever a layout says). */
    juce::Rectangle<int> cellsToPixels (float gx, float gy, float gw, float gh) const;

    /** In list order, which is z order: the last frame is on top. */
    const juce::OwnedArray<WidgetFrame>& getFrames() const noexcept { return frames; }
    /** Selected frames in the order they were selected. */
    const juce::Array<WidgetFrame*>& getSelection() const noexcept { return selection; }

    int getCols() const noexcept { return cols; }
    int getRows() const noexcept { return rows; }
    int getGutter() const noexcept { return gutter; }
    int getGridSize() const noexcept { return gridSize; }
    bool isSnapEnabled() const noexcept { return snapEnabled; }
    bool isInEditMode() const noexcept { return editMode; }

    //==============================================================================
    // Edit mode and the selection.

    /** Every frame takes the mode; leaving it empties the selection; then onEditModeChanged. */
    void setEditMode (bool shouldEdit);
    /** Grid snap on release; off, a drag snaps live to guides instead. Only stored. */
    void setSnapEnabled (bool shouldSnap) noexcept { snapEnabled = shouldSnap; }
    /** The snap grid's step, 8 to 48 px. */
    void setGridSize (int pixels);

    /** A press on a frame (or null for none): Shift or Ctrl toggles it, a plain press selects it
        alone unless it is already selected (keeping a group for a group move); then the gesture
        starts. */
    void handleFrameClick (WidgetFrame* frame, juce::ModifierKeys mods);
    void selectOnly (WidgetFrame* frame);
    void toggleSelection (WidgetFrame* frame);
    void clearSelection();
    void selectAll();

    /** Gives every frame its selected flag and gear, then reports the one selected widget, or
        that none (or several) are selected. */
    void selectionChanged();

    //==============================================================================
    // Drags: the frames' gestures as the canvas answers them.

    /** Every selected frame remembers its pixel bounds and cells at the start of a gesture. */
    void captureGestureStart();
    /** After each drag step: followers take the frame's columns; with grid snap off (and no Ctrl)
        the frame snaps to guides, equal gaps or equal sizes, and a group moves along. */
    void snapFrame (WidgetFrame& dragged);
    /** On release after a drag: the frame's cells from its pixels (on the snap grid when snap is
        on), a group following by as many cells; then layout, save, undo entry and report. */
    void frameBoundsChanged (WidgetFrame& dragged);

    /** What the latest drag step showed. */
    const std::vector<GuideLine>& getGuides() const noexcept { return guides; }
    const std::vector<SpacingMark>& getSpacingMarks() const noexcept { return spacingMarks; }

    //==============================================================================
    // Operations that reach every widget, in frame order.

    /** Stores the app-wide map; a map of 0 or more goes to every widget; then saves. */
    void setColourMap (int mapId);
    /** The app-wide key; each widget spells again only when its key changes. */
    void setKeyIndex (int keyIndex);
    /** The first key a widget pins, else -1. */
    int findKeyOverride() const;
    /** Every showing widget polls its own MIDI input, then ticks. Whether its window is minimised
        is known a quarter of a second late at most. */
    void tickWidgets();
    /** The editor's notes, for every widget without a MIDI input of its own. */
    void pushNotes (const NoteSnapshot& snapshot);
    void refreshNaming();
    void repaintWidgets();
    bool anyPoppedOut() const noexcept { return ! popOuts.isEmpty(); }

    //==============================================================================
    // Commands. Each runs its steps in one order: undo snapshot, change, layout, save, report;
    // which steps a command takes is said with it. The three steps that are methods of their own
    // (pushUndoSnapshot, layoutFrames, saveWorkingLayout) are virtual, so that the order can be
    // watched.

    /** A widget of a registered kind, centred at its default size with the kind's saved defaults,
        selected alone. Snapshot; no layout, save or report: the owner marks the change. */
    void addWidgetOfKind (const juce::String& kind);
    /** A copy of every selected frame one cell down and right, on top and not selected, with the
        source's settings, glow and MIDI input. Snapshot, save, report. */
    void duplicateSelection();
    /** Deletes the selected frames (bringing popped-out widgets back first). Snapshot, save, report. */
    void deleteSelection();
    /** Deletes one frame of this canvas. Snapshot, save, report. */
    void removeFrame (WidgetFrame* frame);
    /** Every frame into a balanced grid of slots, in reading order. Snapshot, layout, save, report. */
    void tidyUp();
    /** Every frame evenly along one axis (0 x, 1 y; another axis does nothing), in their order
        along it. Snapshot, layout, save, report. */
    void distribute (int axis);
    /** The selected frames against the canvas: 0 left, 1 centred, else right. Snapshot, layout,
        save, report. */
    void alignSelection (int mode);
    /** Stacking: 0 to the front, 1 forward, 2 backward, 3 to the back; nothing for another code or
        no change. Snapshot, save, report, repaint. */
    void reorderFrame (WidgetFrame* frame, int code);
    /** reorderFrame for each selected frame, front ones first when moving forward. */
    void reorderSelection (int code);

    /** With exactly one frame selected: its widget's setting, then save and report; no snapshot. */
    void setWidgetFont (const juce::String& family);
    void setWidgetGlow (int mode, float amount);
    void setWidgetNoteNames (int scheme);
    void setWidgetMidiDevice (const juce::String& identifier, const juce::String& name);
    /** With exactly one frame selected: its settings, less what belongs to it alone, go to
        onSaveWidgetDefaults. */
    void saveSelectionAsDefaults();

    // No undo step is taken for the commands from here on.

    /** Brings every widget back, empties the selection and deletes every frame; saves nothing. */
    void clear();
    /** The gap between frames, 0 to 24 px; lays out, repaints and saves. */
    void setGutter (int pixels);
    /** Clears the canvas and builds the built-in arrangement on its own grid (builtInCols x
        builtInRows), which it fills at any size; saves nothing. */
    void resetToDefaultLayout();
    static constexpr int builtInCols = 12, builtInRows = 8;

    /** Shows the frame's widget in a window of its own; the frame waits as a placeholder. */
    void popOut (WidgetFrame* frame);
    /** Takes the widget back into its frame and deletes its window. */
    void popBack (WidgetFrame* frame);
    void bringAllBack();

    /** The frame's menu at a point in canvas pixels: pop out or back, the stacking moves and the
        frames behind the point; opened asynchronously. */
    void showFrameMenu (WidgetFrame& frame, juce::Point<int> point);
    /** The menu that showFrameMenu opens. */
    juce::PopupMenu createFrameMenu (WidgetFrame& frame, juce::Point<int> point) const;
    /** What the menu's item does; nothing for 0 or a frame no longer on the canvas. */
    void frameMenuItemChosen (WidgetFrame* frame, juce::Point<int> point, int itemId);

    //==============================================================================
    // Undo: every entry is a whole layout text without the hosted instrument.

    /** Records the layout as it is before a change; at most 50 entries; empties redo. */
    virtual void pushUndoSnapshot();
    /** The layout at a frame press, recorded at the release only when the gesture changed it. */
    void beginGesture();
    void endGesture();
    void undo();
    void redo();

    /** The layout texts, oldest first. */
    const juce::StringArray& getUndoStack() const noexcept { return undoStack; }
    const juce::StringArray& getRedoStack() const noexcept { return redoStack; }

    //==============================================================================
    // Layouts.

    /** The canvas as a layout document: the grid, the window size and one Widget element per
        frame, then what the owner adds. includeInstrument says the document is stored as a file. */
    std::unique_ptr<juce::XmlElement> toXml (bool includeInstrument) const;

    /** Replaces the canvas's content with the document. Attributes that are missing take their
        defaults, out-of-range ones are limited, unknown kinds are skipped. */
    void loadFromXml (const juce::XmlElement& root, bool restoreWindowSize);

    /** Writes the canvas to "layout.xml" and tells onWorkingLayoutWritten how it went; skipped
        while a layout is being read, whose file already holds what the reading ends with. */
    virtual void saveWorkingLayout();
    /** Opens "layout.xml"; true only when the canvas then holds a frame. A file that is there but
        does not parse is renamed aside first, so that nothing overwrites it. */
    bool loadWorkingLayout();
    /** Opens a library layout and saves it as the working layout; false when it does not exist or
        does not parse. */
    bool loadPreset (const juce::String& name);
    /** Writes the canvas into the library under the name (its file), which the file records as
        the library keeps it (layoutName); a failure, with the reason, when the name leaves no file name or the file could not
        be written, which leaves the old file. */
    juce::Result savePreset (const juce::String& name);
    /** Gives the canvas the look of a library layout, keeping widgets, grid, sources and size. */
    void applyPresetLook (const juce::String& name);

    //==============================================================================
    /** The app-wide colour map id (-1: every widget keeps its own). The owner may write it
        without giving it to the widgets. */
    int appColourMap = -1;
    /** Content size recorded for layouts: set by a layout that carries one and by the owner. */
    int layoutWidth = 0, layoutHeight = 0;

    //==============================================================================
    juce::Array<WidgetLocation> findWidgetsOfKind (const juce::String& kind) override;
    VizWidget* findWidgetByUid (const juce::String& uid) override;
    void requestLayout() override;

    /** Outside edit mode a press held on the bare canvas enters edit mode; in edit mode a press
        there empties the selection. */
    void mouseDown (const juce::MouseEvent& event) override;
    void mouseDrag (const juce::MouseEvent& event) override;
    void mouseUp (const juce::MouseEvent& event) override;

    void paint (juce::Graphics& g) override;
    void paintOverChildren (juce::Graphics& g) override;
    void resized() override;

private:
    /** The long press. */
    void timerCallback() override;

    /** The frame's nine gestures, answered by the canvas. */
    void wireFrame (WidgetFrame& frame);
    /** A release without a drag. */
    void frameClicked();
    /** The frame's pixels for its cells, inset on each side and no larger than the canvas. */
    juce::Rectangle<int> framePixels (const WidgetFrame& frame, int inset) const;
    /** The frames other than this one whose bounds hold the point, from the front. */
    juce::Array<WidgetFrame*> framesBehind (const WidgetFrame& frame, juce::Point<int> point) const;
    /** Brings the frame's widget back if it is out, then deletes the frame. */
    void deleteFrame (WidgetFrame* frame);
    /** The text of an undo entry: the layout without the hosted instrument. */
    juce::String currentLayoutText() const;
    /** Undo or redo: the layout now goes onto one list, the newest text of the other is loaded. */
    void stepThroughHistory (juce::StringArray& from, juce::StringArray& to);
    /** Loads an undo entry (nothing when it does not parse), then saves and reports. */
    void restoreLayoutText (const juce::String& text);
    /** Saves, then tells the owner. */
    void saveAndReport();

    //==============================================================================
    juce::OwnedArray<WidgetFrame> frames;
    juce::OwnedArray<WidgetPopOut> popOuts;
    WindowShowing windowShowing;   // whether a widget's window shows, asked seldom
    juce::Array<WidgetFrame*> selection;
    juce::StringArray undoStack, redoStack;
    juce::String gestureBaseline;
    bool gestureActive = false;

    int cols = builtInCols, rows = builtInRows;
    bool snapEnabled = true;
    int gridSize = 24;
    int gutter = 0;
    std::vector<GuideLine> guides;
    std::vector<SpacingMark> spacingMarks;
    int appKeyIndex = 0;
    bool editMode = false;
    bool longPressPending = false;
    juce::uint32 longPressStartMs = 0;
    bool readingLayout = false;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (WidgetCanvas)
};
