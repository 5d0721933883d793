#pragma once
#include <juce_audio_devices/juce_audio_devices.h>

#include <utility>

// The sound servers that the device types talk to, and the question whether each answers before
// a call that would wait on it without a limit. The program's JACK devices hand their calls to the
// program's client on the server, which waits for them a bounded time (see JackServerLink). JUCE's "ALSA" type lists ALSA's default and pulse devices, which go through
// the PulseAudio server (or PipeWire's pulse server) by ALSA's pulse plugin: its first scan opens
// them, and every open and close of such a device waits on the server; ALSA's configuration, which
// any of the type's opens may read again, asks the server whether it runs. Code about to make such
// a call on the message thread asks here first and skips the call while the server is silent (see
// SoundServerQuestion). A server that has gone holds back only the devices that go through it: the
// type's hardware devices open without it. Any thread but the audio threads.
namespace SoundServerCheck
{
enum class Server
{
    jack,
    pulse // the PulseAudio protocol's server
};

/** How long a caller waits for a question's answer: a server that answers at all does within a
    few tens of milliseconds, and the message thread waits this long once as a server falls silent. */
constexpr int answerLimitMs = 500;

/** The name under which the PulseAudio question's client shows on its server. */
constexpr const char* clientName = JucePlugin_Name " check";

/** True when the server answered (or was found not running) within the limit; false when it did
    not, and at once while an earlier question still waits on it. True at once where the
    server's client library is not installed. */
bool serverAnswers (Server server, int limitMs = answerLimitMs);

/** How many times a server that was silent, or not running, has taken a client, of every server:
    a change tells that what was refused, skipped or failed meanwhile may be tried afresh. */
juce::uint32 serverReturns();

/** Whether a sound server returned (serverReturns changed) since the owner last asked. */
class ReturnWatch
{
public:
    bool aServerReturned()
    {
        const auto returns = serverReturns();
        return std::exchange (seen, returns) != returns;
    }

private:
    juce::uint32 seen = 0;
};

/** The server's last answer found it not running: a device of its own is gone, and opening one
    fails at once. False where its client library is not installed. */
bool isServerAway (Server server);

/** serverAnswers, and when it is false, logs that the call described was skipped, once for each
    description while the server stays silent. */
bool mayCallServer (Server server, const juce::String& skippedCall);

/** Whether the device type's calls may be made: true for a type that talks to no server. */
bool mayCallDeviceType (const juce::String& deviceTypeName, const juce::String& skippedCall);

/** isServerAway for the server that the device of the type goes through; false for a device that
    goes through none (an empty name is the type's default). */
bool isDeviceServerAway (const juce::String& deviceTypeName, const juce::String& deviceName);

/** Whether the last answer of the server that the device goes through found it not running,
    whether it ran before or not. */
bool isDeviceServerDown (const juce::String& deviceTypeName, const juce::String& deviceName);

/** Rescans the type's devices, unless its server does not answer: its last scan's names then
    stand. */
void scanForDevices (juce::AudioIODeviceType& type, const juce::String& skippedScan);

/** Whether the manager's current device may be closed or reopened, and its current type used. */
bool mayCallDevices (juce::AudioDeviceManager& manager, const juce::String& skippedCall);

/** mayCallDevices, saying which server holds the call up: the log's name of the first of the
    manager's servers that does not answer ("the JACK server"), or an empty text when all do. */
juce::String silentServerOfDevices (juce::AudioDeviceManager& manager, const juce::String& skippedCall);

/** mayCallDeviceType, saying which server holds the call up: its name, or an empty text. */
juce::String silentServerOfDeviceType (const juce::String& deviceTypeName, const juce::String& skippedCall);

/** What the last answers told of the server that the manager's current device goes through (with
    none, its type's default), asking it nothing. */
struct DevicesServer
{
    enum class State
    {
        none,       // the device goes through no server
        answers,
        silent,     // it runs but does not answer: calls into it are skipped
        notRunning, // none ran since the program started
        gone        // it ran, and is no longer found
    };
    State state = State::none;
    /** As the log names it ("the JACK server"); empty for none. */
    juce::String name;
};
DevicesServer devicesServer (juce::AudioDeviceManager& manager);

/** Puts the question to the servers of the manager's current type and device without waiting
    for the answer: as a device starts, so that a server that runs then is known to have gone once
    it is no longer found. */
void beginAsking (juce::AudioDeviceManager& manager);

/** Whether the last answer of the server that the device goes through denied the program's
    client access (the PulseAudio protocol's server tells so), which refuses its every device. */
bool doesDeviceServerDenyAccess (const juce::String& deviceTypeName, const juce::String& deviceName);

/** Whether the last answer of the server that the manager's current device goes through (with
    none, its type's default) found that it has gone (ask mayCallDevices first for a fresh answer). */
bool isDevicesServerAway (juce::AudioDeviceManager& manager);

/** Asks every server that a device type talks to, the questions side by side, as a new device
    manager's first use scans every type and may open a device of any (mayCallServer for each):
    the log's name of the first that does not answer ("the JACK server"), or an empty text when
    all do. */
juce::String firstSilentServer (const juce::String& skippedCall);
} // namespace SoundServerCheck
