#include "engine/devices/PulseServerSockets.h"

#include <algorithm>
#include <cstdlib>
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
juce::String variable (const char* name)
{
    const auto* value = std::getenv (name);
    return value != nullptr ? juce::String::fromUTF8 (value) : juce::String();
}

juce::File home()
{
    return juce::File::getSpecialLocation (juce::File::userHomeDirectory);
}

bool isReadable (const juce::File& file)
{
    return file.existsAsFile() && file.hasReadAccess();
}

//==============================================================================
// The server list, read as the library reads it.

/** The settings of the library's client configuration: it stops reading a file at any other. */
constexpr const char* clientSettings[] = { "autospawn", "daemon-binary", "extra-arguments", "default-sink",
                                           "default-source", "default-server", "default-dbus-server", "cookie-file",
                                           "disable-shm", "enable-shm", "enable-memfd", "shm-size-bytes",
                                           "auto-connect-localhost", "auto-connect-display" };

/** Deeper includes than any configuration has are taken for a loop. */
constexpr int maxIncludeDepth = 8;

bool isClientSetting (const juce::String& key)
{
    return std::any_of (std::begin (clientSettings), std::end (clientSettings), [&] (const char* setting) { return key == setting; });
}

/** Reads a configuration file's default-server into `server` (empty: none) as the library does,
    following its ".include" lines, up to the first line that the library rejects: no '=', a
    setting it does not know or a broken section header. False where it stopped at one, which ends
    the including file too. */
bool readDefaultServer (const juce::File& file, juce::String& server, int depth = 0)
{
    for (const auto& text : juce::StringArray::fromLines (file.loadFileAsString()))
    {
        const auto line = text.initialSectionNotContaining ("#;").trimStart();
        if (line.isEmpty())
            continue;

        if (line.startsWith (".include "))
        {
            const auto included = file.getParentDirectory().getChildFile (line.substring (9).trim());
            if (included.existsAsFile() && (depth == maxIncludeDepth || ! readDefaultServer (included, server, depth + 1)))
                return false;
            continue;
        }

        if (line.startsWithChar ('['))
        {
            if (! line.endsWithChar (']'))
                return false;
            continue;
        }

        const auto key = line.upToFirstOccurrenceOf ("=", false, false).trim();
        if (! line.containsChar ('=') || ! isClientSetting (key))
            return false;
        if (key == "default-server")
            server = line.fromFirstOccurrenceOf ("=", false, false).trim();
    }
    return true;
}

/** The client configuration the library reads: the file that PULSE_CLIENTCONFIG names (none when
    it cannot be read), else the user's, else the system's. */
std::optional<juce::File> clientConfiguration()
{
    const auto here = juce::File::getCurrentWorkingDirectory();
    if (std::getenv ("PULSE_CLIENTCONFIG") != nullptr)
    {
        const auto named = here.getChildFile (variable ("PULSE_CLIENTCONFIG"));
        return isReadable (named) ? std::optional (named) : std::nullopt;
    }

    // The library looks for the user's file in its own configuration folder, not XDG_CONFIG_HOME.
    juce::Array<juce::File> files;
    if (std::getenv ("PULSE_CONFIG_PATH") != nullptr)
        files.add (here.getChildFile (variable ("PULSE_CONFIG_PATH")).getChildFile ("client.conf"));
    else
        files.addArray ({ home().getChildFile (".pulse/client.conf"), home().getChildFile (".config/pulse/client.conf") });
    files.add (juce::File ("/etc/pulse/client.conf"));

    for (const auto& file : files)
        if (isReadable (file))
            return file;
    return std::nullopt;
}

/** The library's server list: PULSE_SERVER, else the default-server of its client configuration
    and then of the files in the configuration's ".d" folder, in the order the library reads them;
    none where neither names one. */
std::optional<juce::String> serverList()
{
    if (std::getenv ("PULSE_SERVER") != nullptr)
        return variable ("PULSE_SERVER");

    const auto configuration = clientConfiguration();
    if (! configuration.has_value())
        return std::nullopt;

    juce::String server;
    readDefaultServer (*configuration, server);

    // Sorted as the library's scandir() sorts them, by the process's collation.
    auto more = juce::File (configuration->getFullPathName() + ".d").findChildFiles (juce::File::findFiles, false, "*.conf");
    std::sort (more.begin(), more.end(), [] (const juce::File& a, const juce::File& b)
    {
        return std::strcoll (a.getFileName().toRawUTF8(), b.getFileName().toRawUTF8()) < 0;
    });
    for (const auto& file : more)
        readDefaultServer (file, server);

    return server.isNotEmpty() ? std::optional (server) : std::nullopt;
}

/** The socket path of one entry of a server list ("{machine}unix:/path", "/path"); empty for an
    entry of another machine or an address of another kind (tcp:host). */
juce::String socketPathOf (juce::String entry, const juce::String& machine)
{
    if (entry.startsWithChar ('{'))
    {
        const auto thisMachine = "{" + machine + "}";
        if (! entry.startsWith (thisMachine))
            return {};
        entry = entry.substring (thisMachine.length());
    }
    if (entry.startsWith ("unix:"))
        return entry.substring (5);
    return entry.startsWithChar ('/') ? entry : juce::String();
}

/** The user's runtime folder as the library finds it; without one in the environment, the link
    that the library keeps in its configuration folder, named after the machine. */
juce::String runtimeFolder (const juce::String& machine)
{
    if (const auto folder = variable ("PULSE_RUNTIME_PATH"); folder.isNotEmpty())
        return folder;
    if (const auto folder = variable ("XDG_RUNTIME_DIR"); folder.isNotEmpty())
        return folder + "/pulse";

    auto configuration = variable ("XDG_CONFIG_HOME");
    if (configuration.isEmpty())
        configuration = home().getChildFile (".config").getFullPathName();
    return configuration + "/pulse/" + machine + "-runtime";
}

//==============================================================================
// The queues, read through the kernel's socket diagnostics.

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

/** The file of the listening socket that a diagnostics message describes, where its queue is
    full: the kernel refuses a connection while more wait than the backlog allows. */
std::optional<SocketFile> fullQueueOf (const nlmsghdr& header)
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

    if (! file.has_value() || ! queue.has_value() || queue->udiag_rqueue <= queue->udiag_wqueue)
        return std::nullopt;
    return SocketFile { file->udiag_vfs_ino, file->udiag_vfs_dev };
}

/** Whether one of the files is a listening socket whose queue is full, asked of the kernel over
    the diagnostics socket given: false where it does not answer. */
bool isAnyQueueFull (int diagnostics, const std::vector<SocketFile>& files)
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
        return false;

    alignas (nlmsghdr) char buffer[32768];
    for (;;)
    {
        // MSG_TRUNC: the length of a reply larger than the buffer, which is not read then.
        const auto received = ::recv (diagnostics, buffer, sizeof (buffer), MSG_TRUNC);
        if (received <= 0 || (size_t) received > sizeof (buffer))
            return false;

        for (size_t offset = 0; offset + sizeof (nlmsghdr) <= (size_t) received;)
        {
            const auto& header = *reinterpret_cast<const nlmsghdr*> (buffer + offset);
            if (header.nlmsg_type == NLMSG_DONE)
                return false;
            if (header.nlmsg_type == NLMSG_ERROR || header.nlmsg_len < sizeof (nlmsghdr) || offset + header.nlmsg_len > (size_t) received)
                return false;
            if (const auto file = fullQueueOf (header); file.has_value() && std::find (files.begin(), files.end(), *file) != files.end())
                return true;
            offset += NLMSG_ALIGN (header.nlmsg_len);
        }
    }
}
} // namespace

namespace PulseServerSockets
{
juce::StringArray candidates()
{
    const auto machine = machineId();
    juce::StringArray paths;
    if (const auto servers = serverList())
    {
        for (const auto& entry : juce::StringArray::fromTokens (*servers, " \t\n", {}))
            if (const auto path = socketPathOf (entry, machine); path.isNotEmpty())
                paths.addIfNotAlreadyThere (path);
        return paths;
    }

    paths.add (runtimeFolder (machine) + "/native");
    paths.add ("/var/run/pulse/native");
    return paths;
}

juce::String machineId()
{
    // The first file that opens stands, even an empty one: the host name then does.
    for (const auto* path : { "/etc/machine-id", "/var/lib/dbus/machine-id" })
    {
        const juce::File file (path);
        if (! isReadable (file))
            continue;
        if (const auto id = file.loadFileAsString().substring (0, 32).initialSectionNotContaining ("\r\n"); id.isNotEmpty())
            return id;
        break;
    }
    return juce::SystemStats::getComputerName();
}

bool anyQueueFull()
{
    std::vector<SocketFile> files;
    for (const auto& path : candidates())
        if (const auto file = socketFileAt (path))
            files.push_back (*file);
    if (files.empty())
        return false;

    const auto diagnostics = ::socket (AF_NETLINK, SOCK_DGRAM | SOCK_CLOEXEC, NETLINK_SOCK_DIAG);
    if (diagnostics < 0)
        return false;
    const auto full = isAnyQueueFull (diagnostics, files);
    ::close (diagnostics);
    return full;
}
} // namespace PulseServerSockets
