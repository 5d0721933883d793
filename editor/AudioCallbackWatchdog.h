#pragma once
#include "engine/devices/SoundServerCheck.h"

class AudioPluginAudioProcessor;

// Forces a close and reopen of the standalone program's audio device when its callback stands
// still, three times at most until it runs again or its sound server returns. A device that has
// just started, or whose silent sound server answers again, may stand still for longer: a server's
// sink may take seconds to take its first blocks; not one that failed or whose server has gone,
// which waits on no sink. The device of a server that is silent or not running is left as it is,
// and no attempt is counted; with no device, nothing is restarted. Run by the heartbeat; message
// thread only.
class AudioCallbackWatchdog
{
public:
    explicit AudioCallbackWatchdog (AudioPluginAudioProcessor& processor);

    /** One heartbeat tick: follows the callback count and restarts a stalled device when due. */
    void tick();
    /** Forgets the stall and the attempts, as after a wall-clock gap. */
    void reset();

private:
    /** The device has just started, or its server answers again: it may stand still for longer. */
    void giveStartGrace (juce::uint32 callbackCount);
    void restartStalledDevice();
    /** The open device stopped playing with an error of its own (JUCE's ALSA device, as the sound
        server it went through ends). */
    bool hasDeviceFailed() const;
    /** The last answer of the device's sound server found that it has gone; asks it again. */
    bool hasDevicesServerGone() const;

    AudioPluginAudioProcessor& audioProcessor;
    juce::uint32 lastCallbackCount = 0, lastPrepareCount = 0, callbacksAtStart = 0;
    int stallTicks = 0, restartAttempts = 0;
    /** Each return of a sound server forgets the attempts. */
    SoundServerCheck::ReturnWatch serverReturns;
    /** Until the device has played its first second since it started. */
    bool starting = false;
    /** A restart was skipped as the device's sound server did not answer. */
    bool waitingForServer = false;

    JUCE_DECLARE_NON_COPYABLE (AudioCallbackWatchdog)
};
