#pragma once
#include "engine/realtime/BridgeSlot.h"

#include <array>

// Eight sources of audio mixed into the processor's analysed mix and record tracks. Slot 0 is the
// program's own audio (only its enabled flag, gain and track mask are used); slot 1 is desktop
// audio, slot 2 the input tap, 3 to 7 spare. Device threads push, the audio thread pulls, the
// message thread prepares (with every producer stopped) and changes the settings.
class AudioBridge
{
public:
    static constexpr int numSlots = 8;
    static constexpr int appSlot = 0, desktopSlot = 1, inputSlot = 2;
    static constexpr int allTracks = 0xf;   // a track mask that routes to all four record tracks

    struct SourceStats
    {
        int underruns = 0, trims = 0, overruns = 0, cushion = 0, fill = 0;
        double driftPpm = 0.0;
    };

    AudioBridge();

    /** Message thread, no producer running: sizes every ring for the rate and the scratch buffers
        for the block size, and resets every slot. */
    void prepare (double newSampleRate, int newBlockSize);

    /** Device thread of the slot: appends a block (mono is duplicated). Slots 1 to 7 only. */
    void push (int slot, const float* const* channels, int numChannels, int numFrames, double sourceRate) noexcept;

    /** Audio thread: adds the enabled sources 1 to 7 into the first two channels of mix and, when
        tracks has at least 8 channels, into the record tracks their masks select. */
    void pullAndMix (juce::AudioBuffer<float>& mix, juce::AudioBuffer<float>& tracks, int numFrames) noexcept;

    /** Before a source starts (slots 1 to 7). */
    void resetSource (int slot) noexcept;

    SourceStats getSourceStats (int slot) const noexcept;

    //==============================================================================
    // Settings, message thread.
    bool isEnabled (int slot) const noexcept;
    void setEnabled (int slot, bool shouldBeEnabled) noexcept;
    float getGain (int slot) const noexcept;
    void setGain (int slot, float newGain) noexcept;
    int getTrackMask (int slot) const noexcept;
    void setTrackMask (int slot, int mask) noexcept;
    int getRoutedTrackMask() const noexcept;
    bool anyExternalSourceEnabled() const noexcept;

    double getSampleRate() const noexcept { return sampleRate; }
    int getBlockSize() const noexcept { return blockSize; }

private:
    static bool isSlot (int slot) noexcept { return slot >= 0 && slot < numSlots; }
    static bool isExternal (int slot) noexcept { return slot >= 1 && slot < numSlots; }

    double sampleRate = 44100.0;
    int blockSize = 512;
    std::array<BridgeSlot, numSlots> slots;
    BridgeSlot::Scratch scratch;
};
