/*
 * Takes each request from the connection thread to the message thread and back out as a reply. The
 * watchdog's deadline is set on arrival and reset once the search returns. A lost connection or a
 * failed send ends the process on the spot.
 */
#include "scanner/ScannerWorker.h"
#include "instruments/scanning/ScanReply.h"

#include <unistd.h>

ScannerWorker::ScannerWorker()
{
    formats.addFormat (new juce::VST3PluginFormat());
}

ScannerWorker::~ScannerWorker() = default;

int ScannerWorker::run (const juce::String& commandLine)
{
    if (! initialiseFromCommandLine (commandLine, scannerWorkerId))
        return 1;

    const auto prefix = "--" + juce::String (scannerWorkerId) + ":";
    // The watchdog gets the text between the prefix and the next space, so "--id:abc --x" would
    // give "abc".
    watchdog.start (commandLine.fromFirstOccurrenceOf (prefix, false, false).upToFirstOccurrenceOf (" ", false, false).trim());
    juce::MessageManager::getInstance()->runDispatchLoop();
    return 0;
}

juce::String ScannerWorker::commandLineOf (int argc, char* argv[])
{
    juce::StringArray arguments;
    for (int i = 1; i < argc; ++i)
        arguments.add (juce::String::fromUTF8 (argv[i]));
    return arguments.joinIntoString (" ");
}

void ScannerWorker::handleMessageFromCoordinator (const juce::MemoryBlock& message)
{
    const auto request = ScanRequest::fromMessage (message);
    if (! request.has_value())
    {
        // An unreadable request still gets its one reply, an empty list.
        reply (juce::OwnedArray<juce::PluginDescription>());
        return;
    }

    // Set before the work is queued, so time spent waiting for the message thread counts against
    // the budget.
    if (request->budgetMs.has_value())
        watchdog.setDeadline (juce::Time::getMillisecondCounterHiRes() + *request->budgetMs);

    juce::MessageManager::callAsync ([this, request = *request] { answer (request); });
}

void ScannerWorker::handleConnectionLost()
{
    // The program closed the pipe, or stopped answering: nobody waits for this process.
    _exit (ScannerWatchdog::programGoneExitCode);
}

void ScannerWorker::answer (const ScanRequest& request)
{
    juce::OwnedArray<juce::PluginDescription> found;
    findTypes (request, found);
    // Must precede the reply: the next request may then arrive and set its own deadline, which a
    // later reset would wipe.
    watchdog.setDeadline (0.0);
    reply (found);
}

void ScannerWorker::findTypes (const ScanRequest& request, juce::OwnedArray<juce::PluginDescription>& found)
{
    for (auto* format : formats.getFormats())
        if (format->getName() == request.formatName)
            format->findAllTypesForFile (found, request.identifier);
}

void ScannerWorker::reply (const juce::OwnedArray<juce::PluginDescription>& types)
{
    if (! sendMessageToCoordinator (makeScanReply (types)))
        handleConnectionLost();
}
