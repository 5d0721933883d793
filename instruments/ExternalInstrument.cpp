#include "instruments/ExternalInstrument.h"

void ExternalInstrument::initialise()
{
}

void ExternalInstrument::prepareToPlay (double newSampleRate, int newBlockSize)
{
    sampleRate = newSampleRate;
    blockSize = newBlockSize;
    scratch.setSize (8, juce::jmax (1, newBlockSize), false, false, true);

    const juce::ScopedLock sl (lock);
    if (instance != nullptr)
        instance->prepareToPlay (newSampleRate, newBlockSize);
}

void ExternalInstrument::releaseResources()
{
    const juce::ScopedLock sl (lock);
    if (instance != nullptr)
        instance->releaseResources();
}

void ExternalInstrument::processBlock (juce::AudioBuffer<float>& buffer, juce::MidiBuffer& midi)
{
    const juce::ScopedTryLock sl (lock);
    if (! sl.isLocked() || instance == nullptr)
        return;
    instance->processBlock (buffer, midi);
}

std::unique_ptr<juce::XmlElement> ExternalInstrument::createStateXml() const
{
    return std::make_unique<juce::XmlElement> ("ExternalInstrument");
}
