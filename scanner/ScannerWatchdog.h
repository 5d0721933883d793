#pragma once
#include <juce_core/juce_core.h>

#include <atomic>
#include <thread>

// Ends the scanner helper's process from a thread of its own when the program has closed the
// worker's pipe or a request has outlived its budget. JUCE never kills a worker, and a worker
// acts on the program's kill message only through its message thread, where a hung plug-in may
// sit for ever.
class ScannerWatchdog
{
public:
    ScannerWatchdog() = default;
    ~ScannerWatchdog();

    /** Starts watching the pipe of that name, as the worker's command line gives it. */
    void start (const juce::String& pipeName);

    /** Any thread: the process ends once juce::Time::getMillisecondCounterHiRes passes this
        time; 0 for no limit. */
    void setDeadline (double milliseconds) noexcept { deadline = milliseconds; }

    /** Whether a program still reads the pipe of that name. */
    static bool isProgramReading (const juce::String& pipeName);

    static constexpr int programGoneExitCode = 0;
    static constexpr int budgetPassedExitCode = 3;

private:
    void run (const juce::String& pipeName);

    std::atomic<double> deadline { 0.0 };
    std::atomic<bool> stopping { false };
    std::thread thread;

    JUCE_DECLARE_NON_COPYABLE (ScannerWatchdog)
};
