#pragma once
#include "capture/video/ffmpeg/AlphaCodecs.h"
#include "options/AudioSourceRow.h"

#include <array>
#include <juce_audio_devices/juce_audio_devices.h>
#include <vector>

class Metronome;

// What the editor copies into the options panel each time its window opens, in the order of the
// copy: the setters it calls, then the repaint and the update state that end it. OptionsPanel
// implements it (the setters in OptionsSetters); a test can stand in for the panel and see the
// order. Each setter's behaviour is described where it is implemented. Message thread only.
class OptionsPanelState
{
public:
    virtual ~OptionsPanelState() = default;

    virtual void setSavedAccents (const std::vector<juce::uint32>& saved) = 0;
    virtual void setTheme (int mode, juce::uint32 accent) = 0;
    virtual void setBackdropColour (juce::uint32 argb) = 0;
    virtual void setTransparencyState (bool transparentOn, bool isStandalone) = 0;
    virtual void setLiveOutputState (bool on, bool available, int alphaMode, const juce::String& status) = 0;
    virtual void setBackdropImage (const juce::String& path, int fit, float dim) = 0;
    virtual void setGlow (bool on, float amount) = 0;
    virtual void setColourMap (int mapId) = 0;
    virtual void setInterfaceFont (const juce::String& family) = 0;
    virtual void setMidiOutputs (const juce::StringArray& names, const juce::StringArray& identifiers,
                                 const juce::String& selectedIdentifier) = 0;
    virtual void setSustainPedal (bool on) = 0;
    virtual void setNoteFont (const juce::String& family) = 0;
    virtual void setNoteNames (int scheme) = 0;
    virtual void setUiSize (int size) = 0;
    virtual void setGutter (int px) = 0;

    virtual void setOutputDeviceName (const juce::String& name) = 0;
    virtual void setDeviceManager (juce::AudioDeviceManager* manager) = 0;
    virtual void setVideoStandalone (bool isStandalone) = 0;
    virtual void setAlphaCodecs (bool alphaOn, int codecId, const std::vector<AlphaCodecInfo>& codecs) = 0;
    virtual void setVideoSettings (int resolution, int fps, int format, const juce::String& folderText) = 0;
    virtual void setVideoLimits (int maxSizeMB, int targetSeconds) = 0;
    virtual void setVideoRecording (bool recording) = 0;
    virtual void setCaptureSync (int ms) = 0;
    virtual void setMetronome (Metronome* metronome, bool isPlugin) = 0;

    virtual void setAudioSources (const std::vector<AudioSourceRow>& rows) = 0;
    virtual void setRecordTracks (juce::Array<int> tracks) = 0;
    virtual void setInputDevices (const juce::StringArray& names, const juce::String& selectedName) = 0;
    virtual void setAudioRecording (bool recording) = 0;
    virtual void setAudioRecordSettings (int clipSeconds, int bitDepth, const juce::String& folderText) = 0;
    virtual void setCopyToClipboard (bool on) = 0;
    virtual void setStatusBarState (bool shown, const std::array<bool, 7>& items) = 0;

    /** The whole panel painted again once everything is in. */
    virtual void repaintPanel() = 0;
    /** Whether the footer offers update checks, and whether an update was found. */
    virtual void setUpdateState (bool supported, bool available) = 0;
};
