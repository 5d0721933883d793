#pragma once
#include "editor/menus/MenuCommand.h"
#include "editor/topbar/MidiFileGroup.h"
#include "editor/topbar/SoundSourceGroup.h"
#include "editor/topbar/SourceTabs.h"
#include "editor/topbar/WindowButtonGroup.h"

class AudioPluginAudioProcessor;

// The bar along the top of the editor: the wordmark, the source tabs with the group of the current
// tab (the MIDI and AUD device buttons, the sound source, the MIDI file), the layout and Save
// buttons, EDIT, the window buttons and, while the bar is narrow, the More button with the main
// menu, which then offers the current tab's controls when they do not fit. The menus' results are
// decoded into MenuCommands, which the bar carries out or hands on. In focus mode it shows only
// the way out, and lets clicks elsewhere through. Message thread only.
class TopBar : public juce::Component
{
public:
    explicit TopBar (AudioPluginAudioProcessor& processor);

    //==============================================================================
    /** The source tab (0 MIDI, 1 AUD, 2 PLUG, 3 FILE); a choice between tabs other than FILE
        changes the layout. */
    void setSourceMode (int index);
    /** The instrument choice (0 INT, 1 EXT), which changes the layout. */
    void setPluginMode (int index) { soundSource.choosePluginMode (index); }
    int getSourceMode() const noexcept { return sources.getSourceMode(); }
    int getSavedSourceMode() const noexcept { return sources.getSavedSourceMode(); }
    int getPluginMode() const noexcept { return soundSource.getPluginMode(); }
    /** A layout's choices, taken without changing the layout. */
    void restoreSourceChoices (int sourceMode, int pluginMode)
    {
        sources.restoreSourceMode (sourceMode);
        soundSource.restorePluginMode (pluginMode);
    }

    /** Brings the selectors, the sound source and the device labels into line, then relayouts. */
    void refreshSourceControls();

    /** Names the active layout on its button ("LAYOUT" for none), elided where it is long, and
        whole in its tooltip; Save shows while modified, from the next layout pass. */
    void showLayoutState (const juce::String& activeLayoutName, bool modified);
    /** Focus mode hides every control but the way out, which stays at the top right unless it
        floats in a window of its own; placed at the next layout pass. */
    void setChromeHidden (bool hidden, bool exitControlFloats);

    /** Set by the layout while the current tab's controls do not fit. */
    bool areSourceControlsCollapsed() const noexcept { return sourceControlsCollapsed; }

    //==============================================================================
    void showMainMenu();
    /** inputs: the MIDI inputs that its collapsed MIDI section lists. */
    juce::PopupMenu createMainMenu (const juce::Array<juce::MidiDeviceInfo>& inputs);
    std::function<void (int)> mainMenuCallback (juce::Array<juce::MidiDeviceInfo> listed);
    void handleMainMenuResult (int result, const juce::Array<juce::MidiDeviceInfo>& listed);

    /** What the menus and the eject button ask for; listedInputs are those the menu listed. */
    void runMenuCommand (const MenuCommand& command, const juce::Array<juce::MidiDeviceInfo>& listedInputs = {});

    //==============================================================================
    // What the bar asks of the rest of the program.
    /** A tab, an instrument, a loaded plug-in or its opened editor: the layout changed. */
    std::function<void()> onLayoutChoiceChanged;
    std::function<void()> onToggleFullScreen, onResetStuckNotes, onImportMidiFile, onEjectMidiFile;
    /** The options button and the main menu's "Settings...". */
    std::function<void()> onShowSettings;

    //==============================================================================
    void paint (juce::Graphics& g) override;
    void resized() override;

    //==============================================================================
    SourceTabs sources;
    SoundSourceGroup soundSource;
    MidiFileGroup midiFile;
    WindowButtonGroup windowButtons;
    IconTextButton layoutButton { "Layout" }, saveButton { "Save" }, editButton { "EDIT" };

private:
    void connectGroups();
    int wordmarkWidth() const;
    /** Each places its controls right-aligned at the edge and returns the edge left of them. */
    int layOutEditButton (int rightEdge);
    int layOutLayoutButtons (int rightEdge);
    /** The groups right of the selector, left of rightEdge; left out where they do not fit. */
    void layOutSourceControls (int rightEdge);
    void layOutFocusMode();
    bool isFullScreen() const;
    /** Calls one of the bar's callbacks, where it is set. */
    static void call (const std::function<void()>& callback);

    AudioPluginAudioProcessor& audioProcessor;
    bool layoutModified = false, chromeHidden = false, exitControlFloats = false, sourceControlsCollapsed = false;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (TopBar)
};
