#include "processor/OutputDevicePin.h"
#include "processor/Processor.h"
#include "engine/support/Log.h"

namespace
{
constexpr int maxFailedAttempts = 5;
constexpr const char* skippedCheck = "the output device check (tried again in a second)";

/** A device is open and not closed under the manager: a JACK device whose server went away is
    closed by it, and stays the manager's current device. */
bool isDeviceOpen (const juce::AudioDeviceManager& manager)
{
    auto* device = manager.getCurrentAudioDevice();
    return device != nullptr && device->isOpen();
}

/** Nothing to do: the output is open on the wanted device, without an input device. */
bool isSettled (const juce::AudioDeviceManager& manager, const juce::String& wanted)
{
    const auto setup = manager.getAudioDeviceSetup();
    return setup.inputDeviceName.isEmpty() && setup.outputDeviceName == wanted && isDeviceOpen (manager);
}
} // namespace

OutputDevicePin::OutputDevicePin (AudioPluginAudioProcessor& p) : processor (p)
{
}

OutputDevicePin::Outputs OutputDevicePin::scanOutputs (juce::AudioIODeviceType& type)
{
    SoundServerCheck::scanForDevices (type, "a rescan of the output devices (the last list is shown)");
    return { type.getDeviceNames (false), type.getDefaultDeviceIndex (false) };
}

void OutputDevicePin::logStatus (const juce::AudioDeviceManager& manager)
{
    juce::String line ("Audio output: ");
    if (auto* device = manager.getCurrentAudioDevice())
        line << device->getName() << " @ " << juce::roundToInt (device->getCurrentSampleRate()) << " Hz, "
             << device->getCurrentBufferSizeSamples() << " samples";
    else
        line << "(no device open)";

    const auto& pin = processor.settings.audioOutputDevicePin;
    line << (pin.isNotEmpty() ? " [pinned: " + pin + "]" : juce::String (" [following the system default]"));
    logLine (line);
    statusLogged = true;
}

bool OutputDevicePin::apply (juce::AudioDeviceManager& manager)
{
    auto* type = manager.getCurrentDeviceTypeObject();
    if (type == nullptr)
        return false;

    adoptOpenDeviceIfPending (manager);
    // A device that its ending server closed is noted at the first check that finds it; its server
    // is asked from the next, once the shutdown has run its course.
    if (noticeDeviceClosedUnderIt (manager))
        return false;
    const auto deviceOpen = isDeviceOpen (manager);
    if (deviceOpen)
    {
        outputPinFailCount = 0;
        lastOpenError.clear();
    }
    forgetAttemptsOnceAServerReturned();

    // A type that lists no output (its server not running yet) is scanned again at each check.
    int defaultIndex = -1;
    auto names = type->getDeviceNames (false);
    auto wanted = resolveWanted (names, *type, defaultIndex);
    if (! names.isEmpty() && isSettled (manager, wanted))
        return false;
    // Given up on the device: only a server found not running is asked on, as its start is news.
    const auto givenUp = [&] { return ! deviceOpen && outputPinFailCount >= maxFailedAttempts && wanted == lastOutputAttempt; };
    if (givenUp() && ! SoundServerCheck::isDeviceServerDown (type->getTypeName(), wanted))
        return false;

    // Rescanning and reopening a device wait on its sound server; a device that goes through one
    // that has gone has nothing to open on until it is back.
    const auto wantedServerAway = [&] { return SoundServerCheck::isDeviceServerAway (type->getTypeName(), wanted); };
    if (! SoundServerCheck::mayCallDevices (manager, skippedCheck) || wantedServerAway())
        return false;
    forgetAttemptsOnceAServerReturned();
    if (givenUp())
        return false;

    // The list may be stale: a device may have come or gone since the last scan.
    type->scanForDevices();
    names = type->getDeviceNames (false);
    wanted = resolveWanted (names, *type, defaultIndex);
    if (wanted.isEmpty() || isSettled (manager, wanted))
        return false;

    if (wanted != lastOutputAttempt)
    {
        lastOutputAttempt = wanted;
        outputPinFailCount = 0;
    }

    if (! deviceOpen && outputPinFailCount >= maxFailedAttempts)
        return false;

    // The manager keeps a device closed under it for the same setup: it goes first.
    if (! deviceOpen && manager.getCurrentAudioDevice() != nullptr)
        manager.closeAudioDevice();

    auto setup = manager.getAudioDeviceSetup();
    const auto oldName = setup.outputDeviceName.isNotEmpty() ? setup.outputDeviceName : juce::String ("(none)");
    setup.inputDeviceName.clear();
    setup.useDefaultInputChannels = false;
    setup.inputChannels.clear();
    setup.outputDeviceName = wanted;
    setup.useDefaultOutputChannels = true;
    const auto error = manager.setAudioDeviceSetup (setup, true);

    const auto reason = wanted == processor.settings.audioOutputDevicePin ? "pinned" : "system default";
    logLine ("Audio output: " + oldName + " -> " + wanted + " (" + reason + ", di=" + juce::String (defaultIndex)
             + ", " + juce::String (names.size()) + " outputs)");
    if (error.isNotEmpty())
        logLine ("Audio output: FAILED to open \"" + wanted + "\": " + error);
    lastOpenError = isDeviceOpen (manager) ? juce::String() : error;

    // An attempt that left no device open counts only when the device's sound server answers and
    // runs: a silent server (or one that stopped taking clients) refuses every open of every
    // device, and one that has gone has no device to open.
    if (! deviceOpen && ! isDeviceOpen (manager) && SoundServerCheck::mayCallDevices (manager, skippedCheck)
        && ! wantedServerAway())
        ++outputPinFailCount;
    return true;
}

bool OutputDevicePin::noticeDeviceClosedUnderIt (const juce::AudioDeviceManager& manager)
{
    auto* device = manager.getCurrentAudioDevice();
    const auto closed = device != nullptr && ! device->isOpen();
    if (! closed || std::exchange (sawDeviceClosed, closed))
    {
        sawDeviceClosed = closed;
        return false;
    }
    logLine ("Audio output: \"" + device->getName() + "\" was closed by its sound server");
    return true;
}

void OutputDevicePin::forgetAttempts()
{
    outputPinFailCount = 0;
    lastOutputAttempt.clear();
}

void OutputDevicePin::forgetAttemptsOnceAServerReturned()
{
    if (serverReturns.aServerReturned())
        forgetAttempts();
}

// Builds that had no pin followed the system default; keeping the device they left open means an
// upgrade does not move the user's sound elsewhere. The output may have opened, and its status been
// logged as following the default, before the adoption (a sound server that answers only after the
// start): the status follows the adoption again, so that the log's last word names the pin.
void OutputDevicePin::adoptOpenDeviceIfPending (const juce::AudioDeviceManager& manager)
{
    const auto name = manager.getAudioDeviceSetup().outputDeviceName;
    if (! processor.settings.adoptOutputPinPending || name.isEmpty())
        return;

    processor.settings.adoptOutputPinPending = false;
    processor.settings.audioOutputDevicePin = name;
    processor.saveGlobalPrefs();
    logLine ("Audio output: adopted '" + name + "' as the pin (upgrade from a build with no pin; following the "
             "system default here would have moved the user).");
    if (statusLogged)
        logStatus (manager);
}

juce::String OutputDevicePin::resolveWanted (const juce::StringArray& names, juce::AudioIODeviceType& type,
                                             int& defaultIndex) const
{
    if (names.isEmpty())
        return {};

    const auto& pin = processor.settings.audioOutputDevicePin;
    if (pin.isNotEmpty() && names.contains (pin))
        return pin;

    defaultIndex = type.getDefaultDeviceIndex (false);
    return juce::isPositiveAndBelow (defaultIndex, names.size()) ? names[defaultIndex] : names[0];
}
