#include "capture/camera/StopSignal.h"

#include <cerrno>
#include <cstdint>
#include <sys/eventfd.h>
#include <unistd.h>

StopSignal::StopSignal()
    : fd (eventfd (0, EFD_NONBLOCK | EFD_CLOEXEC))
{
    if (fd < 0)
        error = errno;
}

StopSignal::~StopSignal()
{
    if (fd >= 0)
        ::close (fd);
}

void StopSignal::signal()
{
    const std::uint64_t one = 1;
    if (fd >= 0)
    {
        // only a full counter refuses, and that is signalled already
        [[maybe_unused]] const auto written = ::write (fd, &one, sizeof (one));
    }
}

void StopSignal::clear()
{
    std::uint64_t count = 0;
    if (fd >= 0)
    {
        // a signal not given leaves nothing to read
        [[maybe_unused]] const auto read = ::read (fd, &count, sizeof (count));
    }
}
