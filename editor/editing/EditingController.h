#pragma once
#include "canvas/editing/EditBar.h"
#include "canvas/editing/WidgetPalette.h"
#include "canvas/inspector/WidgetInspector.h"
#include "editor/editing/KeyboardShortcuts.h"

class AudioPluginAudioProcessor;
class LayoutSession;
class MidiFileCommands;
class Overlays;
class StandaloneWindowController;
class TopBar;
class WidgetCanvas;

// Edit mode as the editor shows it: the EDIT button, the edit bar across the top of the canvas,
// the widget palette and the inspector, all ending in the canvas's commands; the canvas's reports
// of the edit mode, the selection and saved defaults; the keyboard shortcuts. The inspector's
// settings editor goes before its widget: the editor owns this part after the canvas. Message
// thread only.
class EditingController
{
public:
    /** The panels join the editor, hidden; the EDIT button, the edit bar, the palette and the
        inspector are wired to the canvas. */
    EditingController (AudioPluginAudioProcessor& processor, juce::Component& editor, TopBar& topBar,
                       StandaloneWindowController& window, LayoutSession& layouts, Overlays& overlays,
                       MidiFileCommands& midiFile);

    /** The canvas's reports of edit mode, selection and saved defaults, connected once the
        editor's layout is open. */
    void connectCanvas();
    /** As the editor goes: a size field that loses the focus then would resize the window. */
    void disconnect();

    //==============================================================================
    /** Shows the palette (only in edit mode) with the edit bar's ADD WIDGET lit, or hides it. */
    void showPalette (bool show);
    bool isPaletteShown() const noexcept { return paletteShown; }

    /** The inspector shows the widget (may be null) under its kind's name, with its own settings
        editor, whose changes are saved at once. */
    void showWidgetInInspector (VizWidget* widget, const juce::String& kind, const juce::String& fontFamily);

    /** Without the chrome (focus mode) the edit bar, the palette and the inspector hide. */
    void showChrome (bool visible);
    /** Before focus mode: edit mode ends and the working layout is saved at once. */
    void leaveEditMode();

    /** In edit mode, takes the edit bar's strip off the top of the area. */
    void layOutEditBar (juce::Rectangle<int>& area);
    /** The palette at the top left of the canvas, the inspector at its right or, when narrow,
        along its bottom. */
    void layOutPanels (juce::Rectangle<int> canvasArea);

    bool keyPressed (const juce::KeyPress& key) { return shortcuts.keyPressed (key); }
    /** Heartbeat step: the keyboard focus for the shortcuts. */
    void takeFocusForShortcuts() { shortcuts.takeFocusForShortcuts (editor); }
    KeyboardShortcuts& getShortcuts() noexcept { return shortcuts; }

    //==============================================================================
    EditBar editBar;
    WidgetPalette palette;
    WidgetInspector inspector;

private:
    void connectInspector();
    void connectEditBar();
    void editModeChanged (bool on);
    void addWidgetFromPalette (const juce::String& kind);
    void saveWidgetDefaults (const juce::String& kind, const juce::XmlElement& attributes);
    void enterContentSize (int width, int height);
    void closeInspector();

    AudioPluginAudioProcessor& audioProcessor;
    juce::Component& editor;
    TopBar& topBar;
    StandaloneWindowController& window;
    LayoutSession& layouts;
    Overlays& overlays;
    WidgetCanvas& canvas;
    KeyboardShortcuts shortcuts;
    bool paletteShown = false;

    JUCE_DECLARE_NON_COPYABLE (EditingController)
};
