#pragma once
#include <juce_audio_basics/juce_audio_basics.h>

#include <string>
#include <vector>

// Helpers of the hardware output's tests: messages as comparable texts, markers, and what ending
// every note on a port sends.
namespace midiouttest
{
/** The bytes of each message in hexadecimal, so that a failure shows the whole sequence. */
inline std::vector<std::string> bytesOf (const std::vector<juce::MidiMessage>& messages)
{
    std::vector<std::string> texts;
    for (const auto& message : messages)
        texts.push_back (juce::String::toHexString (message.getRawData(), message.getRawDataSize()).toStdString());
    return texts;
}

/** Whether the last message sent is the marker: all that was sent before it has left. */
inline bool endsWith (const std::vector<juce::MidiMessage>& sent, const juce::MidiMessage& marker)
{
    return ! sent.empty() && bytesOf ({ sent.back() }) == bytesOf ({ marker });
}

/** Sustain off, then all notes off, on channels 1 to 16 in turn. */
inline std::vector<juce::MidiMessage> allNotesOff()
{
    std::vector<juce::MidiMessage> messages;
    for (int channel = 1; channel <= 16; ++channel)
    {
        messages.push_back (juce::MidiMessage::controllerEvent (channel, 64, 0));
        messages.push_back (juce::MidiMessage::controllerEvent (channel, 123, 0));
    }
    return messages;
}
} // namespace midiouttest
