#pragma once
#include "instruments/hosting/PluginFiles.h"
#include "instruments/scanning/ScanEnvironment.h"
#include "tests/instruments/hosting/HostingTestSupport.h"

#include <cstring>
#include <sys/stat.h>
#include <unistd.h>

// Helpers of the scanning tests: the scan environment pointed at the temporary home's VST3
// folder and a helper of the test's choice, the fixture bundles, the helper processes this test
// started, and a recorder of a scan's callbacks.
namespace scantest
{
/** Budgets and thresholds a tenth of the real ones: 3 s a file, 9 s a retried one. */
constexpr double timeScale = 0.1;

inline juce::File vst3Folder()
{
    return juce::File ("~/.vst3");
}

/** How long a helper may take to open its pipe and to answer pings: the program's own 8 s, room
    for a helper starting on a busy machine. Only a test of a helper that never answers waits the
    shortest time. */
constexpr int pingTimeoutMs = 8000;

/** Scans from now look only in ~/.vst3, start this helper (a missing file: none) and take
    the cores for lanes. */
inline void useHelper (const juce::File& helper, int cores = 4, double scale = timeScale)
{
    auto& environment = ScanEnvironment::current();
    environment = ScanEnvironment::standard();
    environment.helperFile = helper;
    environment.physicalCores = [cores] { return cores; };
    environment.searchPath = [] (juce::AudioPluginFormat&) { return juce::FileSearchPath (vst3Folder().getFullPathName()); };
    environment.timeScale = scale;
    environment.pingTimeoutMs = pingTimeoutMs;
}

inline juce::File realHelper()      { return juce::File (SONOLUME_SCANNER_HELPER); }
inline juce::File fixtureWorker()   { return juce::File (FIXTURE_SCAN_WORKER); }
inline juce::File missingHelper()   { return juce::File ("~/no-such-helper"); }

/** The fixture synth copied as name.vst3: "FixtureSynth" plays, "...Crash" crashes its loader,
    "...Hang" never returns. */
inline juce::File installSynth (const juce::String& name)
{
    return hostingtest::installFixture (FIXTURE_SYNTH_BUNDLE, name);
}

/** The fixture effect, with module information that names an effect, as a VST3 SDK of its own
    would write (JUCE 7.0.5 writes none). */
inline juce::File installEffect (bool withModuleInfo = true)
{
    const auto bundle = hostingtest::installFixture (FIXTURE_EFFECT_BUNDLE, "FixtureEffect");
    if (withModuleInfo)
    {
        const auto info = bundle.getChildFile ("Contents/Resources/moduleinfo.json");
        info.getParentDirectory().createDirectory();
        info.replaceWithText (R"({ "Name": "Fixture Effect", "Classes": [ { "Category": "Audio Module Class", "Sub Categories": [ "Fx" ] } ] })");
    }
    return bundle;
}

/** An empty folder that the VST3 format takes for a bundle: enough for the fixture worker. */
inline juce::File makeEmptyBundle (const juce::String& name)
{
    const auto bundle = vst3Folder().getChildFile (name + ".vst3");
    bundle.createDirectory();
    return bundle;
}

/** An executable that is no scan worker: it ends at once. */
inline juce::File makeHelperThatIsNoWorker()
{
    const auto script = juce::File ("~/not-a-worker.sh");
    script.replaceWithText ("#!/bin/sh\nexit 0\n");
    chmod (script.getFullPathName().toRawUTF8(), 0755);
    return script;
}

//==============================================================================
/** The processes of the helper that this process started and that still run (zombies aside). */
inline juce::Array<int> runningHelpers (const juce::File& helper)
{
    juce::Array<int> found;
    for (const auto& entry : juce::File ("/proc").findChildFiles (juce::File::findDirectories, false))
    {
        const auto pid = entry.getFileName().getIntValue();
        if (pid <= 0)
            continue;

        // stat: pid (name) state ppid ...
        const auto stat = entry.getChildFile ("stat").loadFileAsString();
        const auto fields = juce::StringArray::fromTokens (stat.fromLastOccurrenceOf (")", false, false).trim(), false);
        if (fields.size() < 2 || fields[0] == "Z" || fields[1].getIntValue() != (int) getpid())
            continue;

        // cmdline: the arguments, each ended by a 0 byte; the first is the helper's path.
        juce::MemoryBlock commandLine;
        entry.getChildFile ("cmdline").loadFileAsData (commandLine);
        const auto* arguments = static_cast<const char*> (commandLine.getData());
        if (arguments != nullptr
            && juce::String::fromUTF8 (arguments, (int) strnlen (arguments, commandLine.getSize())) == helper.getFullPathName())
            found.add (pid);
    }
    return found;
}

/** Waits (running the message loop) until no helper process runs; false after the time. */
inline bool helpersEnd (const juce::File& helper, int timeoutMs = 2000)
{
    return hostingtest::runUntil ([&helper] { return runningHelpers (helper).isEmpty(); }, timeoutMs);
}

//==============================================================================
/** An initialised ExternalInstrument whose scan callbacks are recorded. */
struct ScanningInstrument
{
    ScanningInstrument()
    {
        ensureLogging();
        instrument = std::make_unique<ExternalInstrument>();
        instrument->initialise();
        instrument->onScanProgress = [this] (int done, int total, const juce::String& inFlight)
        { progress.add (juce::String (done) + "/" + juce::String (total) + (inFlight.isEmpty() ? "" : " " + inFlight)); };
        instrument->onScanFinished = [this] { ++finishedCount; };
    }

    /** Starts the scan and waits until it finished; its log lines. */
    juce::String scan (ScanMode mode, int timeoutMs = 60000)
    {
        const auto logStart = testsupport::readLog().length();
        const auto before = finishedCount;
        instrument->startScan (mode);
        EXPECT_TRUE (hostingtest::runUntil ([this, before] { return finishedCount > before; }, timeoutMs));
        return testsupport::readLog().substring (logStart);
    }

    juce::StringArray instrumentNames() const
    {
        juce::StringArray names;
        for (const auto& type : instrument->listInstruments())
            names.add (type.name);
        return names;
    }

    juce::StringArray blacklist() const { return instrument->knownPlugins.getBlacklistedFiles(); }

    std::unique_ptr<ExternalInstrument> instrument;
    juce::StringArray progress;
    int finishedCount = 0;
};

/** The scan-completed flag of the saved plug-in list. */
inline juce::String savedCompletedFlag()
{
    const auto xml = juce::parseXML (pluginListFile());
    return xml != nullptr ? xml->getStringAttribute ("sonolumeScanCompleted", "(none)") : juce::String ("(no list)");
}

/** The number in the log line's "failed after N s" for the file. */
inline double failedAfterSeconds (const juce::String& log, const juce::String& file)
{
    for (const auto& line : juce::StringArray::fromLines (log))
        if (line.contains ("Scan: failed after ") && line.endsWith (": " + file))
            return line.fromFirstOccurrenceOf ("failed after ", false, false).getDoubleValue();
    return -1.0;
}
} // namespace scantest
