/*
 * Answers a plug-in list's request for one file at a time through a helper process, or loads the
 * file in this process when there is no helper. The worker is launched when first needed and kept
 * while it answers. After a request is delivered, short waits alternate with checks for a stopped
 * job and a passed deadline. A refused request, lost connection or missed deadline gives the
 * worker up, so the next file launches another.
 */
#include "instruments/scanning/OutOfProcessScanner.h"
#include "instruments/scanning/ScanBudgets.h"
#include "instruments/scanning/ScanReply.h"
#include "instruments/scanning/WorkerReaper.h"

OutOfProcessScanner::OutOfProcessScanner (const ScanEnvironment& environmentToUse)
    : environment (environmentToUse), helperAvailable (environment.helperFile.existsAsFile())
{
}

OutOfProcessScanner::~OutOfProcessScanner() = default;

bool OutOfProcessScanner::findPluginTypesFor (juce::AudioPluginFormat& format, juce::OwnedArray<juce::PluginDescription>& results,
                                              const juce::String& identifier)
{
    if (! helperAvailable)
    {
        format.findAllTypesForFile (results, identifier);
        return true;
    }

    if (worker == nullptr)
        worker = launchScannerWorker (environment.helperFile, environment.getPingTimeoutMs());

    const ScanRequest request { format.getName(), identifier, std::nullopt };
    if (! worker->deliver (request))
    {
        worker.reset();
        return false;
    }

    // Counted from after the delivery, so the time a new worker takes to launch is not charged to
    // the file.
    const auto deadlineMs = environment.now() + environment.scaled (scanbudgets::outOfProcessReplyMs);
    for (;;)
    {
        if (shouldExit())
            return true;

        const auto reply = worker->waitForReply();
        if (reply.kind == ReplyKind::replyArrived)
        {
            for (const auto& type : typesAnswering (request, reply.xml.get()))
                results.add (new juce::PluginDescription (type));
            return true;
        }

        if (reply.kind == ReplyKind::connectionLost)
        {
            worker.reset();
            return false;
        }

        // Looked at only after a wait without a reply, so an answer arriving in the last wait
        // still counts.
        if (environment.now() >= deadlineMs)
        {
            retireWorker (std::move (worker));
            return false;
        }
    }
}

void OutOfProcessScanner::scanFinished()
{
    worker.reset();
}
