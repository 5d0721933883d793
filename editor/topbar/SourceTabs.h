#pragma once
#include "editor/topbar/TopBarRow.h"

#include <juce_audio_devices/juce_audio_devices.h>

class AudioPluginAudioProcessor;

// The source tabs at the left of the top bar (MIDI, AUD, PLUG, FILE) and the buttons of the MIDI
// and AUD tabs, which name the enabled inputs and the output device and open their menus. In the
// plug-in the host manages the devices: the menus say so or list the inputs disabled. Each menu's
// result callback holds the tabs weakly. Message thread only.
class SourceTabs
{
public:
    enum Tab { midiTab, audioTab, pluginTab, fileTab };

    /** The controls join the bar. */
    SourceTabs (AudioPluginAudioProcessor& processor, juce::Component& bar);

    //==============================================================================
    int getSourceMode() const noexcept { return sourceMode; }
    /** What a layout stores: the last tab other than FILE. */
    int getSavedSourceMode() const noexcept { return savedSourceMode; }
    /** Shows the tab; FILE leaves the stored tab as it was. */
    void setSourceMode (int index);
    /** A layout's tab, which is shown and stored. */
    void restoreSourceMode (int index);

    /** The selected tab and the names on the two device buttons. */
    void refresh();

    /** Hides the device buttons; the layout shows what fits. */
    void hideButtons();
    /** The selector, and the current tab's device button when it fits in the row. */
    void layOut (const TopBarRow& row, bool collapsed);

    //==============================================================================
    void showAudioDeviceMenu();
    juce::PopupMenu createAudioDeviceMenu();
    std::function<void (int)> audioDeviceMenuCallback();
    void handleAudioDeviceMenuResult (int result);

    void showMidiInputsMenu();
    juce::PopupMenu createMidiInputsMenu (const juce::Array<juce::MidiDeviceInfo>& inputs);
    std::function<void (int)> midiInputsMenuCallback (juce::Array<juce::MidiDeviceInfo> listed);
    void handleMidiInputsMenuResult (int result, const juce::Array<juce::MidiDeviceInfo>& listed);

    /** The results the main menu shares: the index is the one the menu showed, in the list it
        showed; an output's index is taken in a fresh list of the current type. */
    void toggleListedMidiInput (const juce::Array<juce::MidiDeviceInfo>& listed, int index);
    void pinListedOutput (int index);
    void followDefaultOutput();

    //==============================================================================
    std::function<void (int tab)> onTabChosen;
    /** An output device to pin (empty: follow the system default). */
    std::function<void (const juce::String& name)> onOutputChosen;
    std::function<void (const juce::String& identifier, bool enabled)> onMidiInputToggled;

    SegmentedControl sourceModeSelector;
    IconTextButton midiInButton { "MIDI in" }, audioButton { "Audio" };

private:
    AudioPluginAudioProcessor& audioProcessor;
    int sourceMode = pluginTab, savedSourceMode = pluginTab;

    JUCE_DECLARE_WEAK_REFERENCEABLE (SourceTabs)
    JUCE_DECLARE_NON_COPYABLE (SourceTabs)
};
