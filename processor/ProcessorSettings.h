#pragma once
#include <juce_graphics/juce_graphics.h>

#include <array>

// The processor's plain settings: look, canvas, status bar, takes and video, the player and the
// output pin. The state and preference tables read and write them; the editor applies them.
// Message thread (or a host's thread holding its lock); the audio thread never reads them.
struct ProcessorSettings
{
    // Look, glow, font and note naming.
    int themeMode = 0;
    juce::Colour accentColour { 0xffff5b5b };
    juce::Array<juce::Colour> savedAccents;
    bool glowEnabled = true;
    float glowAmount = 1.0f;
    juce::String globalFont;
    int noteNames = 0;

    // The canvas: backdrop, colour map and key.
    juce::Colour canvasBgColour;
    bool canvasTransparent = false;
    juce::String canvasBgImage;
    int canvasBgFit = 0;
    float canvasBgDim = 0.35f;
    int vizColorMap = -1;
    int globalKeyIndex = 0;

    // The status bar.
    bool statusBarVisible = true;
    std::array<bool, 7> statusBarItems { true, true, true, true, true, true, true };

    // Takes, video and live output.
    /** What the record control records: 0 audio, 1 video, 2 MIDI. */
    int recordFormat = 0;
    bool copyRecordingToClipboard = true;
    int videoRes = 0;
    int videoFps = 60;
    int videoFormat = 0;
    int videoMaxSizeMB = 0;
    int videoTargetSeconds = 60;
    bool videoAlpha = false;
    int videoAlphaCodec = 1;
    juce::String videoSaveDir;
    bool syphonEnabled = false;
    int syphonAlphaMode = 1;

    // The MIDI file player.
    bool playerSyncMetronomeTempo = true;
    juce::String playerFile;

    // Kept only in the preferences.
    juce::String audioOutputDevicePin;
    /** The preferences held no pin: the editor adopts the open output device as the pin. */
    bool adoptOutputPinPending = false;
};
