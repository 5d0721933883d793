#include "instruments/scanning/ScanReply.h"
#include "instruments/scanning/WorkerReaper.h"
#include "tests/instruments/scanning/ScanningTestSupport.h"

#include <gtest/gtest.h>

// The scanner helper SonolumePluginScanner as the program meets it: a process that answers each
// request once and ends itself when the program lets go of it or a request outlives its budget.
namespace
{
using scantest::realHelper;

/** Waits for the worker's reply while the message loop runs (JUCE reports some losses there). */
ScannerSuperprocess::Reply awaitReply (ScannerSuperprocess& worker, int timeoutMs = 20000)
{
    ScannerSuperprocess::Reply reply;
    hostingtest::runUntil ([&]
    {
        reply = worker.waitForReply();
        return reply.kind != ReplyKind::nothingYet;
    }, timeoutMs);
    return reply;
}

juce::Array<juce::PluginDescription> typesIn (const ScanRequest& request, const ScannerSuperprocess::Reply& reply)
{
    EXPECT_EQ (reply.kind, ReplyKind::replyArrived) << request.identifier;
    return typesAnswering (request, reply.xml.get());
}

/** Starts the helper on a request for the hanging fixture and waits until the plug-in hangs. */
std::unique_ptr<ScannerSuperprocess> helperHungInAPlugIn (std::optional<int> budgetMs)
{
    const auto calls = hostingtest::fixtureCallLog();
    const auto hanger = scantest::installSynth ("FixtureSynthHang");
    auto worker = launchScannerWorker (realHelper(), scantest::pingTimeoutMs);
    EXPECT_TRUE (worker->deliver ({ "VST3", hanger.getFullPathName(), budgetMs }));
    EXPECT_TRUE (hostingtest::runUntil ([&] { return calls.loadFileAsString().contains ("construct Fixture Synth from FixtureSynthHang"); }));
    EXPECT_EQ (scantest::runningHelpers (realHelper()).size(), 1);
    return worker;
}
} // namespace

TEST (ScannerHelper, AnswersEachRequestWithOneReply)
{
    ensureLogging();
    const auto synth = scantest::installSynth ("FixtureSynth").getFullPathName();
    const auto effect = scantest::installEffect().getFullPathName();
    auto worker = launchScannerWorker (realHelper(), scantest::pingTimeoutMs);

    const ScanRequest synthRequest { "VST3", synth, 20000 };
    ASSERT_TRUE (worker->deliver (synthRequest));
    const auto synthTypes = typesIn (synthRequest, awaitReply (*worker));
    ASSERT_EQ (synthTypes.size(), 1);
    EXPECT_EQ (synthTypes[0].name, "Fixture Synth");
    EXPECT_TRUE (synthTypes[0].isInstrument);
    EXPECT_EQ (synthTypes[0].numOutputChannels, 2);

    // The same worker, a request without a budget.
    const ScanRequest effectRequest { "VST3", effect, std::nullopt };
    ASSERT_TRUE (worker->deliver (effectRequest));
    const auto effectTypes = typesIn (effectRequest, awaitReply (*worker));
    ASSERT_EQ (effectTypes.size(), 1);
    EXPECT_EQ (effectTypes[0].name, "Fixture Effect");
    EXPECT_FALSE (effectTypes[0].isInstrument);

    // A format it does not know, a file that holds nothing and a message that is no request:
    // a reply without types each time.
    for (const auto& request : { ScanRequest { "NoSuchFormat", synth, 5000 }, ScanRequest { "VST3", "/nowhere/x.vst3", 5000 } })
    {
        ASSERT_TRUE (worker->deliver (request));
        const auto reply = awaitReply (*worker);
        ASSERT_EQ (reply.kind, ReplyKind::replyArrived) << request.identifier;
        ASSERT_NE (reply.xml, nullptr);
        EXPECT_EQ (reply.xml->getNumChildElements(), 0) << request.formatName << " " << request.identifier;
    }

    ASSERT_TRUE (worker->sendMessageToWorker ({ "garbage", 7 }));
    const auto refused = awaitReply (*worker);
    ASSERT_EQ (refused.kind, ReplyKind::replyArrived);
    ASSERT_NE (refused.xml, nullptr);
    EXPECT_EQ (refused.xml->getNumChildElements(), 0);

    // One reply each: nothing more comes.
    EXPECT_EQ (awaitReply (*worker, 500).kind, ReplyKind::nothingYet);
    worker.reset();
    EXPECT_TRUE (scantest::helpersEnd (realHelper()));
}

TEST (ScannerHelper, ARetiredHelperHungInAPlugInIsGoneWithinASecond)
{
    auto worker = helperHungInAPlugIn (60000);
    const auto retiredAt = juce::Time::getMillisecondCounterHiRes();
    retireWorker (std::move (worker));
    EXPECT_TRUE (scantest::helpersEnd (realHelper(), 5000));
    EXPECT_LT (juce::Time::getMillisecondCounterHiRes() - retiredAt, 1000.0);
}

TEST (ScannerHelper, EndsItselfOnceARequestOutlivesItsBudget)
{
    const auto sentAt = juce::Time::getMillisecondCounterHiRes();
    auto worker = helperHungInAPlugIn (1500);
    EXPECT_TRUE (scantest::helpersEnd (realHelper(), 10000));
    const auto endedAfter = juce::Time::getMillisecondCounterHiRes() - sentAt;
    EXPECT_GT (endedAfter, 1400.0);
    EXPECT_LT (endedAfter, 4000.0);

    // The program's side then sees the connection lost.
    EXPECT_EQ (awaitReply (*worker, 10000).kind, ReplyKind::connectionLost);
}
