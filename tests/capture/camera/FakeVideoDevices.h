#pragma once
#include "engine/support/BackEndFactory.h"
#include "capture/camera/CameraCapture.h"
#include "capture/camera/CameraFrameConverter.h"
#include "capture/camera/CameraMode.h"
#include "capture/camera/InstallV4l2Cameras.h"

#include <cerrno>
#include <chrono>
#include <condition_variable>
#include <cstring>
#include <deque>
#include <linux/videodev2.h>
#include <map>
#include <mutex>
#include <optional>
#include <type_traits>
#include <sys/eventfd.h>
#include <unistd.h>

// Video device nodes for machines without a camera, behind the V4L2 back end's device calls. A
// node is a camera with its formats and sizes, a metadata node or one that refuses to open; a
// camera streams the frames a test hands it and can vanish, stay silent or be in use. Its
// descriptors are real eventfds, readable while a frame waits, so the back end waits in poll on
// them as on a device; every descriptor opened and every buffer mapped is counted. The capture
// threads, the message thread and the test call it at once.
class FakeVideoDevices final : public VideoDeviceCalls
{
public:
    struct SizeRange
    {
        int minWidth, maxWidth, stepWidth, minHeight, maxHeight, stepHeight;
    };

    struct Format
    {
        juce::uint32 fourCC;
        std::vector<std::pair<int, int>> sizes;
        /** Listed in place of the sizes, as one stepwise answer. */
        std::optional<SizeRange> range = {};
    };

    struct Node
    {
        juce::String path;
        juce::String card = "USB Camera";
        /** The node's own capabilities; the device's include video capture in any case. */
        juce::uint32 capabilities = V4L2_CAP_VIDEO_CAPTURE | V4L2_CAP_STREAMING;
        std::vector<Format> formats;
        /** What an opener finds before setting a mode. */
        CameraMode current;
        /** Bytes after each row's pixels. */
        int rowPadding = 0;
        /** The error number that opening gives; 0 opens. */
        int openError = 0;
        /** Opens that succeed before openError applies (1: the back end's listing looks, its feed fails). */
        int successfulOpens = 0;
        /** Another program streams from it: setting a mode or buffers or streaming is refused. */
        bool inUse = false;
        /** Setting a mode leaves the current format. */
        bool refusesModes = false;
        /** How many buffers the driver gives at most. */
        int driverBuffers = 4;
    };

    /** A camera at that node with one format of one size, which is also its current mode. */
    static Node camera (const juce::String& path, const juce::String& card, juce::uint32 fourCC = V4L2_PIX_FMT_YUYV,
                        int width = 640, int height = 480)
    {
        Node node;
        node.path = path;
        node.card = card;
        node.formats = { { fourCC, { { width, height } } } };
        node.current = { fourCC, width, height };
        return node;
    }

    ~FakeVideoDevices() override
    {
        for (const auto& [fd, descriptor] : descriptors)
            ::close (fd);
    }

    //==============================================================================
    // The test's side.
    void add (Node node)
    {
        change ([&] { nodes.emplace_back (std::move (node)); });
    }

    /** The camera's next frame: taken by the streaming opener into one of its buffers. */
    void deliver (const juce::String& path, std::vector<juce::uint8> bytes, bool damaged = false)
    {
        change ([&] { state (path).frames.push_back ({ std::move (bytes), damaged }); });
    }

    /** The camera is unplugged: its node goes and every call on it fails as the kernel's do. */
    void vanish (const juce::String& path)
    {
        change ([&] { state (path).vanished = true; });
    }

    /** Descriptors open now. */
    int openDescriptors() const { return read ([&] { return (int) descriptors.size(); }); }
    /** Buffers mapped now. */
    int mappedBuffers() const { return read ([&] { return mapped; }); }
    /** Threads waiting in poll now. */
    int waitingInPoll() const { return read ([&] { return pollers; }); }
    /** The modes asked of the node, in order. */
    std::vector<CameraMode> modesAsked (const juce::String& path) const { return read ([&] { return state (path).asked; }); }
    /** The nodes that started streaming, in order. */
    juce::StringArray streamed() const { return read ([&] { return streamStarts; }); }
    /** The mode the node delivers now. */
    CameraMode currentMode (const juce::String& path) const { return read ([&] { return state (path).current; }); }
    /** Frames taken by the back end from the node. */
    int framesTaken (const juce::String& path) const { return read ([&] { return state (path).taken; }); }

    /** Waits until the condition holds for the fake; false after the time-out. */
    bool await (const std::function<bool (const FakeVideoDevices&)>& condition, int timeoutMs = 5000) const
    {
        const auto deadline = std::chrono::steady_clock::now() + std::chrono::milliseconds (timeoutMs);
        std::unique_lock hold (awaitLock);
        for (;;)
        {
            const auto seen = changes;
            hold.unlock();
            if (condition (*this))
                return true;
            hold.lock();
            if (! changed.wait_until (hold, deadline, [&] { return changes != seen; }))
                return false;
        }
    }

    //==============================================================================
    // The back end's side.
    juce::StringArray nodePaths() override
    {
        return read ([&] {
            juce::StringArray paths;
            for (const auto& node : nodes)
                if (! node.vanished)
                    paths.add (node.node.path);
            return paths;
        });
    }

    int open (const juce::String& path) override
    {
        return change ([&] {
            auto* node = find (path);
            if (node == nullptr || node->vanished)
                return -ENOENT;
            if (node->node.openError != 0 && node->opens++ >= node->node.successfulOpens)
                return -node->node.openError;
            const auto fd = eventfd (0, EFD_NONBLOCK | EFD_CLOEXEC);
            descriptors[fd].path = path;
            return fd;
        });
    }

    void close (int fd) override
    {
        change ([&] {
            if (! descriptors.count (fd))
                return;
            auto& node = state (descriptors[fd].path);
            if (node.owner == fd)
                node.owner = -1;
            ::close (fd);
            descriptors.erase (fd);
        });
    }

    int ioctl (int fd, unsigned long request, void* argument) override
    {
        return change ([&] {
            if (! descriptors.count (fd))
                return -EBADF;
            auto& descriptor = descriptors[fd];
            auto& node = state (descriptor.path);
            if (node.vanished)
                return -ENODEV;
            return answer (fd, descriptor, node, request, argument);
        });
    }

    int map (int fd, size_t length, off_t offset, void*& address) override
    {
        return change ([&] {
            address = nullptr;
            if (! descriptors.count (fd))
                return -EBADF;
            auto& buffers = descriptors[fd].buffers;
            const auto index = (size_t) (offset >> offsetShift);
            if (index >= buffers.size() || length > buffers[index].size())
                return -EINVAL;
            address = buffers[index].data();
            ++mapped;
            return 0;
        });
    }

    void unmap (void*, size_t) override
    {
        change ([&] { --mapped; });
    }

    int poll (pollfd* fds, int count, int timeoutMs) override
    {
        change ([&] { ++pollers; });
        const auto result = ::poll (fds, (nfds_t) count, timeoutMs);
        const auto error = errno;
        return change ([&] {
            --pollers;
            if (result < 0)
                return -error;
            // a descriptor of a node that has gone reports errors alone, as the kernel's do
            for (int i = 0; i < count; ++i)
                if (descriptors.count (fds[i].fd) && state (descriptors[fds[i].fd].path).vanished)
                    fds[i].revents = POLLERR | POLLHUP | POLLPRI;
            return result;
        });
    }

private:
    //==============================================================================
    static constexpr int offsetShift = 24;

    struct Frame
    {
        std::vector<juce::uint8> bytes;
        bool damaged;
    };

    struct NodeState
    {
        explicit NodeState (Node nodeIn) : node (std::move (nodeIn)), current (node.current) {}

        Node node;
        bool vanished = false;
        std::deque<Frame> frames;
        std::vector<CameraMode> asked;
        CameraMode current;
        int owner = -1;
        int taken = 0;
        int opens = 0;
    };

    struct Descriptor
    {
        juce::String path;
        std::vector<std::vector<juce::uint8>> buffers;
        std::deque<int> queued;
        bool streaming = false;
        bool readable = false;
    };

    NodeState* find (const juce::String& path)
    {
        for (auto& node : nodes)
            if (node.node.path == path)
                return &node;
        return nullptr;
    }

    NodeState& state (const juce::String& path) { return *find (path); }

    const NodeState& state (const juce::String& path) const
    {
        return *std::find_if (nodes.begin(), nodes.end(), [&] (const NodeState& n) { return n.node.path == path; });
    }

    // Runs the work under the lock, then brings every descriptor's readiness up to date and
    // wakes those who await a change.
    template <typename Work>
    std::invoke_result_t<Work> change (Work&& work)
    {
        struct AfterChange
        {
            FakeVideoDevices& fake;
            ~AfterChange()
            {
                for (auto& [fd, descriptor] : fake.descriptors)
                    fake.updateReadiness (fd, descriptor, fake.state (descriptor.path));
                {
                    const std::lock_guard holdAwait (fake.awaitLock);
                    ++fake.changes;
                }
                fake.changed.notify_all();
            }
        };

        const std::lock_guard hold (lock);
        const AfterChange after { *this };
        return work();
    }

    template <typename Work>
    std::invoke_result_t<Work> read (Work&& work) const
    {
        const std::lock_guard hold (lock);
        return work();
    }

    // A descriptor is readable while its node has gone, or while it streams and both a frame and
    // a queued buffer wait.
    static void updateReadiness (int fd, Descriptor& descriptor, const NodeState& node)
    {
        const auto ready = node.vanished || (descriptor.streaming && ! node.frames.empty() && ! descriptor.queued.empty());
        if (ready == descriptor.readable)
            return;
        std::uint64_t value = 1;
        [[maybe_unused]] const auto done = ready ? ::write (fd, &value, sizeof (value)) : ::read (fd, &value, sizeof (value));
        descriptor.readable = ready;
    }

    int bytesPerLine (const NodeState& node) const
    {
        const auto least = CameraFrameLayout::leastBytesPerLine (node.current.fourCC, node.current.width);
        return least == 0 ? 0 : least + node.node.rowPadding;
    }

    size_t bufferBytes (const NodeState& node) const
    {
        const auto area = (size_t) node.current.width * (size_t) node.current.height;
        const auto stride = (size_t) bytesPerLine (node);
        if (stride == 0)
            return area * 2;
        return node.current.fourCC == V4L2_PIX_FMT_NV12 ? stride * (size_t) node.current.height * 3 / 2 : stride * (size_t) node.current.height;
    }

    void describeCurrent (const NodeState& node, v4l2_format& format) const
    {
        format.fmt.pix.width = (juce::uint32) node.current.width;
        format.fmt.pix.height = (juce::uint32) node.current.height;
        format.fmt.pix.pixelformat = node.current.fourCC;
        format.fmt.pix.bytesperline = (juce::uint32) bytesPerLine (node);
        format.fmt.pix.sizeimage = (juce::uint32) bufferBytes (node);
        format.fmt.pix.field = V4L2_FIELD_NONE;
    }

    bool lists (const NodeState& node, const CameraMode& mode) const
    {
        for (const auto& format : node.node.formats)
            if (format.fourCC == mode.fourCC)
                for (const auto& [width, height] : format.sizes)
                    if (width == mode.width && height == mode.height)
                        return true;
        return false;
    }

    bool busyFor (int fd, const NodeState& node) const { return node.node.inUse || (node.owner != -1 && node.owner != fd); }

    int answer (int fd, Descriptor& descriptor, NodeState& node, unsigned long request, void* argument)
    {
        switch (request)
        {
            case VIDIOC_QUERYCAP:
            {
                auto& capability = *static_cast<v4l2_capability*> (argument);
                node.node.card.copyToUTF8 (reinterpret_cast<char*> (capability.card), sizeof (capability.card));
                capability.capabilities = V4L2_CAP_VIDEO_CAPTURE | V4L2_CAP_META_CAPTURE | V4L2_CAP_STREAMING | V4L2_CAP_DEVICE_CAPS;
                capability.device_caps = node.node.capabilities;
                return 0;
            }
            case VIDIOC_ENUM_FMT:
            {
                auto& format = *static_cast<v4l2_fmtdesc*> (argument);
                if (format.type != V4L2_BUF_TYPE_VIDEO_CAPTURE || format.index >= node.node.formats.size())
                    return -EINVAL;
                format.pixelformat = node.node.formats[format.index].fourCC;
                return 0;
            }
            case VIDIOC_ENUM_FRAMESIZES:
            {
                auto& size = *static_cast<v4l2_frmsizeenum*> (argument);
                for (const auto& format : node.node.formats)
                {
                    if (format.fourCC != size.pixel_format)
                        continue;
                    if (format.range && size.index == 0)
                    {
                        const auto& r = *format.range;
                        size.type = V4L2_FRMSIZE_TYPE_STEPWISE;
                        size.stepwise = { (juce::uint32) r.minWidth, (juce::uint32) r.maxWidth, (juce::uint32) r.stepWidth,
                                          (juce::uint32) r.minHeight, (juce::uint32) r.maxHeight, (juce::uint32) r.stepHeight };
                        return 0;
                    }
                    if (format.range || size.index >= format.sizes.size())
                        return -EINVAL;
                    size.type = V4L2_FRMSIZE_TYPE_DISCRETE;
                    size.discrete = { (juce::uint32) format.sizes[size.index].first, (juce::uint32) format.sizes[size.index].second };
                    return 0;
                }
                return -EINVAL;
            }
            case VIDIOC_G_FMT:
                describeCurrent (node, *static_cast<v4l2_format*> (argument));
                return 0;
            case VIDIOC_S_FMT:
            {
                auto& format = *static_cast<v4l2_format*> (argument);
                if (busyFor (fd, node))
                    return -EBUSY;
                const CameraMode mode { format.fmt.pix.pixelformat, (int) format.fmt.pix.width, (int) format.fmt.pix.height };
                node.asked.push_back (mode);
                if (! node.node.refusesModes && lists (node, mode))
                    node.current = mode;
                describeCurrent (node, format);
                return 0;
            }
            case VIDIOC_REQBUFS:
            {
                auto& buffers = *static_cast<v4l2_requestbuffers*> (argument);
                if (busyFor (fd, node))
                    return -EBUSY;
                descriptor.buffers.clear();
                descriptor.queued.clear();
                buffers.count = juce::jmin (buffers.count, (juce::uint32) node.node.driverBuffers);
                for (juce::uint32 i = 0; i < buffers.count; ++i)
                    descriptor.buffers.emplace_back (bufferBytes (node));
                node.owner = buffers.count > 0 ? fd : -1;
                return 0;
            }
            case VIDIOC_QUERYBUF:
            {
                auto& buffer = *static_cast<v4l2_buffer*> (argument);
                if (buffer.index >= descriptor.buffers.size())
                    return -EINVAL;
                buffer.length = (juce::uint32) descriptor.buffers[buffer.index].size();
                buffer.m.offset = buffer.index << offsetShift;
                return 0;
            }
            case VIDIOC_QBUF:
            {
                const auto index = (int) static_cast<v4l2_buffer*> (argument)->index;
                if (index >= (int) descriptor.buffers.size() || std::find (descriptor.queued.begin(), descriptor.queued.end(), index) != descriptor.queued.end())
                    return -EINVAL;
                descriptor.queued.push_back (index);
                return 0;
            }
            case VIDIOC_DQBUF:
            {
                auto& buffer = *static_cast<v4l2_buffer*> (argument);
                if (! descriptor.streaming)
                    return -EINVAL;
                if (node.frames.empty() || descriptor.queued.empty())
                    return -EAGAIN;
                auto frame = std::move (node.frames.front());
                node.frames.pop_front();
                buffer.index = (juce::uint32) descriptor.queued.front();
                descriptor.queued.pop_front();
                auto& memory = descriptor.buffers[buffer.index];
                buffer.bytesused = (juce::uint32) juce::jmin (frame.bytes.size(), memory.size());
                std::memcpy (memory.data(), frame.bytes.data(), buffer.bytesused);
                buffer.flags = frame.damaged ? V4L2_BUF_FLAG_ERROR : 0;
                ++node.taken;
                return 0;
            }
            case VIDIOC_STREAMON:
                if (busyFor (fd, node))
                    return -EBUSY;
                if (descriptor.buffers.empty())
                    return -EINVAL;
                descriptor.streaming = true;
                streamStarts.add (descriptor.path);
                return 0;
            case VIDIOC_STREAMOFF:
                descriptor.streaming = false;
                descriptor.queued.clear();
                return 0;
            default:
                return -ENOTTY;
        }
    }

    //==============================================================================
    mutable std::mutex lock;
    std::vector<NodeState> nodes;
    std::map<int, Descriptor> descriptors;
    juce::StringArray streamStarts;
    int mapped = 0;
    int pollers = 0;

    mutable std::mutex awaitLock;
    mutable std::condition_variable changed;
    juce::uint64 changes = 0;
};

//==============================================================================
// Makes the V4L2 back end the camera maker and lister over fake devices for the life of a test.
// Message thread.
class FakeV4l2Cameras
{
public:
    FakeV4l2Cameras() { installV4l2Cameras (devices); }

    ~FakeV4l2Cameras()
    {
        BackEndFactory<CameraCapture>::set (nullptr);
        setCameraNameLister (nullptr);
    }

    FakeVideoDevices& operator*() const { return *devices; }
    FakeVideoDevices* operator->() const { return devices.get(); }

    const std::shared_ptr<FakeVideoDevices> devices = std::make_shared<FakeVideoDevices>();

    JUCE_DECLARE_NON_COPYABLE (FakeV4l2Cameras)
};
