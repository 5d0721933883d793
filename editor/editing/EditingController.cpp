/*
 * Ties the canvas's edit mode to the edit bar, the widget palette and the inspector, and places
 * these panels in the editor. The panels' callbacks become calls on the canvas, the window's
 * sizing or the layout session; the canvas reports its mode and selection through the callbacks
 * set in connectCanvas, which the constructor leaves for the owner to call. Opening or closing the
 * palette or the inspector ends in editor.resized(). layOutEditBar cuts the bar's strip off the
 * area it is given, so it belongs before layOutPanels, which takes the canvas's area.
 */
#include "editor/editing/EditingController.h"
#include "canvas/WidgetCanvas.h"
#include "canvas/WidgetKinds.h"
#include "editor/Overlays.h"
#include "editor/layout/LayoutSession.h"
#include "editor/topbar/TopBar.h"
#include "editor/topbar/TopBarMetrics.h"
#include "editor/window/StandaloneWindowController.h"
#include "processor/Processor.h"

namespace
{
using TopBarMetrics::narrowWidth;
using TopBarMetrics::fieldStyle;
using TopBarMetrics::activeStyle;
constexpr int editBarHeight = 44;
constexpr int wideWidth = 920;        // the edit bar shows its labels and the grid slider from here
constexpr int panelMargin = 14, paletteWidth = 210;
// 374 is the width of 360 plus panelMargin, which keeps the inspector 14 px from the editor's
// right edge; change them together.
constexpr int inspectorWidth = 360, inspectorRightInset = 374;
constexpr int dockedInspectorMargin = 10, dockedInspectorMinimumWidth = 180;
constexpr double dockedInspectorShare = 0.62;
} // namespace

// The session must already hold its canvas, since the pointer is dereferenced here and the
// reference kept. The panels are added hidden.
EditingController::EditingController (AudioPluginAudioProcessor& processor, juce::Component& editorToFill, TopBar& bar,
                                      StandaloneWindowController& windowController, LayoutSession& layoutSession,
                                      Overlays& editorOverlays, MidiFileCommands& midiFile)
    : audioProcessor (processor), editor (editorToFill), topBar (bar), window (windowController), layouts (layoutSession),
      overlays (editorOverlays), canvas (*layoutSession.getCanvas()),
      shortcuts (processor, layoutSession, windowController, midiFile, editorOverlays.promptDialog)
{
    connectInspector();
    editor.addChildComponent (inspector);

    // This switches the canvas's mode and nothing else: the button's text and style follow in
    // editModeChanged, so they are also right when the mode changes in another way.
    topBar.editButton.onClick = [this] { canvas.setEditMode (! canvas.isInEditMode()); };

    connectEditBar();
    editor.addChildComponent (editBar);
    palette.onAddWidget = [this] (const juce::String& kind) { addWidgetFromPalette (kind); };
    palette.onClose = [this] { showPalette (false); };
    editor.addChildComponent (palette);
}

void EditingController::connectCanvas()
{
    canvas.onSaveWidgetDefaults = [this] (const juce::String& kind, const juce::XmlElement& attributes)
    {
        saveWidgetDefaults (kind, attributes);
    };
    // Reads the same store in the processor that saveWidgetDefaults writes to.
    canvas.getWidgetDefaults = [this] (const juce::String& kind) { return audioProcessor.getWidgetDefaults (kind); };

    canvas.onEditModeChanged = [this] (bool on) { editModeChanged (on); };
    canvas.onWidgetSelected = [this] (VizWidget* widget, const juce::String& kind, const juce::String& font)
    {
        // the inspector follows the selection while it is open
        if (inspector.isVisible())
            showWidgetInInspector (widget, kind, font);
    };
    // the gear opens the inspector and closes it again
    canvas.onOpenWidgetOptions = [this] (VizWidget* widget, const juce::String& kind, const juce::String& font)
    {
        if (inspector.isVisible())
            closeInspector();
        else
            showWidgetInInspector (widget, kind, font);
    };
    // Left open, the inspector would show a widget that its callbacks no longer act on.
    canvas.onSelectionCleared = [this] { closeInspector(); };
}

// The canvas acts on its one selected widget only: with none or several these do nothing.
void EditingController::connectInspector()
{
    inspector.onFontChanged = [this] (const juce::String& family) { canvas.setWidgetFont (family); };
    inspector.onGlowChanged = [this] (int mode, float amount) { canvas.setWidgetGlow (mode, amount); };
    inspector.onMidiDeviceChanged = [this] (const juce::String& identifier, const juce::String& name)
    {
        canvas.setWidgetMidiDevice (identifier, name);
    };
    inspector.onNoteNamesChanged = [this] (int scheme) { canvas.setWidgetNoteNames (scheme); };
    inspector.onSaveAsDefault = [this] { canvas.saveSelectionAsDefaults(); };
    inspector.onDuplicate = [this] { canvas.duplicateSelection(); };
    inspector.onRemove = [this] { canvas.deleteSelection(); };
    inspector.onClose = [this] { closeInspector(); };
    // layOutPanels takes the inspector's bounds from its ideal height, so a new height needs a new
    // layout.
    inspector.onHeightChanged = [this] { editor.resized(); };
}

void EditingController::connectEditBar()
{
    editBar.onAlign = [this] (int mode) { canvas.alignSelection (mode); };
    editBar.onDistribute = [this] (int axis) { canvas.distribute (axis); };
    editBar.onTidyUp = [this] { canvas.tidyUp(); };
    editBar.onSnapChanged = [this] (bool on) { canvas.setSnapEnabled (on); };
    editBar.onGridChanged = [this] (int pixels) { canvas.setGridSize (pixels); };
    // The button toggles, going by paletteShown, which showPalette keeps in step with the panel.
    editBar.onAddWidget = [this] { showPalette (! paletteShown); };
    // The ratio is part of the layout even when the window keeps its size.
    editBar.onRatioChanged = [this] (double ratio)
    {
        window.setAspectLock (ratio, true);
        layouts.markLayoutModified();
    };
    editBar.onSizeChanged = [this] (int width, int height) { enterContentSize (width, height); };
}

// Cuts the size typed in the edit bar off from the window's sizing and the layout; the bar's other
// callbacks stay connected.
void EditingController::disconnect()
{
    editBar.onSizeChanged = nullptr;
}

//==============================================================================
void EditingController::editModeChanged (bool on)
{
    auto& editButton = topBar.editButton;
    const juce::String text (on ? "DONE" : "EDIT");
    if (editButton.getButtonText() != text)
        editButton.setButtonText (text);
    editButton.setStyle (on ? activeStyle : fieldStyle);
    editButton.repaint();

    // Focus mode keeps the canvas alone, even when a long press starts editing there.
    editBar.setVisible (on && ! window.isFocusMode());
    // Leaving edit mode closes the palette, while entering it does not open it. The inspector is
    // not touched here.
    if (! on)
        showPalette (false);
    editor.resized();
}

void EditingController::showPalette (bool show)
{
    // Outside edit mode a request to show counts as one to hide, so the palette cannot be opened
    // there.
    paletteShown = show && canvas.isInEditMode();
    palette.setVisible (paletteShown);
    editBar.setAddWidgetActive (paletteShown);
    editor.resized();
}

void EditingController::showChrome (bool visible)
{
    // Showing brings back the edit bar alone, and that in edit mode only; the inspector and the
    // palette stay closed until asked for.
    editBar.setVisible (visible && canvas.isInEditMode());
    if (visible)
        return;

    // Hidden without clearWidget, unlike in closeInspector. showPalette comes second because it
    // lays the editor out, by then without either panel.
    inspector.setVisible (false);
    showPalette (false);
}

void EditingController::leaveEditMode()
{
    // A call outside edit mode returns without saving, so a caller need not check the mode first.
    if (! canvas.isInEditMode())
        return;
    canvas.setEditMode (false);
    layouts.saveWorkingLayoutNow();
}

// Saved within 500 ms like every other change, so that a widget added just before the program
// closes is there at the next start.
void EditingController::addWidgetFromPalette (const juce::String& kind)
{
    canvas.addWidgetOfKind (kind);
    layouts.markLayoutModified();
}

void EditingController::saveWidgetDefaults (const juce::String& kind, const juce::XmlElement& attributes)
{
    // Stored before the preferences are saved, or the save would miss the new defaults.
    audioProcessor.setWidgetDefaults (kind, attributes);
    audioProcessor.saveGlobalPrefs();
    // A kind that findWidgetKind does not know appears in the message under its raw identifier.
    const auto* info = findWidgetKind (kind);
    overlays.recordOverlay.showToast ("Saved as the default " + (info != nullptr ? juce::String (info->displayName).toLowerCase() : kind),
                             RecordOverlay::noticeMs);
}

// The layout keeps the size typed, also where the window shows it smaller to fit the screen.
void EditingController::enterContentSize (int width, int height)
{
    const auto limits = window.sizing.getSizeLimits();
    // The size before is compared with the size after setting, not with the numbers typed: with a
    // minimum and a present width of 400, typing 300 gives 400 again and leaves the layout
    // unmodified.
    const auto before = window.sizing.getLayoutSize();
    window.sizing.setLayoutSize ({ juce::jlimit (limits.minWidth, limits.maxWidth, width),
                                   juce::jlimit (limits.minHeight, limits.maxHeight, height) },
                                 window.getAspectRatio());
    if (window.sizing.getLayoutSize() != before)
        layouts.markLayoutModified();
}

// Opens the inspector or, when it is open already, switches it to another widget.
void EditingController::showWidgetInInspector (VizWidget* widget, const juce::String& kind,
                                                            const juce::String& fontFamily)
{
    const auto* info = findWidgetKind (kind);
    // Changes made in the widget's own settings reach the layout through this callback. Without a
    // widget there is no settings part, and the inspector gets the kind's name and the font alone.
    auto settings = widget != nullptr ? widget->createSettingsEditor ([this] { layouts.commitLayoutChange(); }) : nullptr;
    inspector.setWidget (info != nullptr ? juce::String (info->displayName) : kind, fontFamily, std::move (settings), widget);
    // Visible before the layout, since layOutPanels skips a hidden inspector.
    inspector.setVisible (true);
    editor.resized();
}

// Clears the widget as well, so the inspector does not hold on to one that is no longer selected.
void EditingController::closeInspector()
{
    inspector.clearWidget();
    editor.resized();
}

//==============================================================================
void EditingController::layOutEditBar (juce::Rectangle<int>& area)
{
    // Outside edit mode the caller's area stays whole.
    if (! canvas.isInEditMode())
        return;

    const auto width = editor.getWidth();
    const auto wide = width >= wideWidth;
    // Ratio, limits and size are read again at each layout, so the bar follows changes made
    // outside it.
    editBar.setLayoutFlags (wide, width >= narrowWidth, wide, true);
    editBar.setLockedRatio (window.getAspectRatio());
    const auto limits = window.sizing.getSizeLimits();
    editBar.setSizeLimits (limits.minWidth, limits.minHeight, limits.maxWidth, limits.maxHeight);
    const auto layoutSize = window.sizing.getLayoutSize();
    editBar.setShownSize (layoutSize.x, layoutSize.y);
    // The strip is taken out of the caller's own rectangle: 44 px, or what is left when that is
    // less.
    editBar.setBounds (area.removeFromTop (juce::jmin (area.getHeight(), editBarHeight)));
}

void EditingController::layOutPanels (juce::Rectangle<int> canvasArea)
{
    const auto top = canvasArea.getY(), remaining = canvasArea.getHeight(), width = editor.getWidth();
    if (paletteShown)
    {
        // The height leaves a margin above and below: 300 px of canvas allow 272, while 20 px
        // would give -8, which becomes 0.
        palette.setBounds (panelMargin, top + panelMargin, paletteWidth,
                           juce::jmax (0, juce::jmin (palette.getPreferredHeight(), remaining - 2 * panelMargin)));
        // False leaves the keyboard focus where it is.
        palette.toFront (false);
    }

    if (inspector.isVisible())
    {
        if (width < narrowWidth)
        {
            // A narrow editor docks the inspector at the bottom: 600 px of canvas offer it a
            // height of 372, and it ends 10 px above the canvas's lower edge. In an editor less
            // than 200 px wide the minimum width of 180 wins, and the inspector runs into the
            // right margin or past it.
            const auto height = inspector.getIdealHeight ((int) (remaining * dockedInspectorShare));
            inspector.setBounds (dockedInspectorMargin, top + remaining - height - dockedInspectorMargin,
                                 juce::jmax (width - 2 * dockedInspectorMargin, dockedInspectorMinimumWidth), height);
        }
        else
        {
            // In an editor 1000 px wide it spans x = 626 to 986.
            inspector.setBounds (width - inspectorRightInset, top + panelMargin, inspectorWidth,
                                 inspector.getIdealHeight (remaining - 2 * panelMargin));
        }
        // Raised after the palette, so the inspector lies on top where the two overlap.
        inspector.toFront (false);
    }
}
