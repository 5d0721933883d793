/*
 * Plays and records through ports held on the JACK server by the link's one client. An open has
 * the link's thread take and connect the ports into an Opened, which the message thread then moves
 * into the device's fields before it attaches to the client. From there the client's process
 * thread runs each cycle, reading the callback through an atomic that start and stop swap. Closing
 * goes the other way: the callback stops, the device detaches, and the ports go back through the
 * link.
 */
#include "engine/devices/jack/JackAudioDevice.h"
#include "engine/support/Log.h"

namespace
{
/** A connection to make between one of the device's ports and another client's. */
struct PortConnection
{
    int channel;
    juce::String otherPort;
};

// Pairs each wanted channel with the other client's port at the same index. Bits past the end of
// the port list are ignored: channels 0, 2 and 5 against four ports give connections for 0 and 2.
std::vector<PortConnection> connectionsFor (const juce::BigInteger& channels, const juce::String& otherClient,
                                        const juce::StringArray& otherPorts)
{
    std::vector<PortConnection> connections;
    for (int channel = 0; channel < otherPorts.size(); ++channel)
        if (channels[channel])
            connections.push_back ({ channel, otherClient + ":" + otherPorts[channel] });
    return connections;
}

std::vector<jack_port_t*> portsOf (const std::vector<jack_port_t*>& outputs, const std::vector<jack_port_t*>& inputs)
{
    auto all = outputs;
    all.insert (all.end(), inputs.begin(), inputs.end());
    return all;
}
} // namespace

// Shared by the waiting open and the work it hands the link, so it outlasts an open that stops
// waiting.
struct JackAudioDevice::Opened
{
    JackServerLink::ClientPtr client;
    std::vector<jack_port_t*> outputs, inputs;
    juce::BigInteger activeOutputs, activeInputs;
    int outputLatency = 0, inputLatency = 0;
    juce::String error;

    /** The link's thread: takes the ports and connects them, or takes none. */
    void make (const JackLibrary& f, const JackServerLink::ClientPtr& live, const std::vector<PortConnection>& playback,
               const std::vector<PortConnection>& capture)
    {
        client = live;
        auto* handle = live->handle;
        const auto makePort = [&] (const char* prefix, int channel, bool isInput) -> jack_port_t*
        {
            // Numbered from 1 by the device's channel, not by how many ports were taken: channel 2
            // alone makes "out_3".
            const auto name = prefix + juce::String (channel + 1);
            auto* port = live->ports.take (name, isInput);
            if (port == nullptr)
                error = "the JACK server refused the port " + name;
            return port;
        };
        const auto latencyOf = [&] (const juce::String& otherPort, jack_latency_callback_mode_t mode)
        {
            // Stays zero when the other port is not found, so that port adds no latency.
            jack_latency_range_t range {};
            if (auto* port = f.portByName (handle, otherPort.toRawUTF8()))
                f.portLatencyRange (port, mode, &range);
            return (int) range.max;
        };

        // A connection the server refuses leaves the port as a patchbay would: not an error.
        for (const auto& connection : playback)
        {
            auto* port = makePort ("out_", connection.channel, false);
            if (port == nullptr)
                break;
            outputs.push_back (port);
            activeOutputs.setBit (connection.channel);
            f.connect (handle, f.portName (port), connection.otherPort.toRawUTF8());
            // The slowest port decides: latencies of 256 and 512 samples report 512.
            outputLatency = juce::jmax (outputLatency, latencyOf (connection.otherPort, JackPlaybackLatency));
        }
        for (const auto& connection : capture)
        {
            if (error.isNotEmpty())
                break;
            auto* port = makePort ("in_", connection.channel, true);
            if (port == nullptr)
                break;
            inputs.push_back (port);
            activeInputs.setBit (connection.channel);
            // JACK takes the source first, so here the other client's port leads and ours follows,
            // the reverse of playback.
            f.connect (handle, connection.otherPort.toRawUTF8(), f.portName (port));
            inputLatency = juce::jmax (inputLatency, latencyOf (connection.otherPort, JackCaptureLatency));
        }
        // All or nothing: if the third port is refused, the two already taken go back, and open
        // returns the error before it reads the channel bits.
        if (error.isNotEmpty())
            unmake();
    }

    /** The link's thread: gives the ports taken back, disconnected. */
    void unmake()
    {
        if (client != nullptr && ! client->isShutDown())
            client->ports.giveBack (portsOf (outputs, inputs));
        // Emptied so that a second unmake has no ports left to give back.
        outputs.clear();
        inputs.clear();
    }
};

// The rate and size given here are reported only until an open replaces them with the server's
// own.
JackAudioDevice::JackAudioDevice (JackServerLink& serverLink, const juce::String& outputClientName,
                                  const juce::StringArray& playbackPorts, const juce::String& inputClientName,
                                  const juce::StringArray& capturePorts, double rate, int size)
    : juce::AudioIODevice (outputClientName.isNotEmpty() ? outputClientName : inputClientName, "JACK"),
      outputClient (outputClientName),
      inputClient (inputClientName),
      link (serverLink),
      outputPortNames (playbackPorts),
      inputPortNames (capturePorts),
      sampleRate (rate),
      bufferSize (size)
{
}

JackAudioDevice::~JackAudioDevice()
{
    close();
}

// The rate and block size asked for are ignored, as the server sets both for its clients.
juce::String JackAudioDevice::open (const juce::BigInteger& inputChannels, const juce::BigInteger& outputChannels, double, int)
{
    close();
    lastError.clear();
    if (! JackServerLink::isServerRunning())
        return lastError = "the JACK server is not running";

    auto opened = std::make_shared<Opened>();
    const auto& f = link.library;
    // The lambdas hold opened by value and capture neither this nor a local: they may outlast this
    // call when it returns at the limit.
    const auto outcome = link.run (
        [&f, opened, playback = connectionsFor (outputChannels, outputClient, outputPortNames),
         capture = connectionsFor (inputChannels, inputClient, inputPortNames)] (const JackServerLink::ClientPtr& live)
        { opened->make (f, live, playback, capture); },
        openLimitMs,
        [opened] (const JackServerLink::ClientPtr&) { opened->unmake(); });

    // Returns without looking into opened, which the link's thread may still be filling.
    if (outcome == JackServerLink::Outcome::notAnswering)
        return lastError = "the JACK server is not answering";
    if (outcome == JackServerLink::Outcome::noServer)
        return lastError = "the JACK server took no client";
    if (opened->error.isNotEmpty())
        return lastError = opened->error;

    client = opened->client;
    sampleRate = client->sampleRate;
    bufferSize = client->getBufferSize();
    outputPorts = std::move (opened->outputs);
    inputPorts = std::move (opened->inputs);
    // Sized to the port counts before attaching, so that processCycle indexes them without
    // allocating.
    for (auto* buffers : { &outputBuffers, &outputParts })
        buffers->assign (outputPorts.size(), nullptr);
    for (auto* buffers : { &inputBuffers, &inputParts })
        buffers->assign (inputPorts.size(), nullptr);
    activeOutputs = opened->activeOutputs;
    activeInputs = opened->activeInputs;
    outputLatency = opened->outputLatency;
    inputLatency = opened->inputLatency;
    // The client's count covers more than this device, so getXRunCount subtracts this start: 7 at
    // the open and 9 now report 2.
    xrunsAtOpen = client->getXRuns();
    blockSizeFollow.begin ([this] { followBlockSize(); });
    // Attached once the ports and buffers are in place, since a cycle may use them from here on.
    // On failure close() gives the ports back and leaves lastError as set.
    if (! client->attach (*this))
    {
        lastError = "too many JACK devices are open";
        close();
        return lastError;
    }
    client->ports.markFilled (outputPorts, true);
    return lastError;
}

void JackAudioDevice::close()
{
    // Ended first, so that no block size change restarts the callback while the device closes.
    blockSizeFollow.end();
    stop();
    if (client == nullptr)
        return;

    // The client silences them from here on: a cycle that still calls the device writes them after.
    client->ports.markFilled (outputPorts, false);
    // Must come before the port lists are cleared, as processCycle walks them.
    client->detach (*this);
    // Ports of a client that its server shut down went with it.
    link.post (client, [client = client, ports = portsOf (outputPorts, inputPorts)] { client->ports.giveBack (ports); });
    client = nullptr;
    outputPorts.clear();
    inputPorts.clear();
    activeOutputs.clear();
    activeInputs.clear();
}

bool JackAudioDevice::isOpen()
{
    return client != nullptr && ! client->isShutDown();
}

void JackAudioDevice::start (juce::AudioIODeviceCallback* newCallback)
{
    // A callback that already plays is not prepared twice; a null one stops the current one.
    if (client == nullptr || newCallback == callback.load())
        return;
    // The size may have changed since the open, before a notice could reach the device.
    bufferSize = client->getBufferSize();
    swapCallback (newCallback);
}

void JackAudioDevice::stop()
{
    if (callback.load() != nullptr)
        swapCallback (nullptr);
}

// The new callback is prepared before a cycle can see it, and the old one is told it stopped only
// after the cycle that may still use it has ended.
void JackAudioDevice::swapCallback (juce::AudioIODeviceCallback* newCallback)
{
    if (newCallback != nullptr)
        newCallback->audioDeviceAboutToStart (this);
    // Stored before the exchange, so that a cycle that sees the new callback also sees the size it
    // was prepared for.
    callbackBlockSize = bufferSize;
    auto* oldCallback = callback.exchange (newCallback);
    // Ordered with the cycle's count and look at the callback (both sequentially consistent).
    if (client != nullptr)
        client->awaitCycleEnd();
    if (oldCallback != nullptr)
        oldCallback->audioDeviceStopped();
}

void JackAudioDevice::followBlockSize()
{
    if (client == nullptr || client->getBufferSize() == bufferSize)
        return;
    auto* playing = callback.load();
    // Needed before the restart: start ignores a callback that is still playing, which would then
    // never learn the new size.
    stop();
    bufferSize = client->getBufferSize();
    logLine ("Audio: JACK's block size is now " + juce::String (bufferSize) + " samples -- \"" + getName() + "\" "
             + (playing != nullptr ? "restarted with it" : "takes it"));
    if (playing != nullptr)
        start (playing);
}

// JACK's notification thread.
void JackAudioDevice::blockSizeChanged (jack_nframes_t)
{
    // The size passed is not used, as followBlockSize reads the client's current one.
    blockSizeFollow.restartAndWait();
}

int JackAudioDevice::getXRunCount() const noexcept
{
    return client != nullptr ? client->getXRuns() - xrunsAtOpen : 0;
}

// The client's process thread.
void JackAudioDevice::processCycle (jack_nframes_t frames) noexcept
{
    const auto& f = link.library;
    // Fetched anew each cycle, because JACK's buffer pointers hold only for the cycle they were
    // asked in.
    for (size_t port = 0; port < outputPorts.size(); ++port)
        outputBuffers[port] = static_cast<float*> (f.portBuffer (outputPorts[port], frames));
    for (size_t port = 0; port < inputPorts.size(); ++port)
        inputBuffers[port] = static_cast<float*> (f.portBuffer (inputPorts[port], frames));

    if (auto* playing = callback.load())
    {
        // At least 1, as a step of 0 would keep the loop below from ending.
        const auto most = juce::jmax (1, callbackBlockSize.load());
        if ((int) frames <= most)
        {
            playing->audioDeviceIOCallbackWithContext (inputBuffers.data(), (int) inputBuffers.size(), outputBuffers.data(),
                                                       (int) outputBuffers.size(), (int) frames, {});
            return;
        }
        // Splits a block larger than the callback was prepared for: 1000 frames at a most of 256
        // go out as 256, 256, 256 and 232.
        for (int done = 0; done < (int) frames; done += most)
        {
            for (size_t port = 0; port < outputParts.size(); ++port)
                outputParts[port] = outputBuffers[port] + done;
            for (size_t port = 0; port < inputParts.size(); ++port)
                inputParts[port] = inputBuffers[port] + done;
            playing->audioDeviceIOCallbackWithContext (inputParts.data(), (int) inputParts.size(), outputParts.data(),
                                                       (int) outputParts.size(), juce::jmin (most, (int) frames - done), {});
        }
        return;
    }
    // With no callback the outputs are cleared, since JACK does not promise silent buffers.
    for (auto* buffer : outputBuffers)
        juce::FloatVectorOperations::clear (buffer, (int) frames);
}
