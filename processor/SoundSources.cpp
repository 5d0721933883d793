/*
 * Plays a block through the chosen source and keeps note releases for the instruments that sit it
 * out, so that their notes do not hang. prepare gives the instruments their rate and block size
 * and then lets a saved hosted instrument go; loadChosenSources loads what the settings name. That
 * saved element travels from any thread to the message thread through a single slot, which shares
 * a lock with the prepared flag. On the audio thread, playSoundSource passes the block's MIDI and
 * the owed releases to the source, and clears them once it has played.
 */
#include "processor/SoundSources.h"
#include "instruments/sampled/InternalInstruments.h"

void SoundSources::initialise()
{
    externalInstrument->initialise();
}

void SoundSources::prepare (double sampleRate, int maximumBlockSize)
{
    for (auto* releases : { &synthReleases, &sampledReleases, &externalReleases })
        releases->prepare (8192);

    synth.setCurrentPlaybackSampleRate (sampleRate);
    sampledInstrument->setPlayConfig (sampleRate, maximumBlockSize);
    externalInstrument->prepareToPlay (sampleRate, maximumBlockSize);
    hardwareMidiOut.prepare (sampleRate);

    {
        const juce::ScopedLock sl (pendingExternalInstrumentLock);
        // Raised only after the calls above, because a restore passes on the hosted instrument's
        // own sampleRate and blockSize.
        prepared = true;
    }
    // An element read before the preparation has waited in the slot until now; with an empty slot
    // this does nothing.
    restoreExternalInstrument();
}

void SoundSources::loadChosenSources()
{
    applyInternalInstrument();
    if (hardwareMidiOutId.isNotEmpty())
        hardwareMidiOut.openDevice (hardwareMidiOutId);
}

void SoundSources::releaseResources()
{
    externalInstrument->releaseResources();
    hardwareMidiOut.stop();
}

void SoundSources::applyPluginMode (int pluginMode) noexcept
{
    soundSource = pluginMode == 1 ? hostedPluginSource : internalInstrumentSource;
}

//==============================================================================
void SoundSources::setInternalInstrument (const juce::String& id)
{
    internalInstrument.set (id);
    applyInternalInstrument();
}

void SoundSources::applyInternalInstrument()
{
    const auto id = internalInstrument.get();
    for (const auto& entry : listInternalInstruments (internalInstrumentRoots()))
    {
        // An entry without an SFZ file is passed over even when its id matches, so that the loop
        // runs out and the unload below leaves the notes to the synth.
        if (entry.id != id || entry.sfzFile == juce::File())
            continue;

        auto& sampled = *sampledInstrument;
        // A load under way counts like a finished one: asking again for the same id leaves it
        // running instead of starting over.
        if (! ((sampled.isLoaded() || sampled.isLoading()) && sampled.getCurrentId() == id))
            sampled.load (entry.id, entry.sfzFile);
        return;
    }
    sampledInstrument->unload();
}

//==============================================================================
// The hosted instrument's saved element: kept from a state (or a layout) until the sources have
// been prepared, then restored once. Any thread; the restore itself runs on the message thread.

void SoundSources::restoreExternalInstrument (const juce::XmlElement& element)
{
    auto copy = std::make_unique<juce::XmlElement> (element);
    {
        const juce::ScopedLock sl (pendingExternalInstrumentLock);
        // The swap moves an older waiting element into copy, which outlives the lock, so its XML
        // tree is deleted without holding up other threads.
        std::swap (pendingExternalInstrumentState, copy);
    }
    restoreExternalInstrument();
}

void SoundSources::restoreExternalInstrument()
{
    // Shared rather than unique, because the lambda below is copied into the posted call and must
    // be copyable.
    std::shared_ptr<const juce::XmlElement> element;
    {
        const juce::ScopedLock sl (pendingExternalInstrumentLock);
        if (! prepared || pendingExternalInstrumentState == nullptr)
            return;
        // Emptying the slot under the lock means that two callers cannot restore the same element;
        // from here on a save asks the instrument itself.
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
                                         // The instrument may be gone by the time the posted call
                                         // runs; the weak reference is then null and the element
                                         // is dropped.
                                         if (auto* alive = instrument.get())
                                             restore (*alive);
                                     });
}

std::unique_ptr<juce::XmlElement> SoundSources::createExternalInstrumentXml() const
{
    // An element not yet handed over (the processor is not prepared yet) is what a save must keep.
    {
        const juce::ScopedLock sl (pendingExternalInstrumentLock);
        if (pendingExternalInstrumentState != nullptr)
            return std::make_unique<juce::XmlElement> (*pendingExternalInstrumentState);
    }
    return externalInstrument->createStateXml();
}

std::unique_ptr<juce::XmlElement> SoundSources::getPendingExternalInstrument() const
{
    // The copy is made under the lock, since another thread may replace or take the element
    // meanwhile.
    const juce::ScopedLock sl (pendingExternalInstrumentLock);
    return pendingExternalInstrumentState != nullptr ? std::make_unique<juce::XmlElement> (*pendingExternalInstrumentState) : nullptr;
}

bool SoundSources::isPrepared() const
{
    const juce::ScopedLock sl (pendingExternalInstrumentLock);
    return prepared;
}

//==============================================================================
void SoundSources::playSoundSource (juce::AudioBuffer<float>& buffer, juce::MidiBuffer& midi, int numSamples)
{
    // An instrument that does not get this block still gets its releases in its next block.
    const auto missed = [&midi] (DeferredReleases& releases, bool hasVoices)
    {
        // An instrument without voices has no sounding notes, so the releases kept for it are
        // dropped.
        if (hasVoices)
            releases.keepReleasesOf (midi);
        else
            releases.clear();
    };

    // Read once, so that a switch in the middle of the block cannot leave two sources, or none,
    // treated as the chosen one.
    const auto source = soundSource.load();
    // With the internal source, the synth and the sampled instrument are settled further down,
    // because only the result of render tells which of them plays.
    if (source != internalInstrumentSource)
    {
        missed (synthReleases, true);
        missed (sampledReleases, sampledInstrument->isLoaded());
    }
    if (source != hostedPluginSource)
        missed (externalReleases, externalInstrument->isLoaded());

    if (source == internalInstrumentSource)
    {
        // When render returns false, the synth takes over this block and the sampled instrument
        // becomes the one that missed it.
        if (sampledInstrument->render (buffer, sampledReleases.midiFor (midi), synth.gain.load (std::memory_order_relaxed)))
        {
            sampledReleases.clear();
            missed (synthReleases, true);
        }
        else
        {
            missed (sampledReleases, sampledInstrument->isLoaded());
            synth.renderNextBlock (buffer, synthReleases.midiFor (midi), 0, numSamples);
            synthReleases.clear();
        }
    }
    else if (source == hostedPluginSource)
    {
        // Gives the plug-in the releases it is owed with the block's MIDI; the result can be the
        // block's own buffer, hence the comparison of addresses below.
        auto& pluginMidi = externalReleases.midiFor (midi);
        if (externalInstrument->processBlock (buffer, pluginMidi))
        {
            externalReleases.clear();
            // what the plug-in left in its MIDI is the block's MIDI from here on
            if (&pluginMidi != &midi)
            {
                midi.clear();
                midi.addEvents (pluginMidi, 0, -1, 0);
            }
        }
        else
        {
            // A plug-in that is loaded but did not process the block is owed its releases like one
            // that was not chosen.
            missed (externalReleases, externalInstrument->isLoaded());
        }
    }
    else if (source == hardwareMidiOutSource)
    {
        // the raw bytes: a juce::MidiMessage of a long SysEx would allocate
        for (const auto event : midi)
            hardwareMidiOut.enqueue (event.data, event.numBytes);
    }
}
