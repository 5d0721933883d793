/*
 * Scans plug-in files into knownPlugins and keeps its blacklist in step. startScan settles the
 * blacklist, has collectScanFiles choose the files and starts the timer; from then on each tick
 * advances the scan, through the session when there is one and otherwise by loading a file right
 * here. The scanning flag blocks a second start and is cleared before the final save and
 * onScanFinished. Saves during a scan mark the list as not completed, so an interrupted scan can
 * be told from a finished one.
 */
#include "engine/support/Log.h"
#include "instruments/hosting/DeadMansPedal.h"
#include "instruments/hosting/ExternalInstrument.h"
#include "instruments/hosting/PluginFiles.h"
#include "instruments/scanning/InstrumentBundle.h"
#include "instruments/scanning/ScanBudgets.h"
#include "instruments/scanning/ScanSession.h"

// Scans that fill the plug-in list: in lanes of scanner helpers, or in this process one file
// per timer tick when the helper is missing.

namespace
{
/** Whether a fast scan loads the file: one that may hold an instrument. */
bool mayHoldInstrument (const juce::String& formatName, const juce::String& identifier)
{
    // Fast scans take only the AudioUnit identifiers under Synths; thorough scans never ask this
    // function.
    if (formatName == "AudioUnit")
        return identifier.startsWith ("AudioUnit:Synths/");
    if (formatName == "VST3")
        return isInstrumentBundle (identifier);
    return true;
}

juce::String retriedBudgetSeconds()
{
    return juce::String ((int) (scanbudgets::retriedFileMs / 1000.0));
}
} // namespace

void ExternalInstrument::startScan (ScanMode mode)
{
    JUCE_ASSERT_MESSAGE_MANAGER_IS_LOCKED
    if (scanning)
        return;

    pedalFile = deadMansPedalFile();
    const auto pedalLines = DeadMansPedal::readLines (pedalFile);
    // Gathered before either branch below changes the blacklist or deletes the pedal, because a
    // thorough scan still has to tell the session which files failed earlier.
    auto failedBefore = knownPlugins.getBlacklistedFiles();
    failedBefore.mergeArray (pedalLines);

    if (mode == ScanMode::thorough)
    {
        knownPlugins.clearBlacklistedFiles();
        pedalFile.deleteFile();
    }
    else
    {
        // A name still in the pedal belongs to a load that never finished; blacklisting it makes
        // collectScanFiles leave it out of this scan.
        for (const auto& line : pedalLines)
            knownPlugins.addToBlacklist (line);
    }

    auto files = collectScanFiles (mode);
    scanFileTotal = (int) files.size();
    // With nothing to load, onScanFinished runs before startScan returns, and neither scanning nor
    // the timer is ever set.
    if (files.empty())
    {
        savePluginList (true);
        if (onScanFinished)
            onScanFinished();
        return;
    }

    scanning = true;
    scanStartMs = lastProgressLogMs = lastListSaveMs = scanEnvironment.now();
    const auto counts = juce::String (files.size()) + " to load, " + juce::String (cachedCount) + " cached, " + juce::String (skippedCount)
                      + " skipped as non-instruments";

    if (! helperAvailable)
    {
        logLine ("Scan started (in-process fallback, no helper): " + counts);
        inProcessFiles = std::move (files);
        inProcessIndex = 0;
        startTimer (scanbudgets::inProcessScanTimerMs);
        return;
    }

    const auto lanes = ScanSession::laneCountFor (scanEnvironment.physicalCores());
    logLine ("Scan started (" + juce::String (mode == ScanMode::thorough ? "thorough" : "fast") + "): " + counts + ", " + juce::String (lanes)
             + " lanes");

    // Only a thorough scan can count any here: a fast one has already left out everything in
    // failedBefore. The count must precede the move of files into the session.
    const auto retries = std::count_if (files.begin(), files.end(), [&failedBefore] (const ScanFile& f) { return failedBefore.contains (f.identifier); });
    if (retries >= 1)
        logLine ("Scan: " + juce::String (retries) + " of these failed before -- giving them a longer " + retriedBudgetSeconds()
                 + " s budget, since a previous timeout usually means a big sample instrument was starved rather than broken.");

    session.reset();
    session = std::make_unique<ScanSession> (knownPlugins, scanEnvironment, pedalFile, std::move (files), failedBefore, lanes);
    session->startLanes();
    startTimer (scanbudgets::helperScanTimerMs);
}

std::vector<ScanFile> ExternalInstrument::collectScanFiles (ScanMode mode)
{
    cachedCount = skippedCount = 0;
    const bool fast = mode == ScanMode::fast;
    const auto blacklist = knownPlugins.getBlacklistedFiles();

    std::vector<ScanFile> files;
    for (auto* format : formatManager.getFormats())
    {
        const auto formatName = format->getName();
        for (const auto& identifier : format->searchPathsForPlugins (scanEnvironment.searchPath (*format), true, false))
        {
            // The order of the tests decides the counts, and a blacklisted file that gets past the
            // first two enters neither. Of ten files in a fast scan, three without an instrument,
            // four up to date and one blacklisted give skippedCount 3, cachedCount 4 and two files
            // to load.
            if (fast && ! mayHoldInstrument (formatName, identifier))
                ++skippedCount;
            else if (knownPlugins.isListingUpToDate (identifier, *format))
                ++cachedCount;
            else if (! (fast && blacklist.contains (identifier)))
                files.push_back ({ format, identifier });
        }
    }
    return files;
}

//==============================================================================
void ExternalInstrument::timerCallback()
{
    if (! scanning)
        stopTimer();
    else if (session == nullptr)
        stepInProcessScan();
    else
        watchHelperScan();
}

void ExternalInstrument::stepInProcessScan()
{
    const auto now = scanEnvironment.now();
    // The end is noticed one tick after the last load, so three files take four ticks.
    if (inProcessIndex >= (int) inProcessFiles.size())
    {
        inProcessFiles.clear();
        scanning = false;
        stopTimer();
        logLine ("Scan finished in " + scanSecondsText (now - scanStartMs) + " s (in-process): " + juce::String (listInstruments().size())
                 + " instruments available");
        savePluginList (true);
        if (onScanFinished)
            onScanFinished();
        return;
    }

    // The index moves on before the load, so the progress call below reports 1 of 3 after the
    // first of three files.
    const auto file = inProcessFiles[(size_t) inProcessIndex++];
    // Whatever takes the process down while it loads stays in the pedal for the next fast scan.
    DeadMansPedal pedal (pedalFile);
    pedal.read();
    pedal.markStarted (file.identifier);

    juce::OwnedArray<juce::PluginDescription> found;
    file.format->findAllTypesForFile (found, file.identifier);
    for (const auto* type : found)
        knownPlugins.addType (*type);
    pedal.markFinished (file.identifier);

    // The value of now dates from before the load, so the time a slow file took counts only at the
    // next tick.
    if (now - lastListSaveMs > scanEnvironment.scaled (scanbudgets::listSaveMs))
    {
        lastListSaveMs = now;
        savePluginList (false);
    }
    if (onScanProgress)
        onScanProgress (inProcessIndex, scanFileTotal, {});
}

void ExternalInstrument::watchHelperScan()
{
    const auto now = scanEnvironment.now();
    // Read before the count, so that a finished scan's count is the last one.
    const bool finished = session->isFinished();
    const auto done = session->getDoneCount();
    const auto inFlight = session->getInFlightText();
    if (onScanProgress)
        onScanProgress (done, scanFileTotal, inFlight);

    if (now - lastProgressLogMs > scanEnvironment.scaled (scanbudgets::stillRunningLogMs))
    {
        lastProgressLogMs = now;
        logLine ("Scan: still running -- " + juce::String (done) + "/" + juce::String (scanFileTotal) + " done; in flight: "
                 + (inFlight.isEmpty() ? juce::String ("(nothing)") : inFlight));
    }

    if (! finished)
    {
        if (now - lastListSaveMs > scanEnvironment.scaled (scanbudgets::listSaveMs))
        {
            lastListSaveMs = now;
            savePluginList (false);
        }
        return;
    }

    // Both results are copied out before the session is destroyed. A broken helper says nothing
    // about the files, so none is blacklisted and the list is saved as not completed.
    const auto failed = session->getFailed();
    const bool helperBroken = session->isHelperBroken();
    if (helperBroken)
        logLine ("Scan: scanner helper failed to launch -- aborting scan without blacklisting anything. Check that SonolumePluginScanner "
                 "is present next to the app executable and is signed.");
    else
        for (const auto& file : failed)
            knownPlugins.addToBlacklist (file);

    // Cleared ahead of the callbacks, so that onScanFinished may start another scan at once.
    session.reset();
    scanning = false;
    stopTimer();
    logLine ("Scan finished in " + scanSecondsText (now - scanStartMs) + " s: " + juce::String (done) + "/" + juce::String (scanFileTotal)
             + " processed, " + juce::String (failed.size()) + " failed, " + juce::String (listInstruments().size()) + " instruments available");
    savePluginList (! helperBroken);
    if (onScanProgress)
        onScanProgress (scanFileTotal, scanFileTotal, {});
    if (onScanFinished)
        onScanFinished();
}

void ExternalInstrument::abandonScan()
{
    stopTimer();
    // Remembered because the flag is cleared before the save; without a running scan the completed
    // flag on disk stays as it was.
    const bool wasScanning = scanning;
    session.reset();
    scanning = false;
    if (wasScanning)
        savePluginList (false);
}
