/*
 * Connects the EDIT button, edit bar, palette and inspector to the canvas and gives them their
 * places. Commands run from a control's callback to a canvas method; the canvas reports edit mode,
 * selection and defaults back through its own callbacks, and the editor then updates its panels
 * and lays out again. The layout methods read the resulting state (paletteShown, the inspector's
 * visibility, the canvas's edit mode) each time they run. setUpEditing needs an existing canvas,
 * since the callbacks are assigned on it without a check.
 */
#include "canvas/WidgetKinds.h"
#include "canvas/kit/look/Theme.h"
#include "editor/Editor.h"
#include "editor/TopBarMetrics.h"
#include "processor/Processor.h"

// Edit mode as the editor shows it: the EDIT button, the edit bar across the top of the canvas,
// the widget palette and the inspector, all ending in the canvas's commands; the canvas's reports
// of the edit mode, the selection and saved defaults; the backdrop under the canvas. Message thread.

namespace
{
using TopBarMetrics::controlHeight;
using TopBarMetrics::narrowWidth;
constexpr int fieldStyle = 3, activeStyle = 0;
constexpr int buttonGap = 6, editButtonMinimumWidth = 56;
constexpr int editBarHeight = 44;
constexpr int wideWidth = 920;        // the edit bar shows its labels and the grid slider from here
constexpr int panelMargin = 14, paletteWidth = 210;
// The inset runs from the window's right edge to the panel's left edge, so 374 - 360 leaves 14
// pixels free on the right, the same as panelMargin.
constexpr int inspectorWidth = 360, inspectorRightInset = 374;
constexpr int dockedInspectorMargin = 10, dockedInspectorMinimumWidth = 180;
constexpr double dockedInspectorShare = 0.62;
} // namespace

// The inspector, edit bar and palette are added with addChildComponent and so start hidden; only
// the EDIT button is visible from the start. The callbacks capture this, so nothing may call them
// after the editor is gone.
void AudioPluginAudioProcessorEditor::setUpEditing()
{
    connectCanvasEditing();
    connectInspector();
    addChildComponent (inspector);

    editButton.setStyle (fieldStyle);
    editButton.setNoteFontLabel();
    editButton.onClick = [this] { canvas->setEditMode (! canvas->isInEditMode()); };
    addAndMakeVisible (editButton);

    connectEditBar();
    addChildComponent (editBar);
    palette.onAddWidget = [this] (const juce::String& kind) { addWidgetFromPalette (kind); };
    palette.onClose = [this] { showPalette (false); };
    addChildComponent (palette);
}

// Selecting a widget only refills an inspector that is already open, while the gear toggles it:
// with the inspector open, the gear closes it even when it belongs to another widget.
void AudioPluginAudioProcessorEditor::connectCanvasEditing()
{
    canvas->onKeyChosen = [this] (int key) { setGlobalKey (key); };
    canvas->onSaveWidgetDefaults = [this] (const juce::String& kind, const juce::XmlElement& attributes)
    {
        saveWidgetDefaults (kind, attributes);
    };
    canvas->getWidgetDefaults = [this] (const juce::String& kind) { return audioProcessor.getWidgetDefaults (kind); };

    canvas->onEditModeChanged = [this] (bool on) { editModeChanged (on); };
    canvas->onWidgetSelected = [this] (VizWidget* widget, const juce::String& kind, const juce::String& font)
    {
        // the inspector follows the selection while it is open
        if (inspector.isVisible())
            showWidgetInInspector (widget, kind, font);
    };
    // the gear opens the inspector and closes it again
    canvas->onOpenWidgetOptions = [this] (VizWidget* widget, const juce::String& kind, const juce::String& font)
    {
        if (inspector.isVisible())
            closeInspector();
        else
            showWidgetInInspector (widget, kind, font);
    };
    // With nothing selected, the inspector would go on showing a widget that its commands no
    // longer reach.
    canvas->onSelectionCleared = [this] { closeInspector(); };
}

// The canvas acts on its one selected widget only: with none or several these do nothing.
void AudioPluginAudioProcessorEditor::connectInspector()
{
    inspector.onFontChanged = [this] (const juce::String& family) { canvas->setWidgetFont (family); };
    inspector.onGlowChanged = [this] (int mode, float amount) { canvas->setWidgetGlow (mode, amount); };
    inspector.onMidiDeviceChanged = [this] (const juce::String& identifier, const juce::String& name)
    {
        canvas->setWidgetMidiDevice (identifier, name);
    };
    inspector.onNoteNamesChanged = [this] (int scheme) { canvas->setWidgetNoteNames (scheme); };
    inspector.onSaveAsDefault = [this] { canvas->saveSelectionAsDefaults(); };
    inspector.onDuplicate = [this] { canvas->duplicateSelection(); };
    inspector.onRemove = [this] { canvas->deleteSelection(); };
    inspector.onClose = [this] { closeInspector(); };
    inspector.onHeightChanged = [this] { resized(); };
}

void AudioPluginAudioProcessorEditor::connectEditBar()
{
    editBar.onAlign = [this] (int mode) { canvas->alignSelection (mode); };
    editBar.onDistribute = [this] (int axis) { canvas->distribute (axis); };
    editBar.onTidyUp = [this] { canvas->tidyUp(); };
    editBar.onSnapChanged = [this] (bool on) { canvas->setSnapEnabled (on); };
    editBar.onGridChanged = [this] (int pixels) { canvas->setGridSize (pixels); };
    editBar.onAddWidget = [this] { showPalette (! paletteShown); };
    // The ratio is part of the layout even when the window keeps its size.
    editBar.onRatioChanged = [this] (double ratio)
    {
        setAspectLock (ratio, true);
        markLayoutModified();
    };
    editBar.onSizeChanged = [this] (int width, int height) { enterContentSize (width, height); };
}

//==============================================================================
void AudioPluginAudioProcessorEditor::commitLayoutChange()
{
    // Writes the layout at once instead of waiting for the autosave deadline.
    if (canvas != nullptr)
        canvas->saveWorkingLayout();
    setLayoutModified (true);
}

void AudioPluginAudioProcessorEditor::repaintAllWidgets()
{
    if (canvas != nullptr)
        canvas->repaintWidgets();
}

// Runs from the canvas's report and not from the button's click, so the button and bar also follow
// when editing starts another way. The closing resized() is needed because EDIT and DONE can
// differ in width and the edit bar takes height from the area below the top bar.
void AudioPluginAudioProcessorEditor::editModeChanged (bool on)
{
    const juce::String text (on ? "DONE" : "EDIT");
    if (editButton.getButtonText() != text)
        editButton.setButtonText (text);
    editButton.setStyle (on ? activeStyle : fieldStyle);
    editButton.repaint();

    // Focus mode keeps the canvas alone, even when a long press starts editing there.
    editBar.setVisible (on && ! focusMode);
    if (! on)
        showPalette (false);
    resized();
}

// A request to show counts only while the canvas is in edit mode. paletteShown keeps the filtered
// result, and the panel, the edit bar's button and layOutEditingPanels all use it, so they agree.
void AudioPluginAudioProcessorEditor::showPalette (bool show)
{
    paletteShown = show && canvas != nullptr && canvas->isInEditMode();
    palette.setVisible (paletteShown);
    editBar.setAddWidgetActive (paletteShown);
    resized();
}

// Saved within 500 ms like every other change, so that a widget added just before the program
// closes is there at the next start.
void AudioPluginAudioProcessorEditor::addWidgetFromPalette (const juce::String& kind)
{
    if (canvas == nullptr)
        return;
    canvas->addWidgetOfKind (kind);
    markLayoutModified();
}

// The processor keeps the defaults by kind, and the canvas reads them back through
// getWidgetDefaults. The global preferences are written at once, apart from the layout's autosave.
void AudioPluginAudioProcessorEditor::saveWidgetDefaults (const juce::String& kind, const juce::XmlElement& attributes)
{
    audioProcessor.setWidgetDefaults (kind, attributes);
    audioProcessor.saveGlobalPrefs();
    // A kind that is not found has no display name; the toast then shows the kind string
    // unchanged.
    const auto* info = findWidgetKind (kind);
    recordOverlay.showToast ("Saved as the default " + (info != nullptr ? juce::String (info->displayName).toLowerCase() : kind),
                             RecordOverlay::noticeMs);
}

void AudioPluginAudioProcessorEditor::enterContentSize (int width, int height)
{
    // Width and height are clamped separately: with a minimum width of 600, an entered 200 becomes
    // 600 whatever the height is.
    const auto limits = getSizeLimits();
    setContentSize (juce::jlimit (limits.minWidth, limits.maxWidth, width),
                    juce::jlimit (limits.minHeight, limits.maxHeight, height), false);
}

// An unknown kind shows its raw string as the title, and a null widget gets no settings editor.
// Changes made in a settings editor go through commitLayoutChange. The inspector is made visible
// before resized(), because layOutEditingPanels places it only when it is visible.
void AudioPluginAudioProcessorEditor::showWidgetInInspector (VizWidget* widget, const juce::String& kind,
                                                            const juce::String& fontFamily)
{
    const auto* info = findWidgetKind (kind);
    auto settings = widget != nullptr ? widget->createSettingsEditor ([this] { commitLayoutChange(); }) : nullptr;
    inspector.setWidget (info != nullptr ? juce::String (info->displayName) : kind, fontFamily, std::move (settings), widget);
    inspector.setVisible (true);
    resized();
}

void AudioPluginAudioProcessorEditor::closeInspector()
{
    inspector.clearWidget();
    resized();
}

//==============================================================================
int AudioPluginAudioProcessorEditor::layOutEditButton (int rightEdge)
{
    if (! editButton.isVisible())
        return rightEdge;

    // With a right edge of 900 and an ideal width of 40, the minimum of 56 wins: the button starts
    // at 844, and 838 is returned as the right edge for the next control.
    const auto width = juce::jmax (editButton.getIdealWidth(), editButtonMinimumWidth);
    editButton.setBounds (rightEdge - width, (topBarArea.getHeight() - controlHeight) / 2, width, controlHeight);
    return rightEdge - width - buttonGap;
}

// Cuts the bar's strip off the top of area, which is passed by reference, so the caller's next
// step gets only the rest; outside edit mode area stays whole. Ratio, limits and size are handed
// over on each layout, so the bar keeps up with the window.
void AudioPluginAudioProcessorEditor::layOutEditBar (juce::Rectangle<int>& area)
{
    if (canvas == nullptr || ! canvas->isInEditMode())
        return;

    const auto wide = getWidth() >= wideWidth;
    editBar.setLayoutFlags (wide, getWidth() >= narrowWidth, wide, true);
    editBar.setLockedRatio (aspectRatio);
    const auto limits = getSizeLimits();
    editBar.setSizeLimits (limits.minWidth, limits.minHeight, limits.maxWidth, limits.maxHeight);
    editBar.setShownSize (getWidth(), getHeight());
    editBar.setBounds (area.removeFromTop (juce::jmin (area.getHeight(), editBarHeight)));
}

void AudioPluginAudioProcessorEditor::layOutEditingPanels (juce::Rectangle<int> canvasArea)
{
    const auto top = canvasArea.getY(), remaining = canvasArea.getHeight();
    if (paletteShown)
    {
        // A canvas area 20 pixels high would leave 20 - 28 = -8 for the palette; the outer jmax
        // turns that into 0.
        palette.setBounds (panelMargin, top + panelMargin, paletteWidth,
                           juce::jmax (0, juce::jmin (palette.getPreferredHeight(), remaining - 2 * panelMargin)));
        palette.toFront (false);
    }

    if (inspector.isVisible())
    {
        if (getWidth() < narrowWidth)
        {
            // In a narrow window the inspector docks at the bottom: a canvas area 600 high gives
            // 372 to getIdealHeight, and a window 500 wide makes the panel 480 wide.
            const auto height = inspector.getIdealHeight ((int) (remaining * dockedInspectorShare));
            inspector.setBounds (dockedInspectorMargin, top + remaining - height - dockedInspectorMargin,
                                 juce::jmax (getWidth() - 2 * dockedInspectorMargin, dockedInspectorMinimumWidth), height);
        }
        else
        {
            inspector.setBounds (getWidth() - inspectorRightInset, top + panelMargin, inspectorWidth,
                                 inspector.getIdealHeight (remaining - 2 * panelMargin));
        }
        // Raised after the palette, so the inspector lies on top where they overlap; false leaves
        // the keyboard focus alone.
        inspector.toFront (false);
    }
}

//==============================================================================
void AudioPluginAudioProcessorEditor::paintBackground (juce::Graphics& g)
{
    if (canvas == nullptr)
    {
        g.fillAll (theme().appBackground);
        return;
    }

    // Each pixel is filled once: around the canvas the window colour, under it the backdrop.
    const auto canvasArea = canvas->getBounds();
    juce::RectangleList<int> around (getLocalBounds());
    around.subtract (canvasArea);
    g.setColour (theme().appBackground);
    g.fillRectList (around);
    g.setColour (backdropColour());
    g.fillRect (canvasArea);
    backdropPicture.draw (g, canvasArea, audioProcessor.canvasBgImage, audioProcessor.canvasBgFit, audioProcessor.canvasBgDim);
}
