#pragma once
#include "canvas/WidgetCanvas.h"
#include "editor/EditorClock.h"

class AudioPluginAudioProcessor;
class PromptDialog;
class RecordOverlay;

// The canvas and what the editor keeps of its layout: the working layout, saved 500 ms after the
// last change; the active layout of the library and whether the canvas changed since it was
// saved by name; the library's commands (save, save as, rename, duplicate, default, delete, new,
// open) with their name prompts, the layouts menu, and the failures they report as toasts. A
// command that writes or opens nothing keeps the active layout and its changes as they were. A
// working layout that cannot be written is said once, until a write works again: its changes
// stay on the canvas, marked as changed, for the next change or save to write. Message thread only.
class LayoutSession
{
public:
    /** Makes the canvas, shown in the editor; the layout opens with openStartupLayout. */
    LayoutSession (AudioPluginAudioProcessor& processor, const EditorClock& clock, juce::Component& editor,
                   PromptDialog& promptDialog, RecordOverlay& recordOverlay);

    WidgetCanvas* getCanvas() const noexcept { return canvas.get(); }

    /** The working layout, else the library's default layout, else the built-in one; then the
        active layout that "active-preset.txt" names, when it exists. Opening is no change. */
    void openStartupLayout();
    /** The canvas over the area, told the editor's size. */
    void placeCanvas (juce::Rectangle<int> area);

    //==============================================================================
    /** Asks the heartbeat to save the working layout 500 ms from now; later calls push it back. */
    void scheduleLayoutSave();
    /** Schedules the save and marks the layout as changed since it was last saved by name. */
    void markLayoutModified();
    /** Saves the working layout now and marks the layout as changed since it was saved by name. */
    void commitLayoutChange();
    bool isLayoutSavePending() const noexcept { return autosaveDeadline != 0; }
    /** Heartbeat step: the save, once its time has come. */
    void saveLayoutWhenDue();
    /** Writes the working layout, ending any wait for the save. */
    void saveWorkingLayoutNow();
    /** Whether the last write of the working layout failed. */
    bool isWorkingLayoutUnwritten() const noexcept { return workingLayoutUnwritten; }

    //==============================================================================
    const juce::String& getActiveLayoutName() const noexcept { return activeLayoutName; }
    /** Makes the name active (empty: none) and remembers it in "active-preset.txt". */
    void setActiveLayoutName (const juce::String& name);
    bool isLayoutModified() const noexcept { return layoutModified; }
    void setLayoutModified (bool modified);

    /** Asks for a name ("My Layout" for no suggestion) and saves the layout under it. */
    void promptSaveLayoutAs (const juce::String& suggestedName);
    /** Asks for a new name of the active layout; the old file stays. Nothing without one. */
    void promptRenameLayout();
    /** An empty canvas with the default layout's look, and no active layout. */
    void startNewLayout();
    /** Saves into the active layout, or asks for a name when there is none. */
    void saveLayoutChanges();

    /** The layouts menu under the target and what its results do. The result callback holds the
        session weakly and keeps the names its menu listed. */
    void showLayoutsMenu (juce::Component& target);
    juce::PopupMenu createLayoutsMenu (const juce::StringArray& names, const juce::String& defaultName);
    std::function<void (int)> layoutsMenuCallback (juce::StringArray listed);
    void handleLayoutsMenuResult (int result, const juce::StringArray& listed);

    /** The active name, the changes or the default layout changed: the layout button follows. */
    std::function<void()> onStateChanged;

private:
    void stateChanged();
    /** After each write of the working layout: a failure marks the layout changed and, the first
        time since a write worked, says why in a toast. */
    void workingLayoutWritten (const juce::Result& written);
    /** Writes the canvas into the library; false, with a toast that says why, when it could not. */
    bool writeLayoutFile (const juce::String& name);
    void saveLayoutAs (const juce::String& name);
    void saveActiveLayout();
    void openListedLayout (const juce::String& name);
    void toggleDefaultLayout();
    void deleteActiveLayout();
    void reportLayoutFailure (const juce::String& text);

    AudioPluginAudioProcessor& audioProcessor;
    const EditorClock& clock;
    juce::Component& editor;
    PromptDialog& promptDialog;
    RecordOverlay& recordOverlay;

    std::unique_ptr<WidgetCanvas> canvas;
    juce::uint32 autosaveDeadline = 0;
    juce::String activeLayoutName;
    bool layoutModified = false;
    // While the working layout's last write failed, no command clears the changed mark.
    bool workingLayoutUnwritten = false;

    JUCE_DECLARE_WEAK_REFERENCEABLE (LayoutSession)
    JUCE_DECLARE_NON_COPYABLE (LayoutSession)
};
