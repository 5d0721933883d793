/*
 * Backs the flag with an eventfd that nothing here reads, so once signalled it stays readable for
 * later polls too.
 */
#include "capture/video/ffmpeg/CancelSignal.h"

#include <cstdint>
#include <sys/eventfd.h>
#include <unistd.h>

CancelSignal::~CancelSignal()
{
    close();
}

bool CancelSignal::open()
{
    close();
    signalled = false;
    fd = ::eventfd (0, EFD_CLOEXEC | EFD_NONBLOCK);
    return fd >= 0;
}

void CancelSignal::signal()
{
    // Set before the write, so a poll woken by the descriptor finds the flag set.
    signalled = true;
    if (fd >= 0)
    {
        const std::uint64_t one = 1;
        [[maybe_unused]] const auto written = ::write (fd, &one, sizeof (one));
    }
}

void CancelSignal::close()
{
    if (fd >= 0)
        ::close (fd);
    fd = -1;
}
