#pragma once
#include <juce_audio_processors/juce_audio_processors.h>

#include "engine/realtime/AudioBridge.h"
#include "engine/realtime/HistoryRing.h"
#include "engine/realtime/ScopeBuffer.h"

#include <array>
#include <atomic>

// The audio of each block after the instrument: the input copy and its pass-through, the app mix
// and the delay that lines it up with the external sources, the bridge's pull of those sources, the
// record tracks and their histories. The audio thread runs the steps; the message thread prepares
// and changes which tracks the sources route to, which happens only while processing is suspended.
class AudioRouting
{
public:
    /** The owner's channel counts are the block's; its processing is suspended for a new routing. */
    explicit AudioRouting (juce::AudioProcessor& owner);

    //==============================================================================
    // Message thread.

    /** While the audio thread is stopped: the scope, the bridge, the clip history and the buffers. */
    void prepare (double sampleRate, int maximumBlockSize);

    /** False, changing nothing, while a WAV or video take runs. */
    bool setSourceTracks (int source, int mask, bool takeRunning);
    /** Puts the sources' track masks into effect, or leaves them pending while a take runs. */
    void applyRecordTracks (bool takeRunning);
    void applyRecordTracksIfIdle (bool takeRunning);
    bool isRecordTracksPending() const noexcept { return recordTracksPending; }

    /** The ascending tracks 0 to 3 that any source routes to. */
    juce::Array<int> getRoutedTracks() const;
    /** The routed tracks in effect: getRoutedTrackCount() ascending indices, at least one. */
    const int* getRoutedTrackList() const noexcept { return routedTracks.data(); }
    int getRoutedTrackCount() const noexcept { return routedTrackCount; }

    double getSampleRate() const noexcept { return sampleRate; }
    int getBlockSize() const noexcept { return blockSize; }

    /** The delay in samples that lines the program's own audio up with the external sources,
        whose own latency is given. */
    int appAudioDelaySamples (double externalLatencySeconds) const noexcept;

    //==============================================================================
    // Audio thread, in processBlock's order.

    /** The frames of a block the steps after the instrument handle: at most the prepared size. */
    int framesToRoute (int numSamples) const noexcept { return juce::jmin (numSamples, analysedMix.getNumSamples()); }
    /** Copies the block's input; returns the frames copied. */
    int copyInput (const juce::AudioBuffer<float>& buffer);
    void passInputThrough (juce::AudioBuffer<float>& buffer, int inCount);
    /** Where the metronome renders the block's clicks. */
    juce::AudioBuffer<float>& getClickBuffer() noexcept { return clickBuffer; }
    void mixAppAudio (const juce::AudioBuffer<float>& buffer, int inCount, int n, bool clicksInCapture);
    void delayAppAudio (int n, double externalLatencySeconds);
    void routeAppAudioToTracks (int n);
    /** The external sources join the analysed mix and the record tracks. */
    void pullBridge (int n);
    void addAudibleClicks (juce::AudioBuffer<float>& buffer, int n, bool audible);

    /** The channels of the routed tracks, a stereo pair each. */
    struct RoutedChannels
    {
        std::array<const float*, 8> channels {};
        int numChannels = 0;
    };
    /** Writes the analysed mix into the scope and the routed tracks into the clip history. */
    RoutedChannels writeHistories (int n);

    /** The record tracks of the last block. */
    const juce::AudioBuffer<float>& getRecordTracks() const noexcept { return recordTracks; }

    //==============================================================================
    /** The analysed mix of the last blocks, for the meters and scopes. */
    ScopeBuffer scopeBuffer;
    AudioBridge audioBridge;
    /** The routed tracks' last minute, from which clips are grabbed. */
    HistoryRing clipRing;

    /** Advanced by every block; the editor's heartbeat watches it for a stalled device. */
    std::atomic<juce::uint32> audioCallbackCount { 0 };
    /** Advanced by every prepare, as a device starts: the heartbeat gives a starting device time. */
    std::atomic<juce::uint32> prepareCount { 0 };
    /** 1 analyses the input instead of the instrument. */
    std::atomic<int> analysisSource { 0 };
    std::atomic<bool> passInputToOutput { false };
    /** Added to the alignment delay, -100 to 200 ms. */
    std::atomic<int> captureSyncMs { 0 };

private:
    juce::AudioProcessor& owner;
    double sampleRate = 44100.0;
    int blockSize = 512;

    juce::AudioBuffer<float> inputCopy { 2, 0 }, analysedMix { 2, 0 }, clickBuffer { 2, 0 };
    juce::AudioBuffer<float> appMix { 2, 0 };
    juce::AudioBuffer<float> appDelayRing { 2, 0 };
    int appDelayWritePosition = 0, appDelayMask = 0, lastDelay = -1;
    juce::AudioBuffer<float> recordTracks { 8, 0 };

    std::array<int, 4> routedTracks {};
    int routedTrackCount = 1;
    /** A routing change that waits for the running takes to end. */
    bool recordTracksPending = false;

    JUCE_DECLARE_NON_COPYABLE (AudioRouting)
};
