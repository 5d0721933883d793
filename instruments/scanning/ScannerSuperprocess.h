#pragma once
#include "instruments/scanning/ScanRequest.h"

#include <condition_variable>
#include <mutex>
#include <sys/types.h>

/** What a wait for a scan worker's reply saw. */
enum class ReplyKind
{
    nothingYet = 0,
    replyArrived = 1,
    connectionLost = 2
};

// The program's side of one scanner helper process. JUCE calls the message and loss handlers on
// its connection thread (the loss handler also on the message thread after a ping timeout); one
// lane or scan job at a time sends requests and waits for the replies on its own thread.
class ScannerSuperprocess : public juce::ChildProcessCoordinator
{
public:
    ScannerSuperprocess() = default;
    /** Tears the worker down (kill message, pipe closed) while the handlers can still run, and
        has its process waited for. */
    ~ScannerSuperprocess() override;

    //==============================================================================
    /** Whether the request reached the worker: it was launched and took the message. */
    bool deliver (const ScanRequest& request);

    struct Reply
    {
        ReplyKind kind = ReplyKind::nothingYet;
        /** The reply's document; null when nothing arrived or it did not parse. */
        std::unique_ptr<juce::XmlElement> xml;
    };

    /** Waits at most one slice for a reply or the lost connection, and takes what came. A lost
        connection wins over a reply that came with it. */
    Reply waitForReply();

    //==============================================================================
    void handleMessageFromWorker (const juce::MemoryBlock& message) override;
    void handleConnectionLost() override;

private:
    friend std::unique_ptr<ScannerSuperprocess> launchScannerWorker (const juce::File&, int);

    bool launched = false;
    /** The helper's process, 0 where it is not known. */
    pid_t process = 0;

    std::mutex lock;
    std::condition_variable wake;
    std::unique_ptr<juce::XmlElement> replyXml;
    bool connectionLost = false;
    bool replyArrived = false;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (ScannerSuperprocess)
};

/** Starts the helper as a worker with the id "quillarnpluginscan", without capturing its output.
    The object comes back even when the launch failed; nothing can then be delivered to it. */
std::unique_ptr<ScannerSuperprocess> launchScannerWorker (const juce::File& helperFile, int pingTimeoutMs);
