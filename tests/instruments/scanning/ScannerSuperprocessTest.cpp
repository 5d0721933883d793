#include "instruments/scanning/ScanReply.h"
#include "instruments/scanning/WorkerReaper.h"
#include "tests/instruments/scanning/ScanningTestSupport.h"

#include <gtest/gtest.h>

#include <thread>

// The program's side of a scan worker, without a process: what the connection thread hands the
// waiting lane, and the reaper.
namespace
{
juce::MemoryBlock replyWithOneType()
{
    juce::OwnedArray<juce::PluginDescription> types;
    types.add (new juce::PluginDescription());
    types[0]->name = "One";
    return makeScanReply (types);
}

enum class Ending
{
    noWorkers,
    workersRetired,
    oneWorkerLeaked
};

/** The state letters ("R", "S", ...) of this process's threads of that name. */
juce::StringArray statesOfThreadsNamed (const juce::String& name)
{
    juce::StringArray states;
    for (const auto& task : juce::File ("/proc/self/task").findChildFiles (juce::File::findDirectories, false))
        if (task.getChildFile ("comm").loadFileAsString().trim() == name)
            states.add (task.getChildFile ("stat").loadFileAsString().fromLastOccurrenceOf (")", false, false).trim().substring (0, 1));
    return states;
}

bool hasThreadNamed (const juce::String& name)
{
    return ! statesOfThreadsNamed (name).isEmpty();
}

// The system keeps the first 15 bytes of "Sonolume Scan Worker Reaper".
const juce::String reaperName ("Sonolume Scan W");

// Run in a child process by leakReportsAtExit.
void useWorkers (Ending ending)
{
    ensureLogging();
    if (ending == Ending::noWorkers)
        return;

    const auto worker = scantest::fixtureWorker();
    for (int i = 0; i < 2; ++i)
        retireWorker (launchScannerWorker (worker, scantest::pingTimeoutMs));
    if (ending == Ending::oneWorkerLeaked)
        std::make_unique<ScannerSuperprocess>().release();

    // A helper ends once the reaper closed its pipe. The reaper, a background thread that a busy
    // machine may hold back, then waits for its pipes' threads to end; once they are gone and it
    // sleeps, only the last steps of its teardown are left, which the grace leaves room for.
    if (! scantest::helpersEnd (worker, 10000))
        std::exit (3);
    const auto reaperWaits = []
    {
        return ! hasThreadNamed ("JUCE IPC") && ! hasThreadNamed ("IPC ping") && statesOfThreadsNamed (reaperName) == juce::StringArray ("S");
    };
    for (int waited = 0; ! reaperWaits(); waited += 5)
    {
        if (waited > 10000)
            std::exit (4);
        juce::Thread::sleep (5);
    }
    juce::Thread::sleep (200);
}

int leakReportsAtExit (Ending ending)
{
    return testsupport::leakReportsAtExit ([ending] { useWorkers (ending); });
}
} // namespace

TEST (ScannerSuperprocess, ALostConnectionWinsOverAReplyThatCameWithIt)
{
    ScannerSuperprocess worker;
    worker.handleMessageFromWorker (replyWithOneType());
    worker.handleConnectionLost();

    const auto lost = worker.waitForReply();
    EXPECT_EQ (lost.kind, ReplyKind::connectionLost);

    // Both were taken: the next wait sees nothing for one slice.
    const auto start = juce::Time::getMillisecondCounterHiRes();
    const auto nothing = worker.waitForReply();
    EXPECT_EQ (nothing.kind, ReplyKind::nothingYet);
    EXPECT_EQ (nothing.xml, nullptr);
    EXPECT_GE (juce::Time::getMillisecondCounterHiRes() - start, 45.0);
}

TEST (ScannerSuperprocess, HandsTheWaiterTheParsedReplyOrNothingForTextThatIsNotSafe)
{
    ScannerSuperprocess worker;
    std::thread connection ([&worker]
    {
        juce::Thread::sleep (10);
        worker.handleMessageFromWorker (replyWithOneType());
    });
    const auto reply = worker.waitForReply();
    connection.join();
    ASSERT_EQ (reply.kind, ReplyKind::replyArrived);
    ASSERT_NE (reply.xml, nullptr);
    EXPECT_EQ (reply.xml->getNumChildElements(), 1);

    for (const std::string text : { "", "not XML", "<PLUGINS><?x?>text</PLUGINS>" })
    {
        worker.handleMessageFromWorker ({ text.data(), text.size() });
        const auto unreadable = worker.waitForReply();
        EXPECT_EQ (unreadable.kind, ReplyKind::replyArrived) << text;
        EXPECT_EQ (unreadable.xml, nullptr) << text;
    }
}

TEST (ScannerSuperprocess, DeliversNothingToAWorkerThatWasNeverLaunched)
{
    ScannerSuperprocess worker;
    EXPECT_FALSE (worker.deliver ({ "VST3", "/p/a.vst3", 31500 }));
}

TEST (WorkerReaper, RetiringNothingStartsNoThreadAndAWorkerStartsOne)
{
    retireWorker (nullptr);
    EXPECT_FALSE (hasThreadNamed (reaperName));

    retireWorker (std::make_unique<ScannerSuperprocess>());
    EXPECT_TRUE (hostingtest::runUntil ([&] { return hasThreadNamed (reaperName); }, 2000));
}

TEST (WorkerReaper, LeavesNothingForTheLeakDetectorAtExit)
{
    const auto withoutWorkers = leakReportsAtExit (Ending::noWorkers);
    EXPECT_EQ (leakReportsAtExit (Ending::workersRetired), withoutWorkers);
    // The check sees a leak when there is one.
    EXPECT_GT (leakReportsAtExit (Ending::oneWorkerLeaked), withoutWorkers);
}
