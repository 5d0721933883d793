#pragma once
#include "instruments/sfz/SfzLoadProgress.h"
#include "instruments/sfz/SfzRegion.h"
#include "instruments/sfz/SfzSample.h"
#include "instruments/sfz/SfzVoice.h"

#include <array>
#include <memory>
#include <vector>

// Plays one SFZ instrument: note-on starts every matching region on its own voice (the oldest
// voice is stolen when all are busy), the pedal holds released notes, the wheel bends by up to
// 200 cents. Events wait for the next block and sound at their frame. The loading thread sets
// it up and loads; the audio thread queues events and renders; the owner keeps them apart.
class SfzPlayer
{
public:
    //==============================================================================
    SfzPlayer();
    ~SfzPlayer();

    //==============================================================================
    // Set-up, never while a block renders. A change of rate silences every voice.
    void setSampleRate (double rate);
    void setSamplesPerBlock (int frames);
    void setNumVoices (int count);

    /** Replaces the instrument by the SFZ file at the absolute path, logging what it leaves out
        and how the load ended. False, with no instrument left, when the file cannot be read, no
        region can sound or the load is abandoned. The progress, when given, hears each answer
        of a file and may abandon the load. */
    bool loadSfzFile (const juce::String& path, SfzLoadProgress* progress = nullptr);

    /** The longest SFZ file read: its text, not its samples. */
    static constexpr juce::int64 maxSfzFileBytes = 16 << 20;

    //==============================================================================
    // Events of the next block, delay in frames from its start. Audio thread.
    void noteOn (int note, int velocity, int delay = 0) noexcept;
    void noteOff (int note, int velocity, int delay = 0) noexcept;
    void cc (int number, int value, int delay = 0) noexcept;
    /** -8192 to 8191. */
    void pitchWheel (int value, int delay = 0) noexcept;
    /** Silences every voice at once, without a release. */
    void allSoundOff (int delay = 0) noexcept;

    /** Writes the next block into the pair (two channel pointers), playing the waiting events
        at their frames. False when no voice played in it: the block is silent. */
    bool renderBlock (float* const* outputs, int numFrames) noexcept;

    //==============================================================================
    int getNumRegions() const noexcept { return (int) regions.size(); }
    int getNumActiveVoices() const noexcept;
    double getSampleRate() const noexcept { return sampleRate; }

    static constexpr float bendRangeCents = 200.0f;

private:
    //==============================================================================
    enum class EventType { noteOn, noteOff, controller, pitchWheel, allSoundOff };

    struct Event
    {
        int delay;
        EventType type;
        int first, second;
    };

    void queue (const Event& event) noexcept;
    void play (const Event& event) noexcept;
    void startNote (int note, int velocity) noexcept;
    SfzVoice& takeVoice() noexcept;
    void stopAllVoices() noexcept;
    /** False when no voice was playing. */
    bool renderVoices (float* left, float* right, int numFrames) noexcept;

    //==============================================================================
    double sampleRate = 48000.0;
    std::vector<SfzVoice> voices;
    /** Sorted by delay; its capacity is reserved in set-up and never grows on the audio thread. */
    std::vector<Event> events;

    std::vector<std::unique_ptr<SfzSample>> samples;
    std::vector<SfzRegion> regions;

    juce::Random random;
    /** Note-ons of each key since the load: the round-robin turn. */
    std::array<juce::uint32, 128> turns {};
    juce::uint64 voicesStarted = 0;
    bool pedalDown = false;
    float bendCents = 0.0f;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (SfzPlayer)
};
