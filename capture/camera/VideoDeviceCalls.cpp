/*
 * Carries out the device calls on the real system and turns the -1 and errno convention into a
 * single negative result. The class has no fields, so threads can share one object; descriptors
 * and mappings belong to the caller, who closes and unmaps them.
 */
#include "capture/camera/VideoDeviceCalls.h"

#include <cerrno>
#include <dirent.h>
#include <fcntl.h>
#include <sys/ioctl.h>
#include <sys/mman.h>
#include <unistd.h>

namespace
{
// The kernel names capture, output and metadata nodes alike "/dev/video" + a number.
bool isVideoNodeName (const char* name)
{
    const auto text = juce::String (name);
    // "video0" passes and "video1a" does not. The length test is needed because containsOnly is
    // true for an empty string, which would let plain "video" through.
    return text.startsWith ("video") && text.length() > 5 && text.substring (5).containsOnly ("0123456789");
}

class SystemVideoDeviceCalls final : public VideoDeviceCalls
{
public:
    juce::StringArray nodePaths() override
    {
        juce::StringArray paths;
        if (auto* folder = opendir ("/dev"))
        {
            while (const auto* entry = readdir (folder))
                if (isVideoNodeName (entry->d_name))
                    paths.add ("/dev/" + juce::String (entry->d_name));
            closedir (folder);
        }
        return paths;
    }

    int open (const juce::String& path) override
    {
        // O_NONBLOCK lets a dequeue with no filled buffer return -EAGAIN instead of waiting, and
        // O_CLOEXEC keeps the descriptor out of programs started later.
        const auto fd = ::open (path.toRawUTF8(), O_RDWR | O_NONBLOCK | O_CLOEXEC);
        return fd >= 0 ? fd : -errno;
    }

    int ioctl (int fd, unsigned long request, void* argument) override
    {
        for (;;)
        {
            const auto result = ::ioctl (fd, request, argument);
            if (result >= 0)
                return result;
            if (errno != EINTR)
                return -errno;
        }
    }

    int map (int fd, size_t length, off_t offset, void*& address) override
    {
        address = ::mmap (nullptr, length, PROT_READ | PROT_WRITE, MAP_SHARED, fd, offset);
        if (address != MAP_FAILED)
            return 0;
        // MAP_FAILED is not null, so it is replaced to let callers test the address against
        // nullptr.
        address = nullptr;
        return -errno;
    }

    void unmap (void* address, size_t length) override { ::munmap (address, length); }

    int poll (pollfd* fds, int count, int timeoutMs) override
    {
        const auto result = ::poll (fds, (nfds_t) count, timeoutMs);
        return result >= 0 ? result : -errno;
    }

    void close (int fd) override { ::close (fd); }
};
} // namespace

std::shared_ptr<VideoDeviceCalls> systemVideoDeviceCalls()
{
    static const auto calls = std::make_shared<SystemVideoDeviceCalls>();
    return calls;
}
