#include "processor/Processor.h"
#include "engine/support/Log.h"

AudioPluginAudioProcessor::BusesProperties AudioPluginAudioProcessor::busesForWrapper (WrapperType wrapper)
{
    auto buses = BusesProperties().withOutput ("Output", juce::AudioChannelSet::stereo(), true);
    // The standalone program's device input reaches the system through the input tap instead.
    if (wrapper != wrapperType_Standalone)
        buses = buses.withInput ("Input", juce::AudioChannelSet::stereo(), true);
    return buses;
}

AudioPluginAudioProcessor::AudioPluginAudioProcessor (EditorMaker editorMaker)
    : AudioProcessor (busesForWrapper (juce::PluginHostType::getPluginLoadedAs())),
      makeEditor (std::move (editorMaker))
{
    ensureLogging();
    logLine ("--- Sonolume starting (format: " + juce::String (getWrapperTypeDescription (wrapperType)) + ") ---");
    {
        // A host may make the processor on a thread of its own while the plug-in's message
        // thread runs: the plug-in list's listener must be added with that thread held.
        const juce::MessageManagerLock messageThread;
        externalInstrument->initialise();
    }
    loadGlobalPrefs();
}

AudioPluginAudioProcessor::~AudioPluginAudioProcessor()
{
    logLine ("shutdown: processor teardown begin");
    aliveFlag->store (false);
    if (videoRecorder != nullptr)
    {
        logLine ("shutdown: stopping video recorder");
        videoRecorder->stop();
    }

    logLine ("shutdown: auto-updater begin");
    autoUpdater.shutdown();
    logLine ("shutdown: auto-updater done");

    logLine ("shutdown: processor teardown body done (members destruct after this line)");
}

bool AudioPluginAudioProcessor::isBusesLayoutSupported (const BusesLayout& layouts) const
{
    const auto isMonoOrStereo = [] (const juce::AudioChannelSet& set)
    {
        return set == juce::AudioChannelSet::mono() || set == juce::AudioChannelSet::stereo();
    };

    const auto input = layouts.getMainInputChannelSet();
    return isMonoOrStereo (layouts.getMainOutputChannelSet()) && (input.isDisabled() || isMonoOrStereo (input));
}

void AudioPluginAudioProcessor::prepareToPlay (double sampleRate, int maximumBlockSize)
{
    panicRequested = true;

    // The sources push into the bridge from their own threads: stop them while it is rebuilt.
    const auto desktopWasActive = desktopCaptureActive.load();
    const auto tapWasOpen = inputMeterTap->isOpen.load();
    if (desktopCapture != nullptr)
        desktopCapture->stop();
    desktopCaptureActive = false;
    if (tapWasOpen)
        inputMeterTap->closeDevice();
    if (videoRingActive)
    {
        if (videoRecorder != nullptr)
            videoRecorder->stop();
        videoRingActive = false;
    }

    currentSampleRate = sampleRate;
    currentBlockSize = maximumBlockSize;
    scopeBuffer.setSampleRate (sampleRate);
    audioBridge.prepare (sampleRate, maximumBlockSize);
    clipRing.resize (sampleRate, 60.0, 2 * juce::jmax (1, routedTrackCount));
    {
        // a stopped take's writer thread may still be pulling from the old ring
        const juce::ScopedLock sl (videoPullLock);
        videoRing.resize (sampleRate, 2.0, 8);
    }
    sizeWorkBuffers (sampleRate, maximumBlockSize);

    metronome.prepare (sampleRate);
    midiFilePlayer.prepareToPlay (sampleRate);

    playerMidi.ensureSize (MidiFilePlayer::maxBlockMidiBytes);
    playerMergeMidi.ensureSize (playerMergeRoom);
    hostMidiCopy.ensureSize (8192);
    panicMidi.ensureSize (panicMidiRoom);
    keyboardInjectMidi.ensureSize (2048);
    keyboardShortMidi.ensureSize (keyboardMidiRoom);
    keyboardViewMidi.ensureSize (keyboardMidiRoom + 2048); // and the on-screen keyboard's notes
    for (auto* releases : { &synthReleases, &sampledReleases, &externalReleases })
        releases->prepare (8192);

    synth.setCurrentPlaybackSampleRate (sampleRate);
    sampledInstrument->setPlayConfig (sampleRate, maximumBlockSize);
    externalInstrument->prepareToPlay (sampleRate, maximumBlockSize);
    hardwareMidiOut.prepare (sampleRate);

    {
        const juce::ScopedLock sl (pendingExternalInstrumentLock);
        prepared = true;
    }
    restoreExternalInstrument();

    // A host prepares from a thread of its own, which must not wait for the message thread:
    // restarting the sources, loading the chosen instrument and opening the MIDI port go there.
    callOnMessageThread ([this, desktopWasActive, tapWasOpen]
    {
        if (desktopWasActive)
            setDesktopCaptureEnabled (true);
        if (tapWasOpen)
            openInputDevice (true);
        applyInternalInstrument();
        if (hardwareMidiOutId.isNotEmpty())
            hardwareMidiOut.openDevice (hardwareMidiOutId);
    });
}

void AudioPluginAudioProcessor::callOnMessageThread (std::function<void()> work)
{
    if (juce::MessageManager::existsAndIsLockedByCurrentThread())
    {
        work();
        return;
    }

    juce::MessageManager::callAsync ([alive = aliveFlag, work = std::move (work)]
    {
        if (alive->load())
            work();
    });
}

void AudioPluginAudioProcessor::sizeWorkBuffers (double sampleRate, int maximumBlockSize)
{
    const auto frames = juce::jmax (0, maximumBlockSize);
    for (auto* buffer : { &inputCopy, &analysedMix, &clickBuffer, &appMix })
        buffer->setSize (2, frames, false, true);
    recordTracks.setSize (8, frames, false, true);

    // Room for the longest alignment delay (0.4 s) behind a whole block.
    const auto delayFrames = juce::nextPowerOfTwo (frames + juce::jmax (0, (int) (0.4 * sampleRate)) + 3 + 1);
    appDelayRing.setSize (2, delayFrames, false, true);
    appDelayRing.clear();
    appDelayMask = delayFrames - 1;
    appDelayWritePosition = 0;
    lastDelay = -1;
}

void AudioPluginAudioProcessor::releaseResources()
{
    midiFilePlayer.setPlaying (false);
    midiFilePlayer.releaseNotesRequested = true;
    midiFilePlayer.prepareToPlay (currentSampleRate);

    externalInstrument->releaseResources();
    hardwareMidiOut.stop();
}

juce::AudioProcessorEditor* AudioPluginAudioProcessor::createEditor()
{
    // A host may ask from its own thread (JUCE's Linux VST3 wrapper does until a view is
    // attached, holding this lock itself): the editor is built with the message thread held.
    const juce::MessageManagerLock messageThread;
    return makeEditor != nullptr ? makeEditor (*this) : nullptr;
}
