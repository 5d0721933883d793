#pragma once
#include "instruments/scanning/ScanRequest.h"
#include "scanner/ScannerWatchdog.h"

// The scanner helper's worker: answers each request of the program with exactly one reply, the
// plug-in types that the named format finds in the file. JUCE delivers requests on its
// connection thread; the files are loaded on the message thread, where JUCE's VST3 code expects
// them, so that the connection stays free. The process ends itself when the program goes or a
// request outlives its budget (ScannerWatchdog).
class ScannerWorker : public juce::ChildProcessWorker
{
public:
    ScannerWorker();
    ~ScannerWorker() override;

    /** Connects to the program named on the command line and serves it until the process ends;
        returns 1 at once when the command line names no program. Message thread. */
    int run (const juce::String& commandLine);

    /** The arguments after the program's name, joined as JUCE reads a command line. */
    static juce::String commandLineOf (int argc, char* argv[]);

    //==============================================================================
    void handleMessageFromCoordinator (const juce::MemoryBlock& message) override;
    void handleConnectionLost() override;

protected:
    /** Message thread: the types that the request's format finds in its file. */
    virtual void findTypes (const ScanRequest& request, juce::OwnedArray<juce::PluginDescription>& found);

private:
    void answer (const ScanRequest& request);
    void reply (const juce::OwnedArray<juce::PluginDescription>& types);

    juce::AudioPluginFormatManager formats;
    ScannerWatchdog watchdog;

    JUCE_DECLARE_NON_COPYABLE (ScannerWorker)
};

/** A helper process's whole life: starts JUCE, then makes the worker and runs it. */
template <typename Worker>
int runScannerWorker (int argc, char* argv[])
{
    const juce::ScopedJuceInitialiser_GUI juce;
    Worker worker;
    return worker.run (ScannerWorker::commandLineOf (argc, argv));
}
