#pragma once
#include "engine/dsp/SafetyLimiter.h"
#include "engine/realtime/AtomicString.h"
#include "engine/support/LeftBehind.h"
#include "instruments/sfz/SfzPlayer.h"

#include <juce_audio_basics/juce_audio_basics.h>
#include <juce_events/juce_events.h>

#include <atomic>
#include <functional>
#include <memory>
#include <mutex>
#include <thread>
#include <vector>

// One sampled instrument on the SFZ player: each load reads its files into a player of its own on
// a thread of its own, and only the load still wanted takes the player's place; it adds a fixed
// reverb while a voice or its tail sounds, and its output passes a safety limiter. A load whose
// file does not answer (a stalled network mount) holds only its own thread, which nothing joins;
// the same file chosen again while that load still reads takes it up, so a file is read by one
// load at a time however often it is chosen.
// The message thread (or a host's thread holding the message manager's lock) loads, unloads and
// configures; the pool thread swaps and prepares under the lock; the audio thread only try-locks.
class SampledInstrument
{
public:
    //==============================================================================
    SampledInstrument();
    /** Waits for a swap or a preparation under way, not for a load that still reads, which is
        left to its thread (the module holding the code then stays loaded), logged and named
        among the work left behind until it ends. */
    ~SampledInstrument();

    //==============================================================================
    /** Message thread or its lock: plays the synth until the SFZ file is loaded in the background, then it.
        Returns at once; a later load or unload makes this one change nothing. An earlier load of
        the same file that still reads is taken up instead of reading the file again. */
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
    /** No load of this instrument still reads, and no swap or preparation is queued or running. */
    bool isLoadThreadIdle() const noexcept { return shared->reading.load() == 0 && loadPool.getNumJobs() == 0; }
    /** Message thread or its lock: the load still wanted has heard nothing from its files for
        waitShownAfterMs, as a file on a mount that stopped answering leaves it. */
    bool isWaitingOnFiles() const noexcept;
    /** How long a load waits on a file before it is shown as waiting. */
    static constexpr juce::uint32 waitShownAfterMs = 1000;

    /** The fixed reverb at a wet level. */
    static juce::Reverb::Parameters reverbParameters (float wet) noexcept;
    /** How long the reverb still sounds after the last voice: the time its tail takes to fall
        under -100 dBFS after full-scale sound, measured: at most 2.27 s, for a square
        wave of 80.7 Hz. */
    static constexpr double reverbTailSeconds = 2.3;

    /** Message thread: a background load ended; not called for a load that was superseded. */
    std::function<void (const juce::String& id, bool success)> onLoadFinished;

    /** Pool thread: a finished load has found itself still wanted and is about to publish;
        lets a test step in between. */
    std::function<void()> onLoadChecked;

    /** Reads an SFZ file into a fresh player on a load's own thread: the player's own load, or a
        stand-in that a test gives. Each load takes the one set when it starts. */
    using Reader = std::function<bool (SfzPlayer&, const juce::String& path, SfzLoadProgress&)>;
    Reader reader = [] (SfzPlayer& fresh, const juce::String& path, SfzLoadProgress& progress) { return fresh.loadSfzFile (path, &progress); };

    juce::CriticalSection lock;

private:
    //==============================================================================
    /** What the loads' threads share with the instrument, which outlives it while one still reads. */
    struct Shared
    {
        /** Held while a load decides whom its player goes to or is taken up; the instrument is
            null once it has gone. */
        std::mutex lock;
        SampledInstrument* instrument = nullptr;
        /** The loads whose threads still read. */
        std::atomic<int> reading { 0 };
    };

    /** One load of an SFZ file, shared by its thread and the instrument. */
    struct Load
    {
        explicit Load (const juce::String& file) : path (file) {}

        const juce::String path;
        SfzLoadProgress progress;
        // Under the shared lock:
        /** The generation and id of the choice that the load is for: the last that took it up. */
        int generation = 0;
        juce::String id;
        /** Taken up while it read: a read that failed may have been given up as abandoned. */
        bool takenUp = false;
        /** False once the thread is done with the files and has decided where its player goes. */
        bool reading = true;
        /** Names the load while the instrument has left it to its thread. */
        std::unique_ptr<LeftBehindNote> leftBehind;

        /** The thread has done all but end. */
        std::atomic<bool> ended { false };
    };

    /** A load's own thread. */
    struct LoadThread
    {
        std::thread thread;
        std::shared_ptr<Load> load;
    };

    /** The lock is held: pushes the configuration to the player and sizes the buffers. */
    void prepare();
    /** The earlier load of the file, while it still reads, becomes the current one for this
        choice; false when there is none. */
    bool takeUpLoadStillReading (int loadGeneration, const juce::String& id, const juce::String& path);
    /** Starts the load's own thread, which reads the file (again, when the load was given up and
        then taken up as it read) and hands the player it filled over to the pool; false when no
        thread could be made. */
    bool startReading (const std::shared_ptr<Load>& load);
    /** The load's thread: reads the file into the player in its turn, unless it is abandoned. */
    static bool readInTurn (const Reader& read, SfzPlayer& fresh, Load& load);
    /** Joins the threads of the loads that have ended. */
    void joinEndedLoads();
    /** What a load left to its thread waits on, for the log. */
    static juce::String describeLeftLoad (const Load& load);
    /** Pool thread: the player of a finished load takes the place of the one playing, where the
        load is still wanted. */
    void publish (int loadGeneration, const juce::String& id, bool success, std::shared_ptr<SfzPlayer> fresh,
                  const juce::WeakReference<SampledInstrument>& self);
    /** Pool thread: lets the samples of the instrument played before go. */
    void releasePlayer();
    void handOver (const juce::MidiBuffer& midi);
    void addReverb (int numSamples);

    //==============================================================================
    std::shared_ptr<SfzPlayer> player = std::make_shared<SfzPlayer>();
    std::atomic<bool> loaded { false }, loading { false };
    std::atomic<int> generation { 0 };
    /** The generation whose load last stored loaded: it plays only while it is the current one. */
    std::atomic<int> loadedGeneration { 0 };
    const std::shared_ptr<Shared> shared = std::make_shared<Shared>();
    /** The load of the last choice, until an unload; message thread or its lock. */
    std::shared_ptr<Load> currentLoad;
    /** The loads' threads not joined yet; message thread or its lock. */
    std::vector<LoadThread> loadThreads;
    /** Swaps in loaded players and applies configurations, one at a time. */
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
