#pragma once
#include <juce_audio_processors/juce_audio_processors.h>

// The hosted VST3 instrument. The audio thread processes it under a try-lock and stays silent
// when the lock is busy or nothing is loaded; the message thread loads and prepares it.
class ExternalInstrument
{
public:
    /** Called once by the processor's constructor, after the log is open. */
    void initialise();

    void prepareToPlay (double newSampleRate, int newBlockSize);
    void releaseResources();

    /** Audio thread: true when the plug-in processed the block; false, the block untouched, when
        the lock is busy or nothing is loaded. */
    bool processBlock (juce::AudioBuffer<float>& buffer, juce::MidiBuffer& midi);

    /** Message thread: prepares the new plug-in (or none) with the stored rate and block size
        and puts it in place of the old one. */
    void setInstance (std::unique_ptr<juce::AudioPluginInstance> newInstance);

    /** Any thread: a plug-in is loaded. */
    bool isLoaded() const noexcept { return loaded.load(); }

    /** The "ExternalInstrument" element of the saved state; empty when nothing is loaded. */
    std::unique_ptr<juce::XmlElement> createStateXml() const;

    juce::CriticalSection lock;
    double sampleRate = 44100.0;
    int blockSize = 512;

private:
    std::unique_ptr<juce::AudioPluginInstance> instance;
    std::atomic<bool> loaded { false };
    juce::AudioBuffer<float> scratch { 8, 512 };
};
