#pragma once
#include <juce_audio_devices/juce_audio_devices.h>

// libjack waits without a limit on a JACK server that has stopped answering (stopped or hung):
// a client's open, activation and deactivation, and JUCE's device scans, all wait on it. Code
// about to make such a call on the message thread asks here first and skips the call while the
// server is silent. The question is asked on a thread of its own, which a silent server may hold
// for good: it is left behind, never holding up quit, and no other one starts until it returns.
// Any thread but the audio threads.
namespace JackServerCheck
{
constexpr int answerLimitMs = 1000;

/** True when a client opened on the JACK server, or found no server running, within the limit;
    false when it did not, and at once while an earlier question still waits on the server. True
    at once where libjack is not installed. Logs when the server falls silent and when it answers
    again. */
bool serverAnswers (int limitMs = answerLimitMs);

/** serverAnswers, and when it is false, logs that the call described was skipped, once for each
    description while the server stays silent. */
bool mayCallServer (const juce::String& skippedCall);

/** Rescans the type's devices, unless it is JACK's and its server does not answer (mayCallServer
    with the description): its last scan's names then stand. */
void scanForDevices (juce::AudioIODeviceType& type, const juce::String& skippedScan);

/** True unless the manager's current device or device type is JACK's and mayCallServer with
    the description is false. */
bool mayCallDevices (const juce::AudioDeviceManager& manager, const juce::String& skippedCall);

/** Whether the device type, and its devices, talk to a JACK server. */
bool isJack (const juce::String& deviceTypeName);
} // namespace JackServerCheck
