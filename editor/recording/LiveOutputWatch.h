#pragma once
#include <juce_gui_basics/juce_gui_basics.h>

#include <functional>

class AudioPluginAudioProcessor;
class StandaloneWindowController;

// The editor's side of the live output of the standalone window: each heartbeat it starts,
// stops or restarts the output to follow the setting and its alpha mode and hands it the title
// bar's height; it keeps the last start error and builds the status for the options page. Where
// the system has no live output nothing ever starts. Message thread only.
class LiveOutputWatch
{
public:
    LiveOutputWatch (AudioPluginAudioProcessor& processor, juce::Component& editor, StandaloneWindowController& window);

    /** Heartbeat step, once the standalone window is attached (never in the plug-in). */
    void followLiveOutputSetting();

    using StateReceiver = std::function<void (bool on, bool available, int alphaMode, const juce::String& status)>;
    /** Builds the status line and hands the whole state to onLiveOutputState. */
    void refreshLiveOutputStatus();
    /** The same, handed to that receiver instead. */
    void refreshLiveOutputStatus (const StateReceiver& receiver) const;

    /** Empty after a start that succeeded. */
    const juce::String& getLastError() const noexcept { return lastError; }
    /** The mode the running output started with; -1 while stopped. */
    int getRunningAlphaMode() const noexcept { return runningAlphaMode; }

    /** The options page's live output row: switch, availability, alpha mode and status. */
    StateReceiver onLiveOutputState;
    /** Whether the options page shows, so that a running output's status is kept current. */
    std::function<bool()> isOptionsShowing;

private:
    void start();
    void stop();

    AudioPluginAudioProcessor& audioProcessor;
    juce::Component& editor;
    StandaloneWindowController& window;

    juce::String lastError;
    int runningAlphaMode = -1;

    JUCE_DECLARE_NON_COPYABLE (LiveOutputWatch)
};
