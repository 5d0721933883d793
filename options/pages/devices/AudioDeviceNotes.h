#pragma once
#include "engine/devices/SoundServerCheck.h"

// What the Devices page says of the standalone program's audio device where its boxes alone would
// not tell: that the device's sound server has gone, is not running or does not answer, why the
// output is not open (the Rate and Buffer boxes are blank then), and why a change the user made on
// the page was not made. Message thread only.

/** What is known of the output device. */
struct AudioDeviceFacts
{
    /** The server the device goes through, as its last answers found it. */
    SoundServerCheck::DevicesServer server;
    bool deviceOpen = false;
    /** Why the last open left no device open; empty when none failed. */
    juce::String openError;
};

/** The facts of the manager's current device, asking its server nothing. */
AudioDeviceFacts readAudioDeviceFacts (juce::AudioDeviceManager& manager, const juce::String& openError);

/** The note under the Audio rows; empty while the device is open and its server answers. */
juce::String audioDeviceNote (const AudioDeviceFacts& facts);

/** The note under a row whose change was not made as the server named (the log's name, "the JACK
    server") did not answer. */
juce::String refusedChangeNote (const juce::String& silentServer);
