#pragma once
#include "instruments/hosting/DeadMansPedal.h"
#include "instruments/scanning/ScanEnvironment.h"
#include "instruments/scanning/ScanFile.h"
#include "instruments/scanning/ScannerSuperprocess.h"

#include <atomic>
#include <thread>

/** A time in the scan's log lines: seconds with one decimal. */
juce::String scanSecondsText (double milliseconds);

// One scan through scanner helpers: lane threads take the files one at a time, each hands its
// file to its own helper process with a time budget, adds what the helper found to the plug-in
// list, and keeps the dead man's pedal, so that a file that crashes or hangs its helper ends up
// blacklisted instead of taking the program down. The message thread's timer reads the
// progress; destroying the session stops the lanes within one wait for a reply and joins them.
class ScanSession
{
public:
    ScanSession (juce::KnownPluginList& pluginList, const ScanEnvironment& environment, const juce::File& pedalFile,
                 std::vector<ScanFile> filesToScan, const juce::StringArray& filesThatFailedBefore, int lanes);
    ~ScanSession();

    /** The physical cores less two, from two to six. */
    static int laneCountFor (int physicalCores);

    /** Starts one thread per lane. */
    void startLanes();

    //==============================================================================
    // Any thread.

    /** Sets what the lane is loading, from now; an empty file when it loads nothing. Lanes out
        of range are ignored. */
    void setInFlight (int lane, const juce::String& file);

    /** The files being loaded, each as its name and the whole seconds it has taken, in text
        order; past the first two only their count: "a.vst3 (1 s), b.vst3 (3 s), +1 more". */
    juce::String getInFlightText() const;

    int getDoneCount() const noexcept { return doneCount.load(); }
    /** Set by the last lane to end. */
    bool isFinished() const noexcept { return finished.load(); }
    /** A freshly launched helper refused a request. */
    bool isHelperBroken() const noexcept { return helperBroken.load(); }
    /** The files that crashed or hung their helper. */
    juce::StringArray getFailed() const;

private:
    //==============================================================================
    enum class Outcome
    {
        reply,
        connectionLost,
        timedOut,
        cancelled
    };

    struct InFlightSlot
    {
        juce::String file;
        double startMs = 0.0;
    };

    void runLane (int lane);
    /** Loads one file through the lane's worker; false when the helper is broken. */
    bool scanFile (int lane, size_t index, std::unique_ptr<ScannerSuperprocess>& worker);
    /** Hands the request to the lane's worker, launching one when there is none, and once more
        to a new one when a kept worker is gone and the budget lasts. */
    bool deliver (const ScanRequest& request, std::unique_ptr<ScannerSuperprocess>& worker, double deadlineMs);
    Outcome awaitReply (ScannerSuperprocess& worker, double deadlineMs, std::unique_ptr<juce::XmlElement>& replyXml);
    void addTypes (const ScanRequest& request, const juce::XmlElement* replyXml);
    void recordFailure (const juce::String& identifier, Outcome outcome, double sentMs, bool retry);
    void removeFromPedal (const juce::String& identifier);

    //==============================================================================
    juce::KnownPluginList& pluginList;
    const ScanEnvironment environment;
    const std::vector<ScanFile> files;
    const int total;
    const juce::StringArray failedBefore;
    const int laneCount;

    mutable std::mutex inFlightLock;
    std::vector<InFlightSlot> inFlight;

    std::atomic<juce::uint64> nextIndex { 0 };
    std::atomic<int> doneCount { 0 };
    std::atomic<int> finishedLanes { 0 };
    std::atomic<bool> cancelled { false };
    std::atomic<bool> finished { false };
    std::atomic<bool> helperBroken { false };

    /** Guards the pedal, its file and failed; never held with inFlightLock. */
    mutable std::mutex pedalLock;
    DeadMansPedal pedal;
    juce::StringArray failed;

    std::vector<std::thread> lanes;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (ScanSession)
};
