#include "engine/devices/UnixSocketQueues.h"

#include <algorithm>
#include <cstring>
#include <linux/netlink.h>
#include <linux/rtnetlink.h>
#include <linux/sock_diag.h>
#include <linux/unix_diag.h>
#include <netinet/tcp.h>
#include <optional>
#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/sysmacros.h>
#include <unistd.h>
#include <vector>

namespace
{
/** A socket's file as the diagnostics name it. */
struct SocketFile
{
    juce::uint32 inode;
    juce::uint32 device; // the kernel's numbering, major << 20 | minor, not glibc's

    bool operator== (const SocketFile& other) const noexcept { return inode == other.inode && device == other.device; }
};

std::optional<SocketFile> socketFileAt (const juce::String& path)
{
    struct stat info {};
    if (::stat (path.toRawUTF8(), &info) != 0 || ! S_ISSOCK (info.st_mode))
        return std::nullopt;
    return SocketFile { (juce::uint32) info.st_ino, (juce::uint32) (major (info.st_dev) << 20 | minor (info.st_dev)) };
}

/** A listening socket as a diagnostics message describes it. */
struct ListeningSocket
{
    SocketFile file;
    /** The kernel refuses a connection while more wait than the backlog allows. */
    bool queueFull;
};

std::optional<ListeningSocket> listeningSocketOf (const nlmsghdr& header)
{
    if (header.nlmsg_type != SOCK_DIAG_BY_FAMILY)
        return std::nullopt;

    std::optional<unix_diag_vfs> file;
    std::optional<unix_diag_rqlen> queue;
    const auto* message = reinterpret_cast<const char*> (&header);
    for (size_t offset = NLMSG_SPACE (sizeof (unix_diag_msg)); offset + sizeof (rtattr) <= header.nlmsg_len;)
    {
        const auto& attribute = *reinterpret_cast<const rtattr*> (message + offset);
        const auto attributeLength = (size_t) attribute.rta_len;
        if (attributeLength < sizeof (rtattr) || offset + attributeLength > header.nlmsg_len)
            break;

        const auto* data = message + offset + RTA_LENGTH (0);
        const auto size = attributeLength - RTA_LENGTH (0);
        if (attribute.rta_type == UNIX_DIAG_VFS && size >= sizeof (unix_diag_vfs))
            std::memcpy (&file.emplace(), data, sizeof (unix_diag_vfs));
        else if (attribute.rta_type == UNIX_DIAG_RQLEN && size >= sizeof (unix_diag_rqlen))
            std::memcpy (&queue.emplace(), data, sizeof (unix_diag_rqlen));
        offset += RTA_ALIGN (attributeLength);
    }

    if (! file.has_value() || ! queue.has_value())
        return std::nullopt;
    return ListeningSocket { { file->udiag_vfs_ino, file->udiag_vfs_dev }, queue->udiag_rqueue > queue->udiag_wqueue };
}

/** Whether one of the files is a listening socket (whose queue is full, when asked), asked of the
    kernel over the diagnostics socket given; nothing where it does not answer. */
std::optional<bool> isAnyListening (int diagnostics, const std::vector<SocketFile>& files, bool withQueueFull)
{
    struct
    {
        nlmsghdr header;
        unix_diag_req request;
    } message {};
    message.header.nlmsg_len = sizeof (message);
    message.header.nlmsg_type = SOCK_DIAG_BY_FAMILY;
    message.header.nlmsg_flags = NLM_F_REQUEST | NLM_F_DUMP;
    message.request.sdiag_family = AF_UNIX;
    message.request.udiag_states = 1u << TCP_LISTEN;
    message.request.udiag_show = UDIAG_SHOW_VFS | UDIAG_SHOW_RQLEN;

    sockaddr_nl kernel {};
    kernel.nl_family = AF_NETLINK;
    if (::sendto (diagnostics, &message, sizeof (message), 0, reinterpret_cast<const sockaddr*> (&kernel), sizeof (kernel)) < 0)
        return std::nullopt;

    alignas (nlmsghdr) char buffer[32768];
    for (;;)
    {
        // MSG_TRUNC: the length of a reply larger than the buffer, which is not read then.
        const auto received = ::recv (diagnostics, buffer, sizeof (buffer), MSG_TRUNC);
        if (received <= 0 || (size_t) received > sizeof (buffer))
            return std::nullopt;

        for (size_t offset = 0; offset + sizeof (nlmsghdr) <= (size_t) received;)
        {
            const auto& header = *reinterpret_cast<const nlmsghdr*> (buffer + offset);
            if (header.nlmsg_type == NLMSG_DONE)
                return false;
            if (header.nlmsg_type == NLMSG_ERROR || header.nlmsg_len < sizeof (nlmsghdr) || offset + header.nlmsg_len > (size_t) received)
                return std::nullopt;
            const auto socket = listeningSocketOf (header);
            if (socket.has_value() && (socket->queueFull || ! withQueueFull)
                && std::find (files.begin(), files.end(), socket->file) != files.end())
                return true;
            offset += NLMSG_ALIGN (header.nlmsg_len);
        }
    }
}

/** Whether one of the paths is a listening socket, whose queue is full when asked. Where the
    kernel does not answer, a socket file is taken to listen, with room in its queue. */
bool anyListeningAt (const juce::StringArray& socketPaths, bool withQueueFull)
{
    std::vector<SocketFile> files;
    for (const auto& path : socketPaths)
        if (const auto file = socketFileAt (path))
            files.push_back (*file);
    if (files.empty())
        return false;

    const auto diagnostics = ::socket (AF_NETLINK, SOCK_DGRAM | SOCK_CLOEXEC, NETLINK_SOCK_DIAG);
    if (diagnostics < 0)
        return ! withQueueFull;
    const auto found = isAnyListening (diagnostics, files, withQueueFull);
    ::close (diagnostics);
    return found.value_or (! withQueueFull);
}
} // namespace

namespace UnixSocketQueues
{
bool anyFull (const juce::StringArray& socketPaths)
{
    return anyListeningAt (socketPaths, true);
}

bool isListening (const juce::String& socketPath)
{
    return anyListeningAt (juce::StringArray (socketPath), false);
}
} // namespace UnixSocketQueues
