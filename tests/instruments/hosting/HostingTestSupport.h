#pragma once
#include "engine/support/Log.h"
#include "instruments/hosting/ExternalInstrument.h"
#include "tests/TestSupport.h"

#include <gtest/gtest.h>

#include <map>
#include <stdexcept>

// Helpers of the hosting tests: the fixture plug-ins copied into the temporary home's VST3
// folder, an in-process plug-in format whose instances misbehave on request, and waiting for
// posted work.
namespace hostingtest
{
/** Runs the message loop until the condition holds; false when it did not within the time. */
inline bool runUntil (const std::function<bool()>& condition, int timeoutMs = 20000)
{
    const auto end = juce::Time::getMillisecondCounter() + (juce::uint32) timeoutMs;
    while (! condition())
    {
        if (juce::Time::getMillisecondCounter() > end)
            return false;
        testsupport::runMessageLoop (1);
    }
    return true;
}

inline int countOf (const juce::String& text, const juce::String& part)
{
    int found = 0;
    for (int i = text.indexOf (part); i >= 0; i = text.indexOf (i + 1, part))
        ++found;
    return found;
}

//==============================================================================
// The fixture plug-ins (see tests/fixtures): a copy's name picks the synth's variant.

/** Copies a built bundle into ~/.vst3 as name.vst3, its library renamed to match, as the VST3
    format looks for it. */
inline juce::File installFixture (const juce::String& builtBundle, const juce::String& name)
{
    const juce::File source (builtBundle);
    const auto target = juce::File ("~/.vst3").getChildFile (name + ".vst3");
    target.getParentDirectory().createDirectory();
    EXPECT_TRUE (source.copyDirectoryTo (target)) << builtBundle;

    for (const auto& folder : target.getChildFile ("Contents").findChildFiles (juce::File::findDirectories, false, "*-linux"))
        folder.getChildFile (source.getFileNameWithoutExtension() + ".so").moveFileTo (folder.getChildFile (name + ".so"));
    return target;
}

/** The description a scan gives for the bundle. */
inline juce::PluginDescription describe (const juce::File& bundle)
{
    juce::VST3PluginFormat format;
    juce::OwnedArray<juce::PluginDescription> found;
    format.findAllTypesForFile (found, bundle.getFullPathName());
    EXPECT_EQ (found.size(), 1) << bundle.getFullPathName();
    return found.isEmpty() ? juce::PluginDescription() : *found[0];
}

/** A copy of a description that points at another copy of the same build (one that may not
    survive a scan). */
inline juce::PluginDescription movedTo (juce::PluginDescription description, const juce::File& bundle)
{
    description.fileOrIdentifier = bundle.getFullPathName();
    return description;
}

/** The file that the fixtures append their calls to, fresh for each test. */
inline juce::File fixtureCallLog()
{
    const auto file = juce::File ("~/fixture-calls.txt");
    setenv ("SONOLUME_FIXTURE_LOG", file.getFullPathName().toRawUTF8(), 1);
    return file;
}

inline juce::StringArray callsIn (const juce::File& log)
{
    return juce::StringArray::fromLines (log.loadFileAsString().trimEnd());
}

//==============================================================================
/** What a fake instance of the test format does. */
struct FakeBehaviour
{
    juce::String createError;   // not empty: the creation fails with it
    bool throwOnState = false;
    bool throwOnBuses = false;
    bool throwOnPrepare = false;
    bool throwOnSave = false;
    int outputs = 2;
    /** The format answers in a later message, as a format on its own thread would. */
    bool answerLater = false;
    /** Counts blocks that came with another channel count than the instance's own. */
    std::atomic<int>* wrongWidthBlocks = nullptr;
    /** Sees the MIDI of every block. */
    std::function<void (const juce::MidiBuffer&)> onMidi;
};

/** An instance that writes 0.1 × (channel + 1) into each channel of every block. */
class FakeInstance : public juce::AudioPluginInstance
{
public:
    FakeInstance (const juce::String& pluginName, const FakeBehaviour& what)
        : AudioPluginInstance (BusesProperties().withOutput ("Output", juce::AudioChannelSet::canonicalChannelSet (what.outputs), true)),
          name (pluginName), behaviour (what)
    {
        ++alive;
    }

    ~FakeInstance() override { --alive; }

    /** How many fake instances exist. */
    static inline int alive = 0;

    bool isBusesLayoutSupported (const BusesLayout& layouts) const override
    {
        if (behaviour.throwOnBuses)
            throw std::runtime_error ("buses");
        return layouts.getMainInputChannelSet().isDisabled() && layouts.getMainOutputChannelSet().size() == behaviour.outputs;
    }

    void prepareToPlay (double, int) override
    {
        if (behaviour.throwOnPrepare)
            throw std::runtime_error ("prepare");
    }

    void setStateInformation (const void* data, int size) override
    {
        if (behaviour.throwOnState)
            throw std::runtime_error ("state");
        receivedState.replaceAll (data, (size_t) size);
        ++stateCalls;
    }

    void getStateInformation (juce::MemoryBlock& destData) override
    {
        if (behaviour.throwOnSave)
            throw std::runtime_error ("save");
        destData = stateToSave;
    }

    using AudioPluginInstance::processBlock;
    void processBlock (juce::AudioBuffer<float>& buffer, juce::MidiBuffer& midi) override
    {
        if (behaviour.onMidi)
            behaviour.onMidi (midi);
        if (behaviour.wrongWidthBlocks != nullptr && buffer.getNumChannels() != behaviour.outputs)
            ++*behaviour.wrongWidthBlocks;
        for (int channel = 0; channel < buffer.getNumChannels(); ++channel)
            juce::FloatVectorOperations::fill (buffer.getWritePointer (channel), 0.1f * (float) (channel + 1), buffer.getNumSamples());
    }

    void fillInPluginDescription (juce::PluginDescription& description) const override
    {
        description.name = name;
        description.pluginFormatName = "Fake";
        description.fileOrIdentifier = "fake:" + name;
        description.uniqueId = name.hashCode();
        description.isInstrument = true;
    }

    const juce::String getName() const override { return name; }
    void releaseResources() override {}
    double getTailLengthSeconds() const override { return 0.0; }
    bool acceptsMidi() const override { return true; }
    bool producesMidi() const override { return false; }
    juce::AudioProcessorEditor* createEditor() override { return nullptr; }
    bool hasEditor() const override { return false; }
    int getNumPrograms() override { return 1; }
    int getCurrentProgram() override { return 0; }
    void setCurrentProgram (int) override {}
    const juce::String getProgramName (int) override { return {}; }
    void changeProgramName (int, const juce::String&) override {}

    juce::MemoryBlock receivedState, stateToSave;
    int stateCalls = 0;

private:
    juce::String name;
    FakeBehaviour behaviour;
};

inline juce::PluginDescription fakeDescription (const juce::String& name)
{
    return FakeInstance (name, {}).getPluginDescription();
}

/** An in-process format whose instances do what the test asked of each name. */
class FakeFormat : public juce::AudioPluginFormat
{
public:
    std::map<juce::String, FakeBehaviour> behaviours;
    int requests = 0;

    juce::String getName() const override { return "Fake"; }
    void findAllTypesForFile (juce::OwnedArray<juce::PluginDescription>&, const juce::String&) override {}
    bool fileMightContainThisPluginType (const juce::String& identifier) override { return identifier.startsWith ("fake:"); }
    juce::String getNameOfPluginFromIdentifier (const juce::String& identifier) override { return identifier; }
    bool pluginNeedsRescanning (const juce::PluginDescription&) override { return false; }
    bool doesPluginStillExist (const juce::PluginDescription&) override { return true; }
    bool canScanForPlugins() const override { return false; }
    bool isTrivialToScan() const override { return true; }
    juce::StringArray searchPathsForPlugins (const juce::FileSearchPath&, bool, bool) override { return {}; }
    juce::FileSearchPath getDefaultLocationsToSearch() override { return {}; }
    bool requiresUnblockedMessageThreadDuringCreation (const juce::PluginDescription&) const override { return false; }

private:
    void createPluginInstance (const juce::PluginDescription& description, double, int, PluginCreationCallback callback) override
    {
        ++requests;
        const auto behaviour = behaviours[description.name];
        auto answer = [behaviour, name = description.name, callback]
        {
            if (behaviour.createError.isNotEmpty())
                callback (nullptr, behaviour.createError);
            else
                callback (std::make_unique<FakeInstance> (name, behaviour), {});
        };

        if (behaviour.answerLater)
            juce::MessageManager::callAsync (answer);
        else
            answer();
    }
};

/** Adds a fake plug-in to the instrument's list (and the fake format, when it has none yet). */
inline juce::PluginDescription addFake (ExternalInstrument& instrument, const juce::String& name, const FakeBehaviour& behaviour = {})
{
    FakeFormat* fakes = nullptr;
    for (auto* format : instrument.formatManager.getFormats())
        if (auto* fake = dynamic_cast<FakeFormat*> (format))
            fakes = fake;
    if (fakes == nullptr)
        instrument.formatManager.addFormat (fakes = new FakeFormat());

    fakes->behaviours[name] = behaviour;
    const auto description = fakeDescription (name);
    instrument.knownPlugins.addType (description);
    return description;
}

//==============================================================================
/** An initialised ExternalInstrument with the fake format added and its callbacks recorded. */
struct HostedInstrument
{
    HostedInstrument()
    {
        ensureLogging();
        instrument = std::make_unique<ExternalInstrument>();
        instrument->initialise();
        fakes = new FakeFormat();
        instrument->formatManager.addFormat (fakes);
        instrument->onLoadFailed = [this] (const juce::String& message) { failures.add (message); };
        instrument->onPluginLoaded = [this] { ++loadedCount; };
    }

    juce::PluginDescription addFake (const juce::String& name, const FakeBehaviour& behaviour = {})
    {
        return hostingtest::addFake (*instrument, name, behaviour);
    }

    FakeInstance* fakeInstance() const { return dynamic_cast<FakeInstance*> (instrument->instance.get()); }

    /** Loads and waits until the load ended one way or the other. */
    bool loadAndWait (const juce::PluginDescription& description)
    {
        const auto before = loadedCount + failures.size();
        instrument->loadPlugin (description);
        return runUntil ([this, before] { return loadedCount + failures.size() > before; });
    }

    std::unique_ptr<ExternalInstrument> instrument;
    FakeFormat* fakes = nullptr;
    juce::StringArray failures;
    int loadedCount = 0;
};

/** An "ExternalInstrument" element for the description with the given state text. */
inline std::unique_ptr<juce::XmlElement> savedElement (const juce::PluginDescription& description, const juce::String& stateText)
{
    auto element = std::make_unique<juce::XmlElement> ("ExternalInstrument");
    element->addChildElement (description.createXml().release());
    if (stateText.isNotEmpty())
        element->setAttribute ("pluginState", stateText);
    return element;
}
} // namespace hostingtest
