#pragma once
#include "canvas/CanvasHost.h"
#include "canvas/WidgetFrame.h"
#include "canvas/WidgetPopOut.h"

// The editor's content area: a grid of cols x rows cells holding the frames, each placed in cells
// (fractions allowed) and owning one widget. It makes widgets through the factory it is given,
// keeps the frames' pixel bounds in step with the grid, pops widgets out into windows, writes and
// reads layouts and tells its owner what happens through callbacks. Message thread only.
class WidgetCanvas : public juce::Component,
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
        inset by half the gutter on each side. */
    void layoutFrames();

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
    bool isInEditMode() const noexcept { return editMode; }

    /** Gives every frame its selected flag and gear, then reports the one selected widget, or
        that none (or several) are selected. */
    void selectionChanged();

    //==============================================================================
    // Operations that reach every widget, in frame order.

    /** Stores the app-wide map; a map of 0 or more goes to every widget; then saves. */
    void setColourMap (int mapId);
    /** The app-wide key; each widget spells again only when its key changes. */
    void setKeyIndex (int keyIndex);
    /** The first key a widget pins, else -1. */
    int findKeyOverride() const;
    /** Every showing widget polls its own MIDI input, then ticks. */
    void tickWidgets();
    /** The editor's notes, for every widget without a MIDI input of its own. */
    void pushNotes (const NoteSnapshot& snapshot);
    void refreshNaming();
    void repaintWidgets();
    bool anyPoppedOut() const noexcept { return ! popOuts.isEmpty(); }

    //==============================================================================
    // Commands: no undo step is taken for any of these.

    /** Brings every widget back, empties the selection and deletes every frame; saves nothing. */
    void clear();
    /** The gap between frames, 0 to 24 px; lays out, repaints and saves. */
    void setGutter (int pixels);
    /** Clears the canvas and builds the built-in arrangement on the current grid; saves nothing. */
    void resetToDefaultLayout();

    /** Shows the frame's widget in a window of its own; the frame waits as a placeholder. */
    void popOut (WidgetFrame* frame);
    /** Takes the widget back into its frame and deletes its window. */
    void popBack (WidgetFrame* frame);
    void bringAllBack();

    //==============================================================================
    // Layouts.

    /** The canvas as a layout document: the grid, the window size and one Widget element per
        frame, then what the owner adds. includeInstrument says the document is stored as a file. */
    std::unique_ptr<juce::XmlElement> toXml (bool includeInstrument) const;

    /** Replaces the canvas's content with the document. Attributes that are missing take their
        defaults, out-of-range ones are limited, unknown kinds are skipped. */
    void loadFromXml (const juce::XmlElement& root, bool restoreWindowSize);

    /** Writes the canvas to "layout.xml"; skipped while a layout is being read, whose file already
        holds what the reading ends with. */
    void saveWorkingLayout();
    /** Opens "layout.xml"; true only when the canvas then holds a frame. A file that is there but
        does not parse is renamed aside first, so that nothing overwrites it. */
    bool loadWorkingLayout();
    /** Opens a library layout and saves it as the working layout; false when it does not exist or
        does not parse. */
    bool loadPreset (const juce::String& name);
    /** Writes the canvas into the library under the name (legal, trimmed); false when the name
        leaves no file name or the file could not be written, which leaves the old file. */
    bool savePreset (const juce::String& name);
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

    void paint (juce::Graphics& g) override;
    void resized() override;

private:
    //==============================================================================
    juce::OwnedArray<WidgetFrame> frames;
    juce::OwnedArray<WidgetPopOut> popOuts;
    juce::Array<WidgetFrame*> selection;

    int cols = 12, rows = 8;
    int gridSize = 24;
    int gutter = 0;
    int appKeyIndex = 0;
    bool editMode = false;
    bool readingLayout = false;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (WidgetCanvas)
};
