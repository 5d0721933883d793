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
    void processBlock (juce::AudioBuffer<float>& buffer, juce::MidiBuffer& midi);

    /** The "ExternalInstrument" element of the saved state; empty when nothing is loaded. */
    std::unique_ptr<juce::XmlElement> createStateXml() const;

    juce::CriticalSection lock;
    double sampleRate = 44100.0;
    int blockSize = 512;

private:
    std::unique_ptr<juce::AudioPluginInstance> instance;
    juce::AudioBuffer<float> scratch { 8, 512 };
};
