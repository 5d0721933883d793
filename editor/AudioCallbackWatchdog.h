#pragma once
#include "editor/EditorClock.h"
#include "engine/devices/SoundServerCheck.h"

class AudioPluginAudioProcessor;

// Forces a close and reopen of the standalone program's audio device when its callback stands
// still for 48 heartbeat ticks (a device of JUCE's ALSA types also for the 2 s its thread waits on
// its device before writing on), three times at most until it runs again or its sound server
// returns. A device that has just started, or whose silent sound server answers again, is left
// alone for 5 s from then on the editor's millisecond counter, whatever it plays meanwhile: a
// server's sink may take seconds to take its first blocks, and a server that was held catches up
// with its clients in bursts; not one that failed or whose server has gone, which waits on no sink.
// The device of a server that is silent or not running is left as it is, and no attempt is
// counted; with no device, nothing is restarted. Run by the heartbeat; message thread only.
class AudioCallbackWatchdog
{
public:
    AudioCallbackWatchdog (AudioPluginAudioProcessor& processor, const EditorClock& clock);

    /** One heartbeat tick: follows the callback count and restarts a stalled device when due. */
    void tick();
    /** Forgets the stall and the attempts, as after a wall-clock gap. */
    void reset();

private:
    /** The device has just started, or its server answers again: it is left alone for a while. */
    void giveGrace (juce::uint32 now);
    /** Looks at a device that stands still, every 48 ticks it stands: its grace ends when its I/O
        failed or its server has gone. */
    void lookAtStandingDevice();
    void restartStalledDevice (juce::uint32 now);
    /** How long the device may stand still before a restart: 48 ticks, and JUCE's ALSA devices
        their wait too; its server is asked after it every 48 ticks meanwhile. */
    int stallBoundTicks() const;
    /** The open device stopped playing with an error of its own (JUCE's ALSA device, as the sound
        server it went through ends). */
    bool hasDeviceFailed() const;
    /** The last answer of the device's sound server found that it has gone; asks it again. */
    bool hasDevicesServerGone() const;

    AudioPluginAudioProcessor& audioProcessor;
    const EditorClock& clock;
    juce::uint32 lastCallbackCount = 0, lastPrepareCount = 0;
    /** Ticks since the callback last moved. */
    int stallTicks = 0, restartAttempts = 0;
    /** Each return of a sound server forgets the attempts. */
    SoundServerCheck::ReturnWatch serverReturns;
    bool inGrace = false;
    juce::uint32 graceEnds = 0;
    /** A restart was skipped as the device's sound server did not answer. */
    bool waitingForServer = false;

    JUCE_DECLARE_NON_COPYABLE (AudioCallbackWatchdog)
};
