#pragma once
#include "canvas/kit/controls/IconTextButton.h"
#include "canvas/kit/controls/ToggleSwitch.h"
#include "options/pages/devices/AudioDeviceRows.h"
#include "options/pages/devices/AudioSourceListModel.h"
#include "options/pages/devices/RowCursorList.h"
#include "options/pages/shared/OptionsPage.h"

class OptionsPanel;

// The Devices page (page 0): the standalone program's audio device, the MIDI output, stuck notes,
// the sustain pedal, which MIDI keyboards are active and which audio sources feed the meters and
// recordings. Without a device manager (the plug-in) only the first three MIDI rows show. The
// panel is the keyboards list's model and hears the manager's changes. Message thread only.
class DevicesPage : public OptionsPage
{
public:
    /** Adds the controls to the panel's content; they report through the panel's callbacks and
        keep the mirrors they change. */
    DevicesPage (OptionsPanel& panel, OptionsMirrors& mirrors);
    ~DevicesPage() override;

    void layOut (OptionsPageLayout& layout) override;
    void showMirrors (const OptionsMirrors& shown) override;
    void applyColours() override;

    //==============================================================================
    AudioDeviceRows audioRows;
    juce::Label midiOutLabel { {}, "MIDI out" }, stuckNotesLabel { {}, "Stuck notes" };
    juce::ComboBox midiOutBox;
    IconTextButton resetStuckNotes { "Reset stuck notes" };
    ToggleSwitch sustainSwitch;
    juce::Label keyboardsNote;
    RowCursorList keyboardsList;
    AudioSourceListModel sourceModel;
    juce::ListBox sourceList;
    juce::Label sourceHint;

private:
    void showMidiOutputs();
    void chooseMidiOutput();
    void styleList (juce::ListBox& list);

    OptionsPanel& panel;
    OptionsMirrors& mirrors;
    juce::StringArray shownMidiOutputNames;
    int shownMidiOutput = -1;
    int shownDeviceReads = 0, shownSourceUpdates = 0;
    juce::String shownPinnedOutput;

    JUCE_DECLARE_NON_COPYABLE (DevicesPage)
};
