/*
 * Answers JUCE's questions about JACK devices from a Listing that scanForDevices fills. The scan
 * sends listPorts to the link's thread and copies its result here, so names, indexes and new
 * devices come from the last scan without another call to the server. A scan therefore has to come
 * before them. addTo registers the type with a manager and, where JACK is wanted, scans and
 * initialises the manager again.
 */
#include "engine/devices/jack/JackDeviceType.h"
#include "engine/devices/SoundServerCheck.h"
#include "engine/devices/jack/JackAudioDevice.h"
#include "engine/support/Log.h"

namespace
{
constexpr const char* jackTypeName = "JACK";

/** The link's thread: the audio ports of every client but the program's own, by client, and the
    clients with physical ports. */
void listPorts (const JackLibrary& f, const JackClient& client, JackDeviceType::Listing& listing)
{
    listing.sampleRate = client.sampleRate;
    listing.bufferSize = client.getBufferSize();
    // The colon belongs to the prefix: without it, a client "synth" would also hide the ports of
    // "synth-2".
    const auto ownPrefix = client.name + ":";
    // JACK names directions from the port's side: a port that takes input is one the program plays
    // to.
    for (const auto isPlayback : { true, false })
    {
        // JACK returns ports that have all the flags asked for, so the first pass already includes
        // the physical ones. The second only notes their owners, or each physical port would be
        // listed twice.
        for (const auto physical : { false, true })
        {
            const auto flags = (isPlayback ? JackPortIsInput : JackPortIsOutput) | (physical ? JackPortIsPhysical : 0);
            auto** names = f.ports (client.handle, nullptr, JACK_DEFAULT_AUDIO_TYPE, (unsigned long) flags);
            if (names == nullptr)
                continue;
            for (auto** name = names; *name != nullptr; ++name)
            {
                const auto port = juce::String::fromUTF8 (*name);
                if (port.startsWith (ownPrefix) || ! port.containsChar (':'))
                    continue;
                // Split at the first colon, as a port's own name may hold more:
                // "system:playback_1" gives owner "system" and port "playback_1".
                const auto owner = port.upToFirstOccurrenceOf (":", false, false);
                if (physical)
                    (isPlayback ? listing.physicalOutputs : listing.physicalInputs).addIfNotAlreadyThere (owner);
                else
                {
                    (isPlayback ? listing.outputs : listing.inputs).addIfNotAlreadyThere (owner);
                    (isPlayback ? listing.playbackPorts : listing.capturePorts)[owner].add (port.fromFirstOccurrenceOf (":", false, false));
                }
            }
            // The array is allocated by the library, and the caller must release it with the
            // library's own function.
            f.free (static_cast<void*> (names));
        }
    }
}
} // namespace

std::unique_ptr<JackDeviceType> JackDeviceType::create()
{
    auto* link = JackServerLink::get();
    return link != nullptr ? std::unique_ptr<JackDeviceType> (new JackDeviceType (*link)) : nullptr;
}

JackDeviceType::JackDeviceType (JackServerLink& serverLink) : juce::AudioIODeviceType (jackTypeName), link (serverLink)
{
}

void JackDeviceType::addTo (juce::AudioDeviceManager& manager, const juce::XmlElement* setup, int inputChannels, int outputChannels)
{
    auto type = create();
    if (type == nullptr)
        return;
    // JUCE makes its own types only for a manager that holds none yet.
    manager.getAvailableDeviceTypes();
    // Taken before the move empties the pointer; it stays valid because the manager then owns the
    // type.
    auto& jack = *type;
    manager.addAudioDeviceType (std::move (type));

    auto* device = manager.getCurrentAudioDevice();
    const auto setupType = setup != nullptr ? setup->getStringAttribute ("deviceType") : juce::String();
    // The server is asked last, and only when the setup names no type and no device is open, since
    // asking may wait on the link.
    if (setupType != jackTypeName && ! (setupType.isEmpty() && device == nullptr && JackServerLink::isServerRunning()))
        return;

    juce::String closed;
    if (device != nullptr)
    {
        if (! SoundServerCheck::mayCallDevices (manager, "the switch to JACK (the open device stays)"))
            return;
        closed = "closed \"" + device->getName() + "\" (" + device->getTypeName() + "), which opened meanwhile; ";
    }
    const juce::XmlElement chooseJack ("DEVICESETUP");
    // A copy, as the caller's setup is const. The fallback element needs this tag name for JUCE to
    // read it as a saved state.
    auto jackSetup = setup != nullptr ? *setup : chooseJack;
    jackSetup.setAttribute ("deviceType", jackTypeName);
    // A device that is not there (no server runs) opens as the output is kept; the setup stays
    // the manager's state meanwhile.
    jack.scanForDevices();
    // The false keeps JUCE from opening a default device when the one in the setup fails.
    manager.initialise (inputChannels, outputChannels, &jackSetup, false);
    logLine ("Audio: the setup chooses JACK -- " + closed + "the output opens on JACK once its server runs");
}

void JackDeviceType::scanForDevices()
{
    if (! JackServerLink::isServerRunning())
    {
        listing = {};
        return;
    }

    // Shared with the job, because run may give up at the limit while listPorts is still writing.
    // The late job then fills its own listing, not a dead local or the one the message thread
    // reads.
    auto found = std::make_shared<Listing>();
    const auto outcome = link.run ([&f = link.library, found] (const JackServerLink::ClientPtr& client) { listPorts (f, *client, *found); },
                                   scanLimitMs);
    if (outcome == JackServerLink::Outcome::done)
        listing = *found;
    else if (outcome == JackServerLink::Outcome::noServer)
        listing = {};
}

juce::StringArray JackDeviceType::getDeviceNames (bool wantInputNames) const
{
    return wantInputNames ? listing.inputs : listing.outputs;
}

int JackDeviceType::getDefaultDeviceIndex (bool forInput) const
{
    // jackd calls the hardware "system"; PipeWire names each sound card (or sink) after itself,
    // and lists programs' ports beside them.
    const auto& names = getDeviceNames (forInput);
    if (names.contains ("system"))
        return names.indexOf ("system");
    const auto& physical = forInput ? listing.physicalInputs : listing.physicalOutputs;
    // indexOf gives -1 for an owner missing from the names, which jmax turns into 0. Names
    // "synth", "card" with "card" physical give 1.
    return juce::jmax (0, physical.isEmpty() ? 0 : names.indexOf (physical[0]));
}

int JackDeviceType::getIndexOfDevice (juce::AudioIODevice* device, bool asInput) const
{
    // A device of another type gives -1, as does a client that the last scan did not find.
    if (auto* jackDevice = dynamic_cast<JackAudioDevice*> (device))
        return getDeviceNames (asInput).indexOf (asInput ? jackDevice->inputClient : jackDevice->outputClient);
    return -1;
}

juce::AudioIODevice* JackDeviceType::createDevice (const juce::String& outputDeviceName, const juce::String& inputDeviceName)
{
    // A name not in the last scan becomes empty, so a device may open with one side alone; with
    // neither, none is created.
    const auto output = listing.outputs.contains (outputDeviceName) ? outputDeviceName : juce::String();
    const auto input = listing.inputs.contains (inputDeviceName) ? inputDeviceName : juce::String();
    if (output.isEmpty() && input.isEmpty())
        return nullptr;

    const auto portsOf = [] (const std::map<juce::String, juce::StringArray>& ports, const juce::String& owner)
    {
        const auto found = ports.find (owner);
        return found != ports.end() ? found->second : juce::StringArray();
    };
    return new JackAudioDevice (link, output, portsOf (listing.playbackPorts, output), input, portsOf (listing.capturePorts, input),
                                listing.sampleRate, listing.bufferSize);
}
