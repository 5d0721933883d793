#pragma once
#include <juce_core/juce_core.h>

#include <fcntl.h>
#include <unistd.h>

// The most memory the process has held at once, as the kernel counts it: to show that a piece of
// work kept within a bound, whatever it was given.
namespace testsupport
{
/** From now, the peak counts only what the process holds now and will hold. */
inline bool resetPeakMemory()
{
    const auto fd = ::open ("/proc/self/clear_refs", O_WRONLY | O_CLOEXEC);
    const auto written = fd >= 0 && ::write (fd, "5", 1) == 1;
    if (fd >= 0)
        ::close (fd);
    return written;
}

/** The most resident memory, in bytes, since the process started or the peak was last reset. */
inline juce::int64 peakMemory()
{
    const auto status = juce::File ("/proc/self/status").loadFileAsString();
    return status.fromFirstOccurrenceOf ("VmHWM:", false, false).trim().getLargeIntValue() * 1024;
}

/** The memory the process holds now, in bytes. */
inline juce::int64 residentMemory()
{
    const auto status = juce::File ("/proc/self/status").loadFileAsString();
    return status.fromFirstOccurrenceOf ("VmRSS:", false, false).trim().getLargeIntValue() * 1024;
}
} // namespace testsupport
