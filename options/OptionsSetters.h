#pragma once
#include "options/OptionsCallbacks.h"
#include "options/OptionsMirrors.h"
#include "options/OptionsPanelState.h"

// The editor's side of the options panel: every setter stores what the pages are to show in the
// mirrors, clamped where a control would clamp it, and tells the panel what to redo. No setter
// calls a callback, except that setTheme reports an accent it saves. Message thread only.
class OptionsSetters : public OptionsPanelState
{
public:
    /** The callbacks give setTheme its report; the listener is moved between device managers. */
    OptionsSetters (const OptionsCallbacks& callbacks, juce::ChangeListener& deviceListener);
    ~OptionsSetters() override;

    //==============================================================================
    // Interface
    /** Mode clamped to 0..1. A colour that is neither a preset nor saved is saved (newest first, at
        most 12) and reported through onSavedAccentsChange. */
    void setTheme (int mode, juce::uint32 accent) override;
    void setSavedAccents (const std::vector<juce::uint32>& saved) override;
    void setBackdropColour (juce::uint32 argb) override;
    /** Fit clamped to 0..3, dim to 0..0.8. */
    void setBackdropImage (const juce::String& path, int fit, float dim) override;
    /** Amount clamped to 0.2..1. */
    void setGlow (bool on, float amount) override;
    void setTransparencyState (bool transparentOn, bool isStandalone) override;

    // Meter gradient, text and notes, layout
    /** -1 per widget, else a colour map id. */
    void setColourMap (int mapId) override;
    void setInterfaceFont (const juce::String& family) override;
    void setNoteFont (const juce::String& family) override;
    /** Clamped to 0..2. */
    void setNoteNames (int scheme) override;
    /** Clamped to 0..2. */
    void setUiSize (int size) override;
    void setGutter (int px) override;

    // Devices and MIDI
    /** Selects the first output whose identifier equals the selection and whose name is not
        empty; none when there is no such output. */
    void setMidiOutputs (const juce::StringArray& names, const juce::StringArray& identifiers, const juce::String& selectedIdentifier) override;
    void setSustainPedal (bool on) override;
    void setOutputDeviceName (const juce::String& name) override;
    /** Moves the panel's change listener from the old manager to this one (null in the plug-in),
        and forgets a change that a sound server held up. */
    void setDeviceManager (juce::AudioDeviceManager* manager) override;
    /** The inputs of the manager's current device type and the chosen one (empty: the default). */
    void setInputDevices (const juce::StringArray& names, const juce::String& selectedName) override;
    /** What the Devices page says of the device and its server; empty while all is well. */
    void setAudioDeviceNote (const juce::String& note);
    void setAudioSources (const std::vector<AudioSourceRow>& rows) override;
    void setRecordTracks (juce::Array<int> tracks) override;

    // Metronome
    void setMetronome (Metronome* metronome, bool isPlugin) override;

    // Audio recording
    void setCaptureSync (int ms) override;
    void setCopyToClipboard (bool on) override;
    void setAudioRecording (bool recording) override;
    void setAudioRecordSettings (int clipSeconds, int bitDepth, const juce::String& folderText) override;
    void setClipSavedFile (const juce::File& file, int extraStems);
    /** A WAV take or clip with a stem that did not reach the disk whole; the first file saved
        (none for a clip that saved no stem) and the count of the others. */
    void setRecordingIncomplete (const juce::File& notWritten, bool clip, const juce::File& firstSaved, int extraStems);

    // Video and streaming
    void setVideoStandalone (bool isStandalone) override;
    /** Resolution clamped to 0..2; a frame rate other than 30 is 60; a format other than 1 is 0. */
    void setVideoSettings (int resolution, int fps, int format, const juce::String& folderText) override;
    /** A size limit of 0 or less is none; a target length of 0 or less is 60 s. */
    void setVideoLimits (int maxSizeMB, int targetSeconds) override;
    /** Alpha is on only with codecs; the chosen codec is the last with that id, else the first. */
    void setAlphaCodecs (bool alphaOn, int codecId, const std::vector<AlphaCodecInfo>& codecs) override;
    /** Also sets the status to "Recording…" or "Idle". */
    void setVideoRecording (bool recording) override;
    void setVideoStatusText (const juce::String& text, bool highlighted);
    void setVideoSavedFile (const juce::File& file);
    /** Alpha mode clamped to 0..2. */
    void setLiveOutputState (bool on, bool available, int alphaMode, const juce::String& status) override;

    // Status bar
    void setStatusBarState (bool shown, const std::array<bool, 7>& items) override;

    //==============================================================================
    const OptionsMirrors& getMirrors() const noexcept { return mirrors; }

protected:
    /** What a change of the mirrors asks of the panel, each including the ones before it: the
        pages' controls show the mirrors again; the panel repaints; the pages are laid out again. */
    enum class Refresh { controls, repaint, relayout };

    virtual void mirrorsChanged (Refresh refresh) = 0;

    /** Reads the MIDI inputs of the device manager again (none without one) and counts the read. */
    void rereadDevices();

    OptionsMirrors mirrors;

private:
    const OptionsCallbacks& callbacks;
    juce::ChangeListener& deviceListener;

    JUCE_DECLARE_NON_COPYABLE (OptionsSetters)
};
