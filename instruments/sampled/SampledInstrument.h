#pragma once
#include "engine/dsp/SafetyLimiter.h"
#include "engine/realtime/AtomicString.h"
#include "instruments/sfz/SfzPlayer.h"

#include <juce_audio_basics/juce_audio_basics.h>
#include <juce_events/juce_events.h>

#include <atomic>
#include <functional>

// One sampled instrument on the SFZ player: loads in the background on its own thread, plays
// only the load that is still wanted, and adds a fixed reverb while a voice or its tail sounds;
// its output passes a safety limiter. The message thread (or a host's thread holding the message
// manager's lock) loads, unloads and configures; the loading thread loads under the lock; the
// audio thread only try-locks.
class SampledInstrument
{
public:
    //==============================================================================
    SampledInstrument();
    ~SampledInstrument();

    //==============================================================================
    /** Message thread or its lock: plays the synth until the SFZ file is loaded in the background, then it.
        Returns at once; a later load or unload makes this one change nothing. */
    void load (const juce::String& id, const juce::File& sfzFile);

    /** Message thread or its lock: stops playing the instrument at once. */
    void unload();

    /** Message thread: the device's rate and largest block, applied now when the lock is free,
        else by the loading thread as soon as it is. */
    void setPlayConfig (double sampleRate, int blockSize);

    /** Audio thread: adds the block into output times gain and returns true; false, the output
        untouched, when nothing loaded may play or the lock is busy or the block too long. */
    bool render (juce::AudioBuffer<float>& output, const juce::MidiBuffer& midi, float gain);

    /** Any thread: the wanted instrument is loaded and plays. */
    bool isLoaded() const noexcept;
    bool isLoading() const noexcept { return loading.load (std::memory_order_relaxed); }
    /** The id of the instrument loaded or loading, empty after an unload. */
    juce::String getCurrentId() const { return currentId.get(); }
    int getGeneration() const noexcept { return generation.load(); }
    /** No load or preparation is queued or running. */
    bool isLoadThreadIdle() const noexcept { return loadPool.getNumJobs() == 0; }

    /** The fixed reverb at a wet level. */
    static juce::Reverb::Parameters reverbParameters (float wet) noexcept;
    /** How long the reverb still sounds after the last voice: the time its tail takes to fall
        under -100 dBFS after full-scale sound, measured: at most 2.27 s, for a square
        wave of 80.7 Hz. */
    static constexpr double reverbTailSeconds = 2.3;

    /** Message thread: a background load ended; not called for a load that was superseded. */
    std::function<void (const juce::String& id, bool success)> onLoadFinished;

    /** Loading thread: a finished load has found itself still wanted and is about to publish;
        lets a test step in between. */
    std::function<void()> onLoadChecked;

    juce::CriticalSection lock;

private:
    //==============================================================================
    /** The lock is held: pushes the configuration to the player and sizes the buffers. */
    void prepare();
    void runLoad (int loadGeneration, const juce::String& id, const juce::String& path,
                  const juce::WeakReference<SampledInstrument>& self);
    void handOver (const juce::MidiBuffer& midi);
    void addReverb (int numSamples);

    //==============================================================================
    std::unique_ptr<SfzPlayer> player = std::make_unique<SfzPlayer>();
    std::atomic<bool> loaded { false }, loading { false };
    std::atomic<int> generation { 0 };
    /** The generation whose load last stored loaded: it plays only while it is the current one. */
    std::atomic<int> loadedGeneration { 0 };
    juce::ThreadPool loadPool { 1 };
    AtomicString currentId;
    std::atomic<double> sampleRate { 48000.0 };
    std::atomic<int> blockSize { 1024 };

    juce::AudioBuffer<float> scratch { 2, 0 };
    juce::Reverb reverb;
    const float reverbWet = 0.15f;
    static constexpr float reverbOff = 0.001f;
    float lastReverbWet = -1.0f;
    int reverbTailSamples = 0;
    /** Samples the reverb's tail still sounds for after the last block with a voice. */
    int soundingFor = 0;
    SafetyLimiter limiter;

    JUCE_DECLARE_WEAK_REFERENCEABLE (SampledInstrument)
    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (SampledInstrument)
};
