#pragma once
#include <juce_core/juce_core.h>

#include <memory>
#include <poll.h>
#include <sys/types.h>

// The system calls through which the camera back end reaches video device nodes, so that tests
// can put fake cameras in their place. Failures come back as minus the error number. Called by
// the capture threads and, for listing, the message thread at once: implementations are
// thread-safe.
class VideoDeviceCalls
{
public:
    virtual ~VideoDeviceCalls() = default;

    /** The paths of the video device nodes, in no particular order. */
    virtual juce::StringArray nodePaths() = 0;

    /** Opens the node for reading and writing without blocking: a descriptor, or -errno. */
    virtual int open (const juce::String& path) = 0;

    /** A device request: 0 (or what the request returns), or -errno. Interrupted calls are
        repeated. */
    virtual int ioctl (int fd, unsigned long request, void* argument) = 0;

    /** Maps length bytes of the device at offset, shared with the driver: 0 with the address set, or -errno. */
    virtual int map (int fd, size_t length, off_t offset, void*& address) = 0;

    virtual void unmap (void* address, size_t length) = 0;

    /** Waits for one of the descriptors as poll does: how many are ready, or -errno. */
    virtual int poll (pollfd* fds, int count, int timeoutMs) = 0;

    virtual void close (int fd) = 0;
};

/** The operating system's calls; one object shared by every caller. */
std::shared_ptr<VideoDeviceCalls> systemVideoDeviceCalls();
