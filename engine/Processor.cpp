/*
 * Builds, prepares and tears down the processor that joins the host to the sound sources. The
 * constructor chooses the buses and initialises the external instrument. prepareToPlay then passes
 * the rate and block size on, and releaseResources asks file playback to stop and stops the MIDI
 * output until the next prepareToPlay.
 */
#include "engine/Processor.h"
#include "editor/Editor.h"
#include "engine/Log.h"

AudioPluginAudioProcessor::BusesProperties AudioPluginAudioProcessor::busesForWrapper (WrapperType wrapper)
{
    auto buses = BusesProperties().withOutput ("Output", juce::AudioChannelSet::stereo(), true);
    // The standalone program's device input reaches the system through the input tap instead.
    if (wrapper != wrapperType_Standalone)
        buses = buses.withInput ("Input", juce::AudioChannelSet::stereo(), true);
    return buses;
}

// The wrapper type is asked of PluginHostType because the base class, which holds wrapperType, is
// not constructed yet.
AudioPluginAudioProcessor::AudioPluginAudioProcessor()
    : AudioProcessor (busesForWrapper (juce::PluginHostType::getPluginLoadedAs()))
{
    ensureLogging();
    logLine ("--- Sonolume starting (format: " + juce::String (getWrapperTypeDescription (wrapperType)) + ") ---");
    externalInstrument->initialise();
}

AudioPluginAudioProcessor::~AudioPluginAudioProcessor()
{
    logLine ("shutdown: processor teardown begin");
    // Cleared first, so that posted callbacks that run from here on do nothing.
    aliveFlag->store (false);

    logLine ("shutdown: auto-updater begin");
    // autoUpdater is the first member declared and so the last destroyed; shutting it down here
    // comes before any member is gone.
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
    // A disabled input is accepted, as the standalone layout has none; a disabled output is
    // refused, being neither mono nor stereo.
    return isMonoOrStereo (layouts.getMainOutputChannelSet()) && (input.isDisabled() || isMonoOrStereo (input));
}

void AudioPluginAudioProcessor::prepareToPlay (double sampleRate, int maximumBlockSize)
{
    panicRequested = true;

    currentSampleRate = sampleRate;
    currentBlockSize = maximumBlockSize;

    midiFilePlayer.prepareToPlay (sampleRate);

    synth.setCurrentPlaybackSampleRate (sampleRate);
    sampledInstrument->sampleRate = sampleRate;
    sampledInstrument->blockSize = maximumBlockSize;
    // While another thread holds the lock, prepare() is skipped rather than waited for; the rate
    // and block size are set by then.
    if (const juce::ScopedTryLock sl (sampledInstrument->lock); sl.isLocked())
        sampledInstrument->prepare();

    externalInstrument->prepareToPlay (sampleRate, maximumBlockSize);
    hardwareMidiOut.prepare (sampleRate);

    prepared = true;
    // releaseResources stops this output, so each prepare opens the chosen device again; an empty
    // id opens none.
    if (hardwareMidiOutId.isNotEmpty())
        hardwareMidiOut.openDevice (hardwareMidiOutId);
}

void AudioPluginAudioProcessor::releaseResources()
{
    if (midiFilePlayer.playing)
        ++midiFilePlayer.changeCounter;
    midiFilePlayer.stopRequested = true;
    midiFilePlayer.prepareToPlay (currentSampleRate);

    externalInstrument->releaseResources();
    hardwareMidiOut.stop();
}

juce::AudioProcessorEditor* AudioPluginAudioProcessor::createEditor()
{
    return new AudioPluginAudioProcessorEditor (*this);
}

void AudioPluginAudioProcessor::getStateInformation (juce::MemoryBlock&)
{
}

void AudioPluginAudioProcessor::setStateInformation (const void*, int)
{
}

juce::AudioProcessor* JUCE_CALLTYPE createPluginFilter()
{
    return new AudioPluginAudioProcessor();
}
