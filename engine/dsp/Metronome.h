#pragma once
#include <juce_audio_basics/juce_audio_basics.h>

#include <atomic>
#include <optional>

// Beat clock and click synth. The audio thread runs process() once per block; the message thread
// writes the settings, starts and stops it and taps the tempo; the user interface reads the
// published beat fields without locks.
class Metronome
{
public:
    Metronome();

    //==============================================================================
    /** Resets the clock for a new sample rate; called from prepareToPlay. */
    void prepare (double newSampleRate);

    /** Starts or stops; starting from stopped restarts at beat 0 of bar 0 in the next block. */
    void setRunning (bool on);
    bool isRunning() const noexcept { return running.load(); }
    /** Stops it when running, else starts it as setRunning does; a switch made meanwhile by
        another thread is toggled in its turn, never lost. Returns whether it now runs. */
    bool toggleRunning();

    /** Clamps to 1..16 over 1..32. */
    void setTimeSignature (int newNumerator, int newDenominator);

    /** Audio thread: consumes a pending restart and zeroes the clock when there was one. */
    bool consumeResetRequest();

    /** Audio thread: renders the block's clicks into clickBuffer (cleared first), following the
        play head when it gives a playing position and host sync is on. */
    void process (juce::AudioBuffer<float>& clickBuffer, juce::AudioPlayHead* playHead, int numSamples);

    /** Message thread: registers a tap now; returns the new tempo once two taps are close enough. */
    std::optional<double> tapTempo();

    /** The same with the tap's time given in milliseconds of a monotonic clock. */
    std::optional<double> tapTempo (double nowMs);

    //==============================================================================
    // Settings, written by the message thread within their ranges and read by the audio thread
    // at every block.
    std::atomic<double> bpm { 120.0 };
    std::atomic<int> numerator { 4 };
    std::atomic<int> denominator { 4 };
    std::atomic<int> subdivision { 1 };
    std::atomic<int> sound { 0 };
    std::atomic<float> volume { 0.7f };
    std::atomic<bool> accent { true };
    std::atomic<bool> audible { true };
    std::atomic<bool> inCapture { false };
    std::atomic<bool> hostSync { true };

    // Published by the audio thread for the user interface.
    std::atomic<int> beat { 0 };
    std::atomic<int> bar { 0 };
    std::atomic<float> fraction { 0.0f };
    std::atomic<double> shownBpm { 120.0 };
    std::atomic<bool> followingHost { false };
    std::atomic<int> beatCounter { 0 };

    std::atomic<bool> resetRequested { false };

private:
    /** Clicks on the host's quarter notes; false when the host gives no playing position. */
    bool followHost (juce::AudioBuffer<float>& clickBuffer, juce::AudioPlayHead* playHead, int numSamples,
                     int beatsPerBar, int noteValue);
    void runOwnClock (juce::AudioBuffer<float>& clickBuffer, int numSamples, int beatsPerBar, int noteValue,
                      int clicksPerBeat, bool restarted);
    void triggerClick (int sampleOffset, bool accented, bool isSubdivision);
    void renderClicks (juce::AudioBuffer<float>& clickBuffer, int numSamples);
    double clickWaveAt (double phase);

    std::atomic<bool> running { false };

    // Clock and click state, audio thread only. samplesPerBeat belongs to the own clock: following
    // the host never changes it, so the own clock resumes at the user's tempo when the host stops.
    double sampleRate = 44100.0;
    double samplesPerBeat = 22050.0;
    double beatPhase = 0.0;
    int beatIndex = 0;
    int barCount = 0;
    double subPhase = 0.0;
    int subCount = 0;
    double lastBpm = 120.0;
    int lastDenominator = 4;
    int clickRemaining = 0;
    int clickLength = 0;
    int clickStart = 0;
    double clickPhase = 0.0;
    double clickFrequency = 1000.0;
    float clickGain = 0.4f;
    int clickWaveform = 0;
    juce::Random random;

    // Tap state, message thread only.
    double lastTapMs = 0.0;
    double tapIntervalSum = 0.0;
    int tapCount = 0;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (Metronome)
};
