#pragma once
#include <juce_audio_processors/juce_audio_processors.h>

#include "editor/AutoUpdater.h"
#include "engine/ShutdownTimer.h"
#include "instruments/ExternalInstrument.h"
#include "instruments/HardwareMidiOut.h"
#include "instruments/MidiFilePlayer.h"
#include "instruments/OndelaSynth.h"
#include "instruments/SampledInstrument.h"

// The system's audio processor: owns everything that must live as long as the audio (note state,
// sound sources, recorders, settings). Constructed, prepared and destroyed on the message thread
// (or the host's); processBlock runs on the audio thread.
class AudioPluginAudioProcessor : public juce::AudioProcessor
{
public:
    //==============================================================================
    AudioPluginAudioProcessor();
    ~AudioPluginAudioProcessor() override;

    /** True when JUCE's standalone wrapper created this processor. */
    bool isStandalone() const noexcept { return wrapperType == wrapperType_Standalone; }

    //==============================================================================
    void prepareToPlay (double sampleRate, int maximumBlockSize) override;
    void releaseResources() override;
    bool isBusesLayoutSupported (const BusesLayout& layouts) const override;

    using AudioProcessor::processBlock;
    void processBlock (juce::AudioBuffer<float>& buffer, juce::MidiBuffer& midi) override;

    juce::AudioProcessorEditor* createEditor() override;
    bool hasEditor() const override { return true; }

    const juce::String getName() const override { return "Sonolume"; }
    bool acceptsMidi() const override { return true; }
    bool producesMidi() const override { return true; }
    bool isMidiEffect() const override { return false; }
    double getTailLengthSeconds() const override { return 0.0; }

    int getNumPrograms() override { return 1; }
    int getCurrentProgram() override { return 0; }
    void setCurrentProgram (int) override {}
    const juce::String getProgramName (int) override { return {}; }
    void changeProgramName (int, const juce::String&) override {}

    void getStateInformation (juce::MemoryBlock& destData) override;
    void setStateInformation (const void* data, int sizeInBytes) override;

    //==============================================================================
    // Members in construction order; the reverse is the teardown order.
    AutoUpdater autoUpdater;
    juce::MidiKeyboardState keyboardState;

    // Note state written by the audio thread, read by the editor's heartbeat.
    juce::uint64 heldMask[2] {};
    juce::uint64 soundingMask[2] {};
    juce::uint8 noteVelocities[128] {};
    std::atomic<juce::uint32> audioCallbackCount { 0 };

    OndelaSynth synth;
    TimedPtr<ExternalInstrument> externalInstrument = makeTimed<ExternalInstrument> ("externalInstrument");
    HardwareMidiOut hardwareMidiOut;
    TimedPtr<SampledInstrument> sampledInstrument = makeTimed<SampledInstrument> ("sampledInstrument");
    MidiFilePlayer midiFilePlayer;

    juce::String hardwareMidiOutId;

    /** Callbacks posted to the message thread capture a copy and do nothing once it is false. */
    std::shared_ptr<std::atomic<bool>> aliveFlag = std::make_shared<std::atomic<bool>> (true);

    juce::String internalInstrument { "cp80" };

    std::atomic<bool> panicRequested { false };
    std::atomic<juce::uint32> panicReleasedCount { 0 };

    double currentSampleRate = 44100.0;
    int currentBlockSize = 512;
    bool prepared = false;

private:
    static BusesProperties busesForWrapper (WrapperType wrapper);

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (AudioPluginAudioProcessor)
};
