#pragma once
#include <juce_audio_processors/juce_audio_processors.h>

#include "engine/realtime/AtomicString.h"
#include "engine/realtime/DeferredReleases.h"
#include "engine/support/ShutdownTimer.h"
#include "instruments/hosting/ExternalInstrument.h"
#include "instruments/midiout/HardwareMidiOut.h"
#include "instruments/sampled/SampledInstrument.h"
#include "instruments/synth/OndelaSynth.h"

// What plays the notes: the built-in synth or the sampled instrument, the hosted instrument or the
// hardware MIDI output, and the releases an instrument still owes when it missed a block. The
// audio thread plays the chosen one; the message thread chooses, loads and restores them.
class SoundSources
{
public:
    /** What plays the notes, by the number that "soundSource" stores. */
    enum SoundSource : int
    {
        internalInstrumentSource = 0,
        hostedPluginSource = 1,
        hardwareMidiOutSource = 2
    };

    SoundSources() = default;

    //==============================================================================
    /** Message thread (or its lock): the hosted instrument's list of plug-ins. */
    void initialise();

    /** While the audio thread is stopped, on any thread: the instruments' rate and block size;
        from then on the hosted instrument may take a kept element. */
    void prepare (double sampleRate, int maximumBlockSize);
    /** Message thread: loads the chosen internal instrument and opens the chosen MIDI output. */
    void loadChosenSources();
    void releaseResources();

    /** The editor's INT / EXT choice (1 the hosted plug-in, else the internal instrument) as the
        sound source. Only a restored state sets the hardware output alone, which holds until
        the editor applies its choice. */
    void applyPluginMode (int pluginMode) noexcept;

    void setInternalInstrument (const juce::String& id);
    /** Loads the sampled instrument that internalInstrument names when its file is found (not
        again while it is loaded or loading), else unloads it so that the synth plays. The message
        thread or its lock. */
    void applyInternalInstrument();

    /** Any thread: keeps a copy of an "ExternalInstrument" element (in place of one not yet
        restored), then restores it as below. */
    void restoreExternalInstrument (const juce::XmlElement& element);
    /** Any thread: once prepared, hands the kept element to the hosted instrument, on the message
        thread (posted there from other threads), and forgets it. */
    void restoreExternalInstrument();
    /** Any thread: the "ExternalInstrument" element to save, the kept one while it waits. */
    std::unique_ptr<juce::XmlElement> createExternalInstrumentXml() const;
    /** Any thread: a copy of the element kept until it is restored, or null. */
    std::unique_ptr<juce::XmlElement> getPendingExternalInstrument() const;
    bool isPrepared() const;

    /** Audio thread: the chosen source plays the block; the others keep its releases. */
    void playSoundSource (juce::AudioBuffer<float>& buffer, juce::MidiBuffer& midi, int numSamples);

    //==============================================================================
    OndelaSynth synth;
    TimedPtr<ExternalInstrument> externalInstrument = makeTimed<ExternalInstrument> ("externalInstrument");
    HardwareMidiOut hardwareMidiOut;
    TimedPtr<SampledInstrument> sampledInstrument = makeTimed<SampledInstrument> ("sampledInstrument");

    /** A SoundSource; the audio thread reads it once per block. */
    std::atomic<int> soundSource { internalInstrumentSource };
    /** The port the hardware source plays; message thread. */
    juce::String hardwareMidiOutId;
    /** The id of the internal instrument chosen; the synth plays while it names none found. */
    AtomicString internalInstrument { "cp80" };

private:
    DeferredReleases synthReleases, sampledReleases, externalReleases;

    /** The last hosted instrument read from a state, kept until it is restored; it, and the
        prepared flag that lets it go, are guarded by the lock. */
    std::unique_ptr<juce::XmlElement> pendingExternalInstrumentState;
    bool prepared = false;
    mutable juce::CriticalSection pendingExternalInstrumentLock;

    JUCE_DECLARE_NON_COPYABLE (SoundSources)
};
