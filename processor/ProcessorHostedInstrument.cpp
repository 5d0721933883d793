#include "processor/Processor.h"

// The hosted instrument's saved element: kept from a state (or a layout) until the processor has
// been prepared, then restored once. Any thread; the restore itself runs on the message thread.

void AudioPluginAudioProcessor::restoreExternalInstrument (const juce::XmlElement& element)
{
    auto copy = std::make_unique<juce::XmlElement> (element);
    {
        const juce::ScopedLock sl (pendingExternalInstrumentLock);
        std::swap (pendingExternalInstrumentState, copy);
    }
    restoreExternalInstrument();
}

void AudioPluginAudioProcessor::restoreExternalInstrument()
{
    std::shared_ptr<const juce::XmlElement> element;
    {
        const juce::ScopedLock sl (pendingExternalInstrumentLock);
        if (! prepared || pendingExternalInstrumentState == nullptr)
            return;
        element = std::move (pendingExternalInstrumentState);
    }

    const auto restore = [element] (ExternalInstrument& instrument)
    {
        instrument.restoreFromXml (*element, instrument.sampleRate, instrument.blockSize);
    };

    if (juce::MessageManager::existsAndIsCurrentThread())
    {
        restore (*externalInstrument);
        return;
    }

    // A host's setState or a device's prepareToPlay: unloading deletes the plug-in's window and
    // instance, which belongs on the message thread.
    juce::MessageManager::callAsync ([instrument = juce::WeakReference<ExternalInstrument> (externalInstrument.get()), restore]
                                     {
                                         if (auto* alive = instrument.get())
                                             restore (*alive);
                                     });
}

std::unique_ptr<juce::XmlElement> AudioPluginAudioProcessor::createExternalInstrumentXml() const
{
    // An element not yet handed over (the processor is not prepared yet) is what a save must keep.
    {
        const juce::ScopedLock sl (pendingExternalInstrumentLock);
        if (pendingExternalInstrumentState != nullptr)
            return std::make_unique<juce::XmlElement> (*pendingExternalInstrumentState);
    }
    return externalInstrument->createStateXml();
}
