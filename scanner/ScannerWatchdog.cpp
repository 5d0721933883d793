#include "scanner/ScannerWatchdog.h"

#include <fcntl.h>
#include <unistd.h>

namespace
{
constexpr int checkPeriodMs = 50;
} // namespace

ScannerWatchdog::~ScannerWatchdog()
{
    stopping = true;
    if (thread.joinable())
        thread.join();
}

void ScannerWatchdog::start (const juce::String& pipeName)
{
    thread = std::thread ([this, pipeName] { run (pipeName); });
}

bool ScannerWatchdog::isProgramReading (const juce::String& pipeName)
{
    // JUCE 7 makes a pipe of two FIFOs in /tmp; the program reads the one ending in "_in" and
    // removes both when it closes the pipe. Opening a FIFO to write without blocking fails when
    // nobody reads it: after the program closed it, or died.
    const auto fifo = "/tmp/" + juce::File::createLegalFileName (pipeName) + "_in";
    const auto descriptor = ::open (fifo.toRawUTF8(), O_WRONLY | O_NONBLOCK);
    if (descriptor < 0)
        return false;

    ::close (descriptor);
    return true;
}

void ScannerWatchdog::run (const juce::String& pipeName)
{
    while (! stopping)
    {
        if (! isProgramReading (pipeName))
            _exit (programGoneExitCode);

        const auto limit = deadline.load();
        if (limit > 0.0 && juce::Time::getMillisecondCounterHiRes() >= limit)
            _exit (budgetPassedExitCode);

        std::this_thread::sleep_for (std::chrono::milliseconds (checkPeriodMs));
    }
}
