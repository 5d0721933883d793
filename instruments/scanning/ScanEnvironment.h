#pragma once
#include <juce_audio_processors/juce_audio_processors.h>

// What a plug-in scan takes from the machine: the core count that sizes its lanes, where each
// format looks for plug-ins, the scanner helper, the clock, and the factor that scales every
// budget and threshold of a scan. Tests replace parts of it; each ExternalInstrument copies the
// current one when it is made, so a change reaches only instruments made later. Set on the
// message thread.
struct ScanEnvironment
{
    std::function<int()> physicalCores;
    std::function<juce::FileSearchPath (juce::AudioPluginFormat&)> searchPath;
    /** The helper executable started for each scan worker. */
    juce::File helperFile;
    /** Milliseconds, as juce::Time::getMillisecondCounterHiRes counts them. */
    std::function<double()> clock;
    /** Multiplies every budget and threshold of a scan. */
    double timeScale = 1.0;
    /** How long a scan worker may stay silent before its connection counts as lost. */
    int pingTimeoutMs = 8000;

    //==============================================================================
    /** JUCE pings once a second and counts the peer lost once the timeout's whole seconds passed
        without a message (at once under a second): a shorter timeout loses healthy workers. */
    static constexpr int shortestPingTimeoutMs = 3000;

    /** The ping timeout given to JUCE, never below the shortest one. */
    int getPingTimeoutMs() const noexcept { return juce::jmax (shortestPingTimeoutMs, pingTimeoutMs); }

    /** A budget or threshold of the scan, in this environment's time. */
    double scaled (double milliseconds) const noexcept { return milliseconds * timeScale; }

    double now() const { return clock(); }

    //==============================================================================
    /** The machine's own: physical cores, each format's default locations, the helper beside
        the running program or plug-in library, JUCE's high-resolution counter. */
    static ScanEnvironment standard();

    /** The environment that the next scan copies; the standard one until a test changes it. */
    static ScanEnvironment& current();
};

/** "SonolumePluginScanner" in the folder of the running module: the program file in the
    standalone program, the plug-in's own library file in the plug-in. */
juce::File scannerHelperFile();
