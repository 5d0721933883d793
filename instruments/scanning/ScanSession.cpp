/*
 * Scans plug-in files in parallel lanes, each a thread that keeps its own helper worker from file
 * to file. Lanes draw files from one shared index, mark each in the pedal, send the request and
 * wait for the reply. An answered file adds its types to the plug-in list and leaves the pedal;
 * one that crashes or times out stays there and joins the failed files. One lock guards the pedal
 * and the failed files together, another the in-flight slots that the progress text reads.
 */
#include "instruments/scanning/ScanSession.h"
#include "engine/support/Log.h"
#include "instruments/scanning/ScanBudgets.h"
#include "instruments/scanning/ScanReply.h"
#include "instruments/scanning/WorkerReaper.h"

juce::String scanSecondsText (double milliseconds)
{
    return juce::String (milliseconds / 1000.0, 1);
}

namespace
{
juce::String wholeSecondsText (double milliseconds)
{
    // Cuts off the fraction: 1999 ms reads as "1".
    return juce::String ((int) (milliseconds / 1000.0));
}
} // namespace

ScanSession::ScanSession (juce::KnownPluginList& list, const ScanEnvironment& environmentToUse, const juce::File& pedalFile,
                          std::vector<ScanFile> filesToScan, const juce::StringArray& filesThatFailedBefore, int lanesToRun)
    : pluginList (list),
      environment (environmentToUse),
      files (std::move (filesToScan)),
      total ((int) files.size()),
      failedBefore (filesThatFailedBefore),
      laneCount (juce::jmax (1, lanesToRun)),
      inFlight ((size_t) laneCount),
      pedal (pedalFile)
{
    // No lane runs yet, so the pedal needs no lock here.
    pedal.read();
}

ScanSession::~ScanSession()
{
    // Set before joining, because lanes look at it between files and between reply waits;
    // otherwise the joins would last until the whole scan was done. The joins keep the members
    // alive for as long as a lane uses them.
    cancelled = true;
    for (auto& lane : lanes)
        lane.join();
}

int ScanSession::laneCountFor (int physicalCores)
{
    // Four cores give 2 lanes, 7 give 5, and 16 would give 14 but are held to 6; a single core
    // still gets 2.
    return juce::jlimit (scanbudgets::fewestLanes, scanbudgets::mostLanes, physicalCores - scanbudgets::coresLeftFree);
}

void ScanSession::startLanes()
{
    // The lane number is captured by value, since the loop changes it while the threads start.
    for (int lane = 0; lane < laneCount; ++lane)
        lanes.emplace_back ([this, lane] { runLane (lane); });
}

//==============================================================================
void ScanSession::runLane (int lane)
{
    std::unique_ptr<ScannerSuperprocess> worker;
    while (! cancelled)
    {
        // Each lane gets a different index, so no entry is scanned twice. Lanes that find nothing
        // left push the index past the end, so progress is counted in doneCount instead.
        const auto index = nextIndex.fetch_add (1);
        if (index >= files.size())
            break;

        const bool helperWorks = scanFile (lane, (size_t) index, worker);
        setInFlight (lane, {});
        ++doneCount;
        if (! helperWorks)
            break;
    }

    retireWorker (std::move (worker));
    setInFlight (lane, {});
    // Lanes that stopped early count too, so the last one to end sets finished, after its worker
    // is retired and its slot emptied.
    if (++finishedLanes == laneCount)
        finished = true;
}

bool ScanSession::scanFile (int lane, size_t index, std::unique_ptr<ScannerSuperprocess>& worker)
{
    const auto& file = files[index];
    const auto& identifier = file.identifier;
    const bool retry = failedBefore.contains (identifier);
    const auto budgetMs = retry ? scanbudgets::retriedFileMs : scanbudgets::fileMs;
    const auto startMs = environment.now();
    // Runs from before the delivery, so launching a worker uses up part of the file's budget. With
    // a time scale of 0.1, the 30 s budget ends after 3 s, though the log line shows the unscaled
    // 30.
    const auto deadlineMs = startMs + environment.scaled (budgetMs);

    setInFlight (lane, identifier);
    logLine ("Scan[" + juce::String (lane) + "] start (" + juce::String (index + 1) + "/" + juce::String (total) + ", budget "
             + wholeSecondsText (budgetMs) + " s" + (retry ? ", RETRY of a previously-failed plugin" : "") + "): " + identifier);
    {
        const std::lock_guard hold (pedalLock);
        // Marked before the request goes out, so the pedal already names the file while the
        // plug-in loads.
        pedal.markStarted (identifier);
    }

    const ScanRequest request { file.format->getName(), identifier,
                                (int) environment.scaled (retry ? scanbudgets::helperRetriedFileMs : scanbudgets::helperFileMs) };
    const auto sentMs = environment.now();
    if (! deliver (request, worker, deadlineMs))
    {
        // The file leaves the pedal and is not added to the failed ones, as the refusal is not
        // held against the plug-in.
        removeFromPedal (identifier);
        helperBroken = true;
        logLine ("Scan[" + juce::String (lane) + "]: a freshly-spawned worker refused the message -- the scanner helper is broken, "
                 "not the plugin. Stopping this lane; nothing will be blacklisted. Last file: " + identifier);
        return false;
    }

    std::unique_ptr<juce::XmlElement> replyXml;
    // A successful delivery leaves a worker in place, so it can be dereferenced here.
    const auto outcome = awaitReply (*worker, deadlineMs, replyXml);
    if (outcome == Outcome::reply)
    {
        addTypes (request, replyXml.get());
        removeFromPedal (identifier);
        const auto tookMs = environment.now() - sentMs;
        if (tookMs > environment.scaled (scanbudgets::slowReplyMs))
            logLine ("Scan: slow plugin (" + scanSecondsText (tookMs) + " s): " + identifier);
    }
    else if (outcome != Outcome::cancelled)
    {
        // The line stays in the pedal; the next file gets a new worker.
        recordFailure (identifier, outcome, sentMs, retry);
        retireWorker (std::move (worker));
    }
    // A crash or timeout also returns true, since the lane can go on with a new worker; false is
    // kept for a request that could not be delivered.
    return true;
}

bool ScanSession::deliver (const ScanRequest& request, std::unique_ptr<ScannerSuperprocess>& worker, double deadlineMs)
{
    // Noted before the launch fills the pointer: a kept worker may have died since its last file,
    // which earns one more try, while a refusal by a new one is final.
    const bool launchedNow = worker == nullptr;
    if (launchedNow)
        worker = launchScannerWorker (environment.helperFile, environment.getPingTimeoutMs());
    if (worker->deliver (request))
        return true;
    if (launchedNow || environment.now() >= deadlineMs)
        return false;

    // The worker kept from the last file is gone: a new one gets the request, once.
    worker.reset();
    worker = launchScannerWorker (environment.helperFile, environment.getPingTimeoutMs());
    return worker->deliver (request);
}

ScanSession::Outcome ScanSession::awaitReply (ScannerSuperprocess& worker, double deadlineMs, std::unique_ptr<juce::XmlElement>& replyXml)
{
    while (! cancelled)
    {
        auto reply = worker.waitForReply();
        if (reply.kind == ReplyKind::connectionLost)
            return Outcome::connectionLost;
        if (reply.kind == ReplyKind::replyArrived)
        {
            // The document may be null when the text did not parse; it still ends the wait as a
            // reply, one with no types.
            replyXml = std::move (reply.xml);
            return Outcome::reply;
        }
        // Checked after the wait, so a reply that is already there wins over a deadline that has
        // just passed.
        if (environment.now() >= deadlineMs)
            return Outcome::timedOut;
    }
    return Outcome::cancelled;
}

void ScanSession::addTypes (const ScanRequest& request, const juce::XmlElement* replyXml)
{
    // The list takes its own lock.
    for (const auto& type : typesAnswering (request, replyXml))
        pluginList.addType (type);
}

void ScanSession::recordFailure (const juce::String& identifier, Outcome outcome, double sentMs, bool retry)
{
    // The caller passes only a lost connection or a timeout, so two texts are enough.
    const auto reason = outcome == Outcome::connectionLost ? "worker died (the plugin crashed it)" : "timed out";
    logLine ("Scan: failed after " + scanSecondsText (environment.now() - sentMs) + " s (" + reason + "): " + identifier);
    if (retry)
        logLine ("Scan: RETRY failed again -- re-blacklisting: " + identifier);

    const std::lock_guard hold (pedalLock);
    failed.addIfNotAlreadyThere (identifier);
}

void ScanSession::removeFromPedal (const juce::String& identifier)
{
    const std::lock_guard hold (pedalLock);
    pedal.markFinished (identifier);
}

//==============================================================================
void ScanSession::setInFlight (int lane, const juce::String& file)
{
    // An empty file name marks the lane as idle, and the progress text skips it.
    const std::lock_guard hold (inFlightLock);
    if (juce::isPositiveAndBelow (lane, (int) inFlight.size()))
        inFlight[(size_t) lane] = { file, environment.now() };
}

juce::String ScanSession::getInFlightText() const
{
    constexpr int namesShown = 2;
    const auto now = environment.now();

    juce::StringArray texts;
    {
        const std::lock_guard hold (inFlightLock);
        // Only the part after the last slash is shown; an identifier without one appears whole.
        for (const auto& slot : inFlight)
            if (slot.file.isNotEmpty())
                texts.add (slot.file.fromLastOccurrenceOf ("/", false, false) + " (" + wholeSecondsText (now - slot.startMs) + " s)");
    }

    // Sorted so that the text does not depend on which lane holds which file.
    texts.sort (false);
    if (texts.size() > namesShown)
    {
        // With five files in flight, two stay and the other three become "+3 more".
        const auto more = texts.size() - namesShown;
        texts.removeRange (namesShown, more);
        texts.add ("+" + juce::String (more) + " more");
    }
    return texts.joinIntoString (", ");
}

juce::StringArray ScanSession::getFailed() const
{
    // The copy is made while the lock is held, so a lane cannot change the list halfway through.
    const std::lock_guard hold (pedalLock);
    return failed;
}
