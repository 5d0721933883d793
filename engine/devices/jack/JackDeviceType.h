#pragma once
#include "engine/devices/jack/JackServerLink.h"

#include <juce_audio_devices/juce_audio_devices.h>

#include <map>

// The program's "JACK" device type, in place of JUCE's own: lists the clients on the server whose
// audio ports a device can connect to (by default the hardware's: "system", or the first with
// physical ports), asking through the program's one client on the server, and opens its devices
// on that client (see JackAudioDevice). While no server runs it lists nothing. Message thread.
class JackDeviceType : public juce::AudioIODeviceType
{
public:
    /** The type, or null where JACK's client library is not installed. */
    static std::unique_ptr<JackDeviceType> create();

    /** Adds the type to a manager that JUCE has set up with its own types alone, and where the
        setup it was given chose JACK (or chose no type, while no device opened and a JACK server
        runs), sets it up again with that setup and the channels it was asked for: JUCE found no
        such type, and opened another type's default meanwhile (or none). The manager keeps the
        setup as its state, to be saved, until a device is chosen; JACK's devices open as the
        output is kept, once the server runs. */
    static void addTo (juce::AudioDeviceManager& manager, const juce::XmlElement* setup, int inputChannels, int outputChannels);

    /** How long a scan waits for the server: its last list stands after that. */
    static constexpr int scanLimitMs = 500;

    //==============================================================================
    void scanForDevices() override;
    juce::StringArray getDeviceNames (bool wantInputNames) const override;
    int getDefaultDeviceIndex (bool forInput) const override;
    int getIndexOfDevice (juce::AudioIODevice* device, bool asInput) const override;
    bool hasSeparateInputsAndOutputs() const override { return true; }
    juce::AudioIODevice* createDevice (const juce::String& outputDeviceName, const juce::String& inputDeviceName) override;

    /** The clients on the server with audio ports, each with its ports' names. */
    struct Listing
    {
        /** Clients with playback ports (the outputs) and with capture ports (the inputs), and
            those of them whose ports are physical (the hardware's). */
        juce::StringArray outputs, inputs, physicalOutputs, physicalInputs;
        std::map<juce::String, juce::StringArray> playbackPorts, capturePorts;
        double sampleRate = 0.0;
        int bufferSize = 0;
    };

private:
    explicit JackDeviceType (JackServerLink& link);

    JackServerLink& link;
    Listing listing;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (JackDeviceType)
};
