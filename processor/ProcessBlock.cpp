#include "processor/Processor.h"

void AudioPluginAudioProcessor::processBlock (juce::AudioBuffer<float>& buffer, juce::MidiBuffer& midi)
{
    const juce::ScopedNoDenormals noDenormals;
    ++audioCallbackCount;

    const auto numSamples = buffer.getNumSamples();
    const auto n = juce::jmin (numSamples, analysedMix.getNumSamples());
    const auto inCount = copyInput (buffer);

    // MIDI: every source merged, then the note state.
    releaseAllOnPanic (midi);
    takeDeviceVelocities (midi);
    const auto hasPlayerEvents = mergeFilePlayer (midi, numSamples);
    followBlockOnKeyboard (midi, numSamples);
    recordMidiTake (midi, hasPlayerEvents, numSamples);
    updateNoteState (midi);
    showSustainedNotesOnKeyboard (numSamples);
    heldMask.store ([this] (int note) { return keyDown[note] != 0; });
    soundingMask.store ([this] (int note) { return keyDown[note] != 0 || sustained[note] != 0; });

    // Audio: the instrument, then the analysed mix and the record tracks.
    buffer.clear();
    playSoundSource (buffer, midi, numSamples);
    passInputThrough (buffer, inCount);
    metronome.process (clickBuffer, isStandalone() ? nullptr : getPlayHead(), n);
    mixAppAudio (buffer, inCount, n);
    delayAppAudio (n);
    routeAppAudioToTracks (n);
    audioBridge.pullAndMix (analysedMix, recordTracks, n);
    addAudibleClicks (buffer, n);
    writeHistories (n);

    // The host hears the player only when asked to, but everything else of the block.
    if (hasPlayerEvents && ! isStandalone() && ! playerSendToPluginOut.load())
        removePlayerEvents (midi);
}

void AudioPluginAudioProcessor::playSoundSource (juce::AudioBuffer<float>& buffer, juce::MidiBuffer& midi, int numSamples)
{
    // An instrument that does not get this block still gets its releases in its next block.
    const auto missed = [&midi] (DeferredReleases& releases, bool hasVoices)
    {
        if (hasVoices)
            releases.keepReleasesOf (midi);
        else
            releases.clear();
    };

    const auto source = soundSource.load();
    if (source != internalInstrumentSource)
    {
        missed (synthReleases, true);
        missed (sampledReleases, sampledInstrument->isLoaded());
    }
    if (source != hostedPluginSource)
        missed (externalReleases, externalInstrument->isLoaded());

    if (source == internalInstrumentSource)
    {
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
