#pragma once
#include <juce_audio_devices/juce_audio_devices.h>

// Audio devices for tests: a device type ("Test" unless named otherwise) whose devices open
// without hardware (or refuse to) at the rates and buffer sizes the test gives, never call back,
// play until the test fails them, and come and go as the test edits its lists; a real
// juce::AudioDeviceManager that holds only that type, as the standalone wrapper's would; and
// managers of such types for an input tap.
class FakeAudioDevice final : public juce::AudioIODevice
{
public:
    FakeAudioDevice (const juce::String& deviceName, juce::String errorOnOpen, juce::Array<double> rates = { 48000.0 },
                     juce::Array<int> sizes = { 512 }, const juce::String& deviceTypeName = "Test",
                     std::function<void()> whileOpening = {})
        : AudioIODevice (deviceName, deviceTypeName), openError (std::move (errorOnOpen)),
          sampleRates (std::move (rates)), bufferSizes (std::move (sizes)),
          currentRate (sampleRates.getFirst()), currentSize (bufferSizes.getFirst()), onOpen (std::move (whileOpening)) {}

    juce::StringArray getOutputChannelNames() override { return { "Left", "Right" }; }
    juce::StringArray getInputChannelNames() override { return { "In 1", "In 2" }; }
    juce::Array<double> getAvailableSampleRates() override { return sampleRates; }
    juce::Array<int> getAvailableBufferSizes() override { return bufferSizes; }
    int getDefaultBufferSize() override { return bufferSizes.getFirst(); }

    /** Opens at the rate and size asked for when it offers them. */
    juce::String open (const juce::BigInteger&, const juce::BigInteger&, double rate, int size) override
    {
        if (onOpen)
            onOpen();
        opened = openError.isEmpty();
        if (sampleRates.contains (rate))
            currentRate = rate;
        if (bufferSizes.contains (size))
            currentSize = size;
        return openError;
    }
    void close() override { opened = playing = false; }
    bool isOpen() override { return opened; }
    void start (juce::AudioIODeviceCallback*) override { playing = opened; }
    void stop() override { playing = false; }
    bool isPlaying() override { return playing; }
    juce::String getLastError() override { return ioError; }

    /** Its I/O stops with the error and stays open, as JUCE's ALSA device does when the sound
        server it goes through ends. */
    void failIo (const juce::String& error)
    {
        playing = false;
        ioError = error;
    }
    int getCurrentBufferSizeSamples() override { return currentSize; }
    double getCurrentSampleRate() override { return currentRate; }
    int getCurrentBitDepth() override { return 32; }
    juce::BigInteger getActiveOutputChannels() const override { return 3; }
    juce::BigInteger getActiveInputChannels() const override { return 0; }
    int getOutputLatencyInSamples() override { return 0; }
    int getInputLatencyInSamples() override { return 0; }

private:
    juce::String openError;
    juce::Array<double> sampleRates;
    juce::Array<int> bufferSizes;
    double currentRate;
    int currentSize;
    std::function<void()> onOpen;
    bool opened = false, playing = false;
    juce::String ioError;
};

class FakeAudioDeviceType final : public juce::AudioIODeviceType
{
public:
    explicit FakeAudioDeviceType (const juce::String& name = "Test") : AudioIODeviceType (name) {}

    void scanForDevices() override
    {
        ++scans;
        scannedOutputs = outputs;
    }
    juce::StringArray getDeviceNames (bool wantInputNames) const override
    {
        return wantInputNames ? inputs : (listsLastScan ? scannedOutputs : outputs);
    }
    int getDefaultDeviceIndex (bool forInput) const override { return forInput ? 0 : defaultOutput; }
    int getIndexOfDevice (juce::AudioIODevice* device, bool asInput) const override
    {
        return device != nullptr ? (asInput ? inputs : outputs).indexOf (device->getName()) : -1;
    }
    bool hasSeparateInputsAndOutputs() const override { return true; }

    juce::AudioIODevice* createDevice (const juce::String& outputName, const juce::String& inputName) override
    {
        const auto name = outputName.isNotEmpty() ? outputName : inputName;
        if (! outputs.contains (name) && ! inputs.contains (name))
            return nullptr;
        ++devicesCreated;
        return new FakeAudioDevice (name, failing.contains (name) ? failingError : juce::String(), sampleRates, bufferSizes, getTypeName(), onOpen);
    }

    juce::StringArray outputs, inputs;
    /** What the devices made from now on offer; the first of each is their default. */
    juce::Array<double> sampleRates { 48000.0 };
    juce::Array<int> bufferSizes { 512 };
    /** What the type reports as its default output; -1 for none. */
    int defaultOutput = 0;
    /** Devices that are listed but fail to open, with failingError. */
    juce::StringArray failing;
    juce::String failingError = "Device busy";
    /** What a device made from now on does as it opens, before it succeeds or fails. */
    std::function<void()> onOpen;
    /** Outputs are listed as the last scan found them, as JACK's type lists its server's ports. */
    bool listsLastScan = false;
    int scans = 0, devicesCreated = 0;

private:
    juce::StringArray scannedOutputs;
};

struct FakeAudioDevices
{
    explicit FakeAudioDevices (const juce::StringArray& outputNames, const juce::String& typeName = "Test")
    {
        auto fake = std::make_unique<FakeAudioDeviceType> (typeName);
        fake->outputs = outputNames;
        type = fake.get();
        manager.addAudioDeviceType (std::move (fake));
    }

    /** Opens the devices as a saved setup would, without asking the program; returns the error. */
    juce::String open (const juce::String& output, const juce::String& input = {})
    {
        juce::AudioDeviceManager::AudioDeviceSetup setup;
        setup.outputDeviceName = output;
        setup.inputDeviceName = input;
        return manager.setAudioDeviceSetup (setup, false);
    }

    juce::AudioDeviceManager manager;
    FakeAudioDeviceType* type = nullptr;
};

/** Device managers that each hold a fake type made afresh from these settings, as JUCE's ALSA type
    lists what its first scan found, for an input tap, which makes a new one where the devices
    changed. */
struct FakeInputManagers
{
    std::function<std::unique_ptr<juce::AudioDeviceManager>()> maker()
    {
        return [this]
        {
            ++made;
            madeInputs = inputs;
            madeFailing = failing;
            auto manager = std::make_unique<juce::AudioDeviceManager>();
            auto type = std::make_unique<FakeAudioDeviceType> (typeName);
            type->inputs = inputs;
            type->failing = failing;
            type->failingError = failingError;
            manager->addAudioDeviceType (std::move (type));
            return manager;
        };
    }

    /** Whether the settings changed since the last manager was made, as the system's devices
        would. */
    std::function<bool()> devicesChanged()
    {
        return [this] { return inputs != madeInputs || failing != madeFailing; };
    }

    juce::String typeName = "Test";
    juce::StringArray inputs;
    /** Inputs that are listed but fail to open, with failingError. */
    juce::StringArray failing;
    juce::String failingError = "Device busy";
    int made = 0;

private:
    juce::StringArray madeInputs, madeFailing;
};
