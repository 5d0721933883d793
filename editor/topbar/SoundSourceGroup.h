#pragma once
#include "editor/menus/MenuCommand.h"
#include "editor/topbar/TopBarRow.h"
#include "editor/window/HostedPluginWindow.h"
#include "instruments/sampled/InternalInstruments.h"

#include <juce_audio_processors/juce_audio_processors.h>

class AudioPluginAudioProcessor;

// The PLUG tab's group in the top bar: the INT / EXT choice, the internal instrument's button and
// menu with the synth volume, the hosted plug-in's button, menu, Open and Scan buttons and the
// window of its editor, the scan items the sound-source and main menus share, and the answers to
// what the two instruments report. Each menu's result callback holds the group weakly. Message
// thread only.
class SoundSourceGroup
{
public:
    /** The controls join the bar, hidden until the layout shows them. */
    SoundSourceGroup (AudioPluginAudioProcessor& processor, juce::Component& bar);

    //==============================================================================
    /** 0 the internal instrument, 1 the hosted plug-in. */
    int getPluginMode() const noexcept { return pluginMode; }
    /** The user's choice; onPluginModeChosen follows. */
    void choosePluginMode (int index);
    /** A layout's choice, taken quietly. */
    void restorePluginMode (int index) { pluginMode = index; }

    /** The choice shown and given to the processor, the plug-in list, the volume and the
        instrument's name. */
    void refresh();

    /** Hides every control of the group; the layout shows what fits. */
    void hide();
    /** The INT / EXT selector gives way first; then only the button of the current choice stays. */
    void layOut (const TopBarRow& row);

    //==============================================================================
    /** The instruments' callbacks into the group, connected once the editor's layout is open and
        disconnected as the editor goes. */
    void connectInstrumentCallbacks();
    void disconnectInstrumentCallbacks();
    /** Without the helper a scan would load every plug-in inside this process: the user starts it. */
    void startFirstScan();

    /** Opens the loaded plug-in's editor in its window, or brings the open window to the front;
        nothing without a plug-in that has an editor. */
    void openPluginEditor();
    /** Rereads the instruments to offer and names the loaded plug-in on the button. */
    void refreshPluginList();
    /** Names the internal instrument ("Synth" when its files are missing), " …" while it loads,
        or that it waits for its files while a file it reads does not answer. */
    void updateInstrumentButton();
    /** Heartbeat: names the instrument again as its load starts or stops waiting for its files. */
    void followInstrumentLoad();
    /** The hosted instrument's scan progress: the counters, the Scan button and the list. */
    void showScanProgress (int done, int total, const juce::String& current);
    bool isPluginScanRunning() const noexcept;

    //==============================================================================
    /** The internal instrument menu under its button; the INT / EXT choice joins it while the
        selector is hidden. The result callback keeps the catalogue its menu listed. */
    void showInstrumentMenu();
    juce::PopupMenu createInstrumentMenu (const juce::Array<InternalInstrumentEntry>& catalogue);
    std::function<void (int)> instrumentMenuCallback (juce::Array<InternalInstrumentEntry> catalogue);
    void handleInstrumentMenuResult (int result, const juce::Array<InternalInstrumentEntry>& catalogue);

    /** The sound-source menu behind the plug-in button; its results go to onMenuCommand. */
    void showPluginMenu();
    juce::PopupMenu createPluginMenu();
    std::function<void (int)> pluginMenuCallback();
    void handlePluginMenuResult (int result);

    /** The choice and, for the plug-in, the list, Open and the scan items, with the menu's ids. */
    void addPluginItems (juce::PopupMenu& menu, const PluginMenuIds& ids);
    /** A separator, then the progress of a running scan (both items firstId, disabled), or the
        fast (firstId) and thorough (secondId) scan commands. */
    void addScanMenuItems (juce::PopupMenu& menu, int firstId, int secondId);

    //==============================================================================
    std::function<void()> onPluginModeChosen;
    /** An instrument chosen, a plug-in loaded or its editor opened: the layout changed. */
    std::function<void()> onLayoutChoiceChanged;
    std::function<void()> onSynthVolumeChanged;
    std::function<void (const juce::String& message)> onLoadFailed;
    std::function<void (const MenuCommand& command)> onMenuCommand;

    SegmentedControl pluginModeSelector;
    IconTextButton pluginButton { "Plug-in" }, instrumentButton { "Synth" }, openPluginButton { "Open" }, scanButton { "Scan" };
    juce::Slider synthVolumeSlider;

    juce::Array<juce::PluginDescription> pluginList;
    /** Deleted before the instance that made its editor is removed or replaced. */
    std::unique_ptr<HostedPluginWindow> pluginWindow;
    /** Progress of a running plug-in scan; a scan runs while total > 0 and done < total. */
    int scanProgressDone = 0, scanProgressTotal = 0;
    /** The plug-in file being scanned, while a scan runs and says. */
    juce::String scanCurrentFile;

private:
    AudioPluginAudioProcessor& audioProcessor;
    juce::Component& bar;
    int pluginMode = 1;
    int lastPluginCount = -1;
    bool shownWaitingOnFiles = false;

    JUCE_DECLARE_WEAK_REFERENCEABLE (SoundSourceGroup)
    JUCE_DECLARE_NON_COPYABLE (SoundSourceGroup)
};
