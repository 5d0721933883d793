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
        soundSources.initialise();
    }
    loadGlobalPrefs();

    // The standalone wrapper opens its audio device next, which may wait on a sound server.
    if (isStandalone())
        waitNote.begin ("the audio device setup at start");
    else
        waitNote.end();
}

AudioPluginAudioProcessor::~AudioPluginAudioProcessor()
{
    waitNote.begin ("the teardown: the processor");
    logLine ("shutdown: processor teardown begin");
    aliveFlag->store (false);
    takes.shutdown();

    logLine ("shutdown: auto-updater begin");
    waitNote.begin ("the teardown: the auto-updater");
    autoUpdater.shutdown();
    logLine ("shutdown: auto-updater done");

    logLine ("shutdown: processor teardown body done (members destruct after this line)");
    waitNote.begin ("the teardown: the processor's parts");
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
    noteTracker.panicRequested = true;

    // The sources push into the bridge from their own threads: stopped while it is rebuilt.
    const auto running = externalSources.stop();
    takes.prepare (sampleRate);
    routing.prepare (sampleRate, maximumBlockSize);
    metronome.prepare (sampleRate);
    filePlayback.prepare (sampleRate);
    noteTracker.prepare();
    soundSources.prepare (sampleRate, maximumBlockSize);

    // A host prepares from a thread of its own, which must not wait for the message thread:
    // restarting the sources, loading the chosen instrument and opening the MIDI port go there.
    callOnMessageThread ([this, running]
    {
        externalSources.restart (running);
        soundSources.loadChosenSources();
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

void AudioPluginAudioProcessor::releaseResources()
{
    filePlayback.release();
    soundSources.releaseResources();
}

juce::AudioProcessorEditor* AudioPluginAudioProcessor::createEditor()
{
    // A host may ask from its own thread (JUCE's Linux VST3 wrapper does until a view is
    // attached, holding this lock itself): the editor is built with the message thread held.
    const juce::MessageManagerLock messageThread;
    waitNote.end();
    return makeEditor != nullptr ? makeEditor (*this) : nullptr;
}
