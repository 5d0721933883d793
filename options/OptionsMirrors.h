#pragma once
#include "capture/video/ffmpeg/AlphaCodecs.h"
#include "options/AudioSourceRow.h"

#include <array>
#include <juce_audio_devices/juce_audio_devices.h>
#include <optional>
#include <vector>

class Metronome;

/** What the options pages show of the editor's settings: written only by the panel's setters (and
    by the page controls the user changes), read by the pages as they lay out and paint. Values
    are kept as the setters clamp them. Message thread only. */
struct OptionsMirrors
{
    //==============================================================================
    // Interface
    int themeMode = 0;
    juce::uint32 accent = 0xFFFF5B5B;
    /** Newest first, at most 12. */
    std::vector<juce::uint32> savedAccents;
    /** Position among the backdrop presets, -1 none. */
    int backdropIndex = -1;
    juce::String backdropImage;
    int backdropFit = 0;
    float backdropDim = 0.0f;
    bool glowOn = true;
    float glowAmount = 1.0f;
    bool transparentBackground = false;
    /** The standalone program offers the transparent background (and can render alpha video). */
    bool transparencySupported = false;

    //==============================================================================
    // Meter gradient: 0 per widget, else colour map id + 1.
    int colourMapTile = 0;

    //==============================================================================
    // Text and notes
    juce::String interfaceFont, noteFont;
    int noteNames = 0;
    int uiSize = 1;

    //==============================================================================
    // Layout: none until the first value arrives.
    std::optional<int> gutter;

    //==============================================================================
    // Devices and MIDI
    juce::StringArray midiOutputNames, midiOutputIdentifiers;
    /** Index into the MIDI outputs of the selected one, -1 none. */
    int selectedMidiOutput = -1;
    bool sustainPedal = false;
    /** Empty: the system default. */
    juce::String pinnedOutputName;
    /** The standalone program's device manager; null in the plug-in. */
    juce::AudioDeviceManager* deviceManager = nullptr;
    /** The inputs of the manager's current device type. */
    juce::StringArray inputDeviceNames;
    /** The input chosen; empty for the system default ("Default input"). */
    juce::String selectedInputName;
    /** What the page says of the device and its sound server where the boxes alone would not
        tell; empty while the device plays and its server answers. */
    juce::String audioDeviceNote;
    /** A change of the Audio rows that a sound server held up: the row, and why; cleared as the
        manager is handed over (the window opens) and once a driver, rate or buffer change is made. */
    struct RefusedDeviceChange
    {
        enum Row { none, driver, rateAndBuffer };
        Row row = none;
        juce::String note;
    };
    RefusedDeviceChange refusedDeviceChange;
    /** The rows of the MIDI keyboards list: none without a device manager. */
    juce::Array<juce::MidiDeviceInfo> midiInputs;
    /** Counts the times the devices were read again (a manager handed over, a change message
        from it), so that the Devices page rebuilds its boxes and lists each time. */
    int deviceReads = 0;
    std::vector<AudioSourceRow> audioSources;
    /** Counts the source lists handed over: each one replaces the rows the list shows. */
    int audioSourceUpdates = 0;

    //==============================================================================
    // Metronome
    Metronome* metronome = nullptr;
    bool isPlugin = false;

    //==============================================================================
    // Audio recording
    /** The last recording of the audio page: a WAV take, a clip or a MIDI take. */
    struct SavedClip
    {
        /** The first file saved; none when a clip saved no stem. */
        juce::File file;
        int extraStems = 0;
        /** A WAV stem that did not reach the disk whole: the recording reads as incomplete. */
        juce::File notWritten;
        bool clip = false;
    };

    bool audioRecording = false;
    int clipSeconds = 15;
    /** 0 until the settings arrive. */
    int bitDepth = 0;
    juce::String audioFolder;
    /** None until the first clip is reported. */
    std::optional<SavedClip> savedClip;
    /** 0-based record track indices. */
    juce::Array<int> recordTracks;
    bool copyToClipboard = false;
    int captureSyncMs = 0;

    //==============================================================================
    // Video and streaming
    bool videoStandalone = false;
    /** 0 window native, 1 1080p, 2 720p. */
    int videoResolution = 0;
    /** 60 or 30. */
    int videoFps = 60;
    /** 0 .mov, 1 .mp4. */
    int videoFormat = 0;
    juce::String videoFolder;
    /** 0: no limit. */
    int videoMaxSizeMB = 0;
    int videoTargetSeconds = 60;
    std::vector<AlphaCodecInfo> alphaCodecs;
    bool alphaAvailable = false;
    bool alphaOn = false;
    /** Position in the alpha codec list of the chosen codec. */
    int alphaCodecIndex = 0;
    bool videoRecording = false;
    juce::String videoStatusText { "Idle" };
    bool videoStatusHighlighted = false;
    juce::File videoSavedFile;
    bool liveOutputOn = false;
    bool liveOutputAvailable = false;
    /** 0 straight, 1 premultiplied, 2 both. */
    int liveOutputAlphaMode = 0;
    juce::String liveOutputStatus;

    //==============================================================================
    // Status bar
    bool statusBarShown = false;
    std::array<bool, 7> statusBarItems {};
};
