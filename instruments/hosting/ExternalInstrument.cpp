#include "instruments/hosting/ExternalInstrument.h"
#include "engine/support/Log.h"
#include "instruments/hosting/PluginFiles.h"
#include "instruments/hosting/PluginStateText.h"
#include "instruments/scanning/OutOfProcessScanner.h"
#include "instruments/scanning/ScanSession.h"

ExternalInstrument::ExternalInstrument()
{
    // Makes the weak-reference master now, so that taking a reference later on another thread
    // (a restore asked for by the host) only reads it.
    const juce::WeakReference<ExternalInstrument> self (this);
}

ExternalInstrument::~ExternalInstrument()
{
    abandonScan();
    knownPlugins.removeChangeListener (this);

    // A creation that will now never finish must not block its plug-in at the next start.
    juce::String marked;
    if (readLoadingMarker (marked) && creationsInFlight.contains (marked))
        deleteLoadingMarker();

    unloadPlugin();
    deleteRetired();
    // Completions still in flight only delete what they created.
    masterReference.clear();
}

void ExternalInstrument::initialise()
{
    JUCE_ASSERT_MESSAGE_MANAGER_IS_LOCKED
    formatManager.addFormat (new juce::VST3PluginFormat());
    helperAvailable = scanEnvironment.helperFile.existsAsFile();
    knownPlugins.setCustomScanner (std::make_unique<OutOfProcessScanner> (scanEnvironment));
    loadPluginList();
    knownPlugins.addChangeListener (this);
}

//==============================================================================
void ExternalInstrument::loadPlugin (const juce::PluginDescription& description)
{
    JUCE_ASSERT_MESSAGE_THREAD
    unloadPlugin();
    forgetUnrestored();
    if (refusedByLoadingMarker (description.name))
        return;

    Request request;
    request.generation = ++generation;
    request.name = description.name;
    writeLoadingMarker (description.name);
    create (description, std::move (request));
}

void ExternalInstrument::restoreFromXml (const juce::XmlElement& element, double rate, int block)
{
    JUCE_ASSERT_MESSAGE_THREAD
    sampleRate = rate;
    blockSize = block;

    juce::PluginDescription description;
    const auto* saved = element.getFirstChildElement();
    if (saved == nullptr || ! description.loadFromXml (*saved))
        return;

    const auto& name = description.name;
    // A saved layout or project must not make the program load a library that no scan vetted.
    if (! isListed (description))
    {
        keepUnrestored (element, true);
        logLine ("Restore skipped: plugin '" + name + "' is not in the plug-in list");
        if (onLoadFailed)
            onLoadFailed ("Plugin '" + name + "' is not in the plug-in list. Rescan plugins, then select it.");
        return;
    }

    keepUnrestored (element, false);
    if (refusedByLoadingMarker (name))
        return;

    Request request;
    request.restoring = true;
    request.name = name;
    const auto stateText = element.getStringAttribute ("pluginState");
    if (stateText.isNotEmpty() && ! decodePluginState (stateText, request.state))
        logLine ("Restore: the saved state of '" + name + "' could not be decoded -- restoring without it");

    unloadPlugin();
    request.generation = ++generation;
    writeLoadingMarker (name);
    create (description, std::move (request));
}

bool ExternalInstrument::refusedByLoadingMarker (const juce::String& name)
{
    juce::String marked;
    if (! readLoadingMarker (marked))
        return false;

    // The marker of a creation of the same plug-in that is still on its way here is no crash.
    if (marked == name && creationsInFlight.contains (name))
        return false;

    // Another plug-in's marker is stale here: this load replaces it.
    deleteLoadingMarker();
    if (marked != name)
        return false;

    logLine ("Skipping plugin that previously crashed during loading: " + name);
    if (onLoadFailed)
        onLoadFailed ("Plugin '" + name + "' previously crashed and was blocked. Select it again to retry.");
    return true;
}

bool ExternalInstrument::isListed (const juce::PluginDescription& description) const
{
    for (const auto& known : knownPlugins.getTypes())
        if (known.isDuplicateOf (description))
            return true;
    return false;
}

//==============================================================================
void ExternalInstrument::create (const juce::PluginDescription& description, Request request)
{
    creationsInFlight.add (request.name);
    formatManager.createPluginInstanceAsync (description, sampleRate, blockSize,
                                             [weak = juce::WeakReference<ExternalInstrument> (this), request = std::move (request)] (
                                                 std::unique_ptr<juce::AudioPluginInstance> created, const juce::String& error)
                                             {
                                                 // Once this object is gone, the new instance is only deleted.
                                                 if (auto* self = weak.get())
                                                     self->creationFinished (std::move (created), error, request);
                                             });
}

void ExternalInstrument::creationFinished (std::unique_ptr<juce::AudioPluginInstance> created, const juce::String& error,
                                           const Request& request)
{
    JUCE_ASSERT_MESSAGE_THREAD
    creationsInFlight.remove (creationsInFlight.indexOf (request.name));
    if (request.generation != generation.load())
    {
        juce::String marked;
        if (readLoadingMarker (marked) && marked == request.name && ! creationsInFlight.contains (marked))
            deleteLoadingMarker();
        return;
    }

    if (created == nullptr)
    {
        deleteLoadingMarker();
        logLine ((request.restoring ? "Failed to restore plugin: " : "Failed to load plugin: ") + error);
        if (onLoadFailed)
            onLoadFailed (error);
        return;
    }

    if (! prepareNewInstance (*created, request.state))
    {
        deleteLoadingMarker();
        logLine (request.restoring ? "Plugin threw during restore/prepare" : "Plugin threw an exception during prepareToPlay");
        if (onLoadFailed)
            onLoadFailed (request.restoring ? "Plugin crashed during state restoration" : "Plugin crashed during preparation");
        return;
    }

    const auto name = created->getName();
    installInstance (std::move (created));
    deleteLoadingMarker();
    if (request.restoring)
    {
        const auto bytes = request.state.getSize();
        logLine ("Restored plugin: " + name + " (" + (bytes > 0 ? juce::String (bytes) + " bytes of state" : juce::String ("NO saved state"))
                 + ", gen " + juce::String (request.generation) + ")");
    }
    else
    {
        logLine ("Loaded plugin: " + name);
    }

    if (onPluginLoaded)
        onPluginLoaded();
}

bool ExternalInstrument::prepareNewInstance (juce::AudioPluginInstance& created, const juce::MemoryBlock& state)
{
    // A plug-in is foreign code: whatever it throws here ends this creation, not the program.
    try
    {
        if (state.getSize() > 0)
            created.setStateInformation (state.getData(), (int) state.getSize());

        juce::AudioProcessor::BusesLayout layout;
        layout.inputBuses.add (juce::AudioChannelSet::stereo());
        layout.outputBuses.add (juce::AudioChannelSet::stereo());
        if (! created.setBusesLayout (layout))
        {
            layout.inputBuses.clear();
            created.setBusesLayout (layout);
        }

        created.setRateAndBufferSizeDetails (sampleRate, blockSize);
        created.prepareToPlay (sampleRate, blockSize);
        return true;
    }
    catch (...)
    {
        return false;
    }
}

//==============================================================================
void ExternalInstrument::installInstance (std::unique_ptr<juce::AudioPluginInstance> prepared)
{
    JUCE_ASSERT_MESSAGE_THREAD
    if (hasPlugin() && onBeforeUnload)
        onBeforeUnload();

    forgetUnrestored();
    replaceInstance (std::move (prepared));
}

void ExternalInstrument::unloadPlugin()
{
    if (onBeforeUnload)
        onBeforeUnload();

    ++generation;
    replaceInstance (nullptr);
}

void ExternalInstrument::replaceInstance (std::unique_ptr<juce::AudioPluginInstance> replacement)
{
    const auto channels = replacement != nullptr ? replacement->getTotalNumOutputChannels() : 0;

    {
        const juce::ScopedLock state (stateLock);
        const juce::ScopedLock sl (instanceLock);
        std::swap (instance, replacement);
        pluginChannels = channels;
        loaded = instance != nullptr;
        if (channels > scratch.getNumChannels())
            scratch.setSize (channels, scratch.getNumSamples());
    }

    // JUCE's VST3 host on Linux frees its event loop with the last instance and window of a
    // plug-in, and a loop freed in the round of the message loop that closed the plug-in's window
    // still gets the events gathered for that round. The old instance goes in the next round.
    if (replacement != nullptr)
    {
        retired.push_back (std::move (replacement));
        retirement.trigger();
    }
}

void ExternalInstrument::deleteRetired()
{
    // Outside the audio thread's lock; a save waits until the old instances are gone.
    const juce::ScopedLock state (stateLock);
    for (auto& old : retired)
        old->releaseResources();
    retired.clear();
}

bool ExternalInstrument::hasPlugin() const
{
    const juce::ScopedLock sl (instanceLock);
    return instance != nullptr;
}

juce::String ExternalInstrument::getPluginName() const
{
    const juce::ScopedLock sl (instanceLock);
    return instance != nullptr ? instance->getName() : juce::String();
}

juce::Array<juce::PluginDescription> ExternalInstrument::listInstruments() const
{
    juce::Array<juce::PluginDescription> list;
    for (const auto& type : knownPlugins.getTypes())
    {
        if (! type.isInstrument)
            continue;

        const auto kept = std::find_if (list.begin(), list.end(), [&type] (const auto& d) { return d.name == type.name; });
        if (kept == list.end())
            list.add (type);
        else if (type.pluginFormatName == "VST3")
            *kept = type;
    }
    return list;
}
