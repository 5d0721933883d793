/*
 * Wraps one plug-in instance that the message thread swaps while the audio thread plays it. The
 * slow work on a new or old plug-in in setInstance happens outside the lock, which covers just the
 * exchange.
 */
#include "instruments/ExternalInstrument.h"

void ExternalInstrument::initialise()
{
}

void ExternalInstrument::prepareToPlay (double newSampleRate, int newBlockSize)
{
    sampleRate = newSampleRate;
    blockSize = newBlockSize;
    // The last argument lets the buffer keep its memory when it already has enough.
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

bool ExternalInstrument::processBlock (juce::AudioBuffer<float>& buffer, juce::MidiBuffer& midi)
{
    // The audio thread must not wait: while prepareToPlay holds the lock, this block is given up
    // instead.
    const juce::ScopedTryLock sl (lock);
    if (! sl.isLocked() || instance == nullptr)
        return false;
    instance->processBlock (buffer, midi);
    return true;
}

void ExternalInstrument::setInstance (std::unique_ptr<juce::AudioPluginInstance> newInstance)
{
    JUCE_ASSERT_MESSAGE_THREAD
    if (newInstance != nullptr)
        newInstance->prepareToPlay (sampleRate, blockSize);

    {
        const juce::ScopedLock sl (lock);
        // After the swap newInstance holds the old plug-in, which is released and deleted after
        // the lock is free.
        std::swap (instance, newInstance);
        loaded = instance != nullptr;
    }

    if (newInstance != nullptr)
        newInstance->releaseResources();
}

std::unique_ptr<juce::XmlElement> ExternalInstrument::createStateXml() const
{
    return std::make_unique<juce::XmlElement> ("ExternalInstrument");
}
