/*
 * Runs one helper process from launch to teardown and turns the handlers' callbacks into replies
 * that a lane can wait for. The handlers store the parsed document or the loss under the lock and
 * wake the waiter, which takes what is there and resets the flags. The destructor kills the worker
 * before it waits for the process.
 */
#include "instruments/scanning/ScannerSuperprocess.h"
#include "engine/support/ChildReaper.h"
#include "instruments/scanning/ScanBudgets.h"
#include "instruments/scanning/ScanReply.h"

std::unique_ptr<ScannerSuperprocess> launchScannerWorker (const juce::File& helperFile, int pingTimeoutMs)
{
    auto worker = std::make_unique<ScannerSuperprocess>();
    worker->process = childreaper::startedChild ([&worker, &helperFile, pingTimeoutMs]
    {
        worker->launched = worker->launchWorkerProcess (helperFile, scannerWorkerId, pingTimeoutMs, 0);
    });
    return worker;
}

ScannerSuperprocess::~ScannerSuperprocess()
{
    killWorkerProcess();
    // Told to end, the helper is waited for there: JUCE forgets it.
    childreaper::waitFor (process);
}

bool ScannerSuperprocess::deliver (const ScanRequest& request)
{
    // JUCE asserts when asked to send without a connection.
    return launched && sendMessageToWorker (request.toMessage());
}

ScannerSuperprocess::Reply ScannerSuperprocess::waitForReply()
{
    std::unique_lock hold (lock);
    if (! wake.wait_for (hold, std::chrono::milliseconds (scanbudgets::replySliceMs), [this] { return connectionLost || replyArrived; }))
        return {};

    Reply reply;
    reply.kind = connectionLost ? ReplyKind::connectionLost : ReplyKind::replyArrived;
    reply.xml = std::move (replyXml);
    // Cleared as they are taken, so one reply or loss is reported once and the next call waits
    // afresh.
    connectionLost = replyArrived = false;
    return reply;
}

void ScannerSuperprocess::handleMessageFromWorker (const juce::MemoryBlock& message)
{
    // Parsed before the lock is taken, so that a long document does not hold up the waiting
    // thread.
    auto xml = parseScanReply (message);
    {
        const std::lock_guard hold (lock);
        replyXml = std::move (xml);
        replyArrived = true;
    }
    wake.notify_all();
}

void ScannerSuperprocess::handleConnectionLost()
{
    {
        const std::lock_guard hold (lock);
        connectionLost = true;
    }
    wake.notify_all();
}
