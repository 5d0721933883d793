/*
 * Turns the state of the audio device and its sound server into sentences for the user.
 * readAudioDeviceFacts takes the snapshot, and audioDeviceNote works from that alone, putting the
 * device's sentence before the server's.
 */
#include "options/pages/devices/AudioDeviceNotes.h"

namespace
{
/** The log's name of a server at the start of a sentence. */
juce::String sentenceStart (const juce::String& name)
{
    // Only the first letter changes, so "the JACK server" becomes "The JACK server"; an empty name
    // stays empty.
    return name.substring (0, 1).toUpperCase() + name.substring (1);
}

juce::String serverSentence (const SoundServerCheck::DevicesServer& server)
{
    using State = SoundServerCheck::DevicesServer::State;
    const auto name = sentenceStart (server.name);
    switch (server.state)
    {
        case State::silent:     return name + " is not answering: the device is left as it is until it answers.";
        case State::gone:       return name + " has gone: the output opens on it again once it is back.";
        case State::notRunning: return name + " is not running: the output opens on it once it runs.";
        // These two states have nothing to tell; the empty string they lead to is removed before
        // audioDeviceNote joins its sentences.
        case State::none:
        case State::answers:    break;
    }
    return {};
}
} // namespace

AudioDeviceFacts readAudioDeviceFacts (juce::AudioDeviceManager& manager, const juce::String& openError)
{
    auto* device = manager.getCurrentAudioDevice();
    return { SoundServerCheck::devicesServer (manager), device != nullptr && device->isOpen(), openError };
}

juce::String audioDeviceNote (const AudioDeviceFacts& facts)
{
    juce::StringArray sentences;
    // Full stops at the end of the error are trimmed before one is added, so "Device busy." does
    // not end in two.
    if (! facts.deviceOpen)
        sentences.add (facts.openError.isNotEmpty() ? "The output did not open: " + facts.openError.trimCharactersAtEnd (".") + "." : juce::String ("The output is not open."));
    sentences.add (serverSentence (facts.server));
    sentences.removeEmptyStrings();
    return sentences.joinIntoString (" ");
}

juce::String refusedChangeNote (const juce::String& silentServer)
{
    return "Not changed: " + silentServer + " is not answering.";
}
