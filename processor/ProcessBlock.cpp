#include "processor/Processor.h"

void AudioPluginAudioProcessor::processBlock (juce::AudioBuffer<float>& buffer, juce::MidiBuffer& midi)
{
    const juce::ScopedNoDenormals noDenormals;
    ++routing.audioCallbackCount;

    const auto numSamples = buffer.getNumSamples();
    const auto n = routing.framesToRoute (numSamples);
    const auto inCount = routing.copyInput (buffer);

    // MIDI: every source merged, then the note state.
    noteTracker.releaseAllOnPanic (midi);
    noteTracker.takeDeviceVelocities (midi);
    const auto hasPlayerEvents = filePlayback.mergeFilePlayer (midi, numSamples);
    noteTracker.followBlockOnKeyboard (midi, numSamples);
    takes.recordMidiTake (midi, filePlayback.eventsLeftOutOfTakes(), numSamples);
    noteTracker.updateNoteState (midi);
    noteTracker.showSustainedNotesOnKeyboard (numSamples);
    noteTracker.storeMasks();

    // Audio: the instrument, then the analysed mix and the record tracks.
    buffer.clear();
    soundSources.playSoundSource (buffer, midi, numSamples);
    routing.passInputThrough (buffer, inCount);
    metronome.process (routing.getClickBuffer(), isStandalone() ? nullptr : getPlayHead(), n);
    routing.mixAppAudio (buffer, inCount, n, metronome.inCapture);
    routing.delayAppAudio (n, externalSources.latencySeconds());
    routing.routeAppAudioToTracks (n);
    routing.pullBridge (n);
    routing.addAudibleClicks (buffer, n, metronome.audible);
    takes.writeTracks (routing.writeHistories (n), n);

    // The host hears the player only when asked to, but everything else of the block.
    if (hasPlayerEvents && ! isStandalone() && ! filePlayback.playerSendToPluginOut.load())
        filePlayback.removePlayerEvents (midi);
}
