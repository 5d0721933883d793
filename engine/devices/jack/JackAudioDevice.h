#pragma once
#include "engine/devices/jack/JackBlockSizeFollow.h"
#include "engine/devices/jack/JackServerLink.h"

#include <juce_audio_devices/juce_audio_devices.h>

// A JACK device: the ports of one client on the server (the hardware's, "system", or another
// program's) that the program's client connects its own ports to, an output and an input named
// apart. Plays through the link's one client, so that opening and closing a device opens and
// closes no client; every call into the client library goes through the link, never after the
// server shut the client down, and none waits longer than a bounded time. A device whose server
// shut its client down is closed by it (isOpen turns false) and asks nothing more of it. A change
// of the server's block size restarts its callback with the new size (see JackBlockSizeFollow).
// Opened, closed and started on the message thread (or the thread that retires a device); its
// processCycle runs on the client's process thread.
class JackAudioDevice : public juce::AudioIODevice, private JackClient::CycleCallback
{
public:
    /** The output plays into the playback ports of one client, the input records the capture
        ports of one (port names without the client's); either may be empty. */
    JackAudioDevice (JackServerLink& link, const juce::String& outputClient, const juce::StringArray& playbackPorts,
                     const juce::String& inputClient, const juce::StringArray& capturePorts, double sampleRate, int bufferSize);
    ~JackAudioDevice() override;

    /** How long the message thread waits for an open on the server. */
    static constexpr int openLimitMs = 2000;

    const juce::String outputClient, inputClient;

    //==============================================================================
    juce::StringArray getOutputChannelNames() override { return outputPortNames; }
    juce::StringArray getInputChannelNames() override { return inputPortNames; }
    juce::Array<double> getAvailableSampleRates() override { return { sampleRate }; }
    juce::Array<int> getAvailableBufferSizes() override { return { bufferSize }; }
    int getDefaultBufferSize() override { return bufferSize; }

    juce::String open (const juce::BigInteger& inputChannels, const juce::BigInteger& outputChannels, double sampleRate,
                       int bufferSizeSamples) override;
    void close() override;
    bool isOpen() override;
    void start (juce::AudioIODeviceCallback* callback) override;
    void stop() override;
    bool isPlaying() override { return callback.load() != nullptr; }
    juce::String getLastError() override { return lastError; }

    int getCurrentBufferSizeSamples() override { return bufferSize; }
    double getCurrentSampleRate() override { return sampleRate; }
    int getCurrentBitDepth() override { return 32; }
    juce::BigInteger getActiveOutputChannels() const override { return activeOutputs; }
    juce::BigInteger getActiveInputChannels() const override { return activeInputs; }
    int getOutputLatencyInSamples() override { return outputLatency; }
    int getInputLatencyInSamples() override { return inputLatency; }
    int getXRunCount() const noexcept override;

private:
    /** What an open made on the server, handed over by the link's thread. */
    struct Opened;
    void swapCallback (juce::AudioIODeviceCallback* newCallback);
    /** The message thread: the callback restarted with the server's block size, where it changed. */
    void followBlockSize();
    void processCycle (jack_nframes_t frames) noexcept override;
    void blockSizeChanged (jack_nframes_t frames) override;

    JackServerLink& link;
    const juce::StringArray outputPortNames, inputPortNames;
    double sampleRate;
    int bufferSize;

    JackServerLink::ClientPtr client;
    std::vector<jack_port_t*> outputPorts, inputPorts;
    /** The buffers of a cycle, and of a part of one, made as the device opens. */
    std::vector<float*> outputBuffers, inputBuffers, outputParts, inputParts;
    /** The block size the callback was started with: a larger block comes in parts of it until
        the callback is restarted with the server's new size. */
    std::atomic<int> callbackBlockSize { 0 };
    JackBlockSizeFollow blockSizeFollow;
    juce::BigInteger activeOutputs, activeInputs;
    int outputLatency = 0, inputLatency = 0, xrunsAtOpen = 0;
    juce::String lastError;
    std::atomic<juce::AudioIODeviceCallback*> callback { nullptr };

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (JackAudioDevice)
};
