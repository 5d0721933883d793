#include "engine/devices/PulseServerSockets.h"

#include <cerrno>
#include <cstdlib>
#include <sys/socket.h>
#include <sys/un.h>
#include <unistd.h>

namespace
{
juce::String variable (const char* name)
{
    const auto* value = std::getenv (name);
    return value != nullptr ? juce::String::fromUTF8 (value) : juce::String();
}

/** The socket path of one entry of a server list ("{machine}unix:/path", "/path"); empty for an
    address of another kind (tcp:host). */
juce::String socketPathOf (juce::String entry)
{
    if (entry.startsWithChar ('{'))
        entry = entry.fromFirstOccurrenceOf ("}", false, false);
    if (entry.startsWith ("unix:"))
        entry = entry.substring (5);
    return entry.startsWithChar ('/') ? entry : juce::String();
}

/** Whether a connection to the socket was taken into a server's queue, or found it full. */
bool isServerBehind (const juce::String& path)
{
    sockaddr_un address {};
    address.sun_family = AF_UNIX;
    if (path.getNumBytesAsUTF8() >= sizeof (address.sun_path))
        return false;
    path.copyToUTF8 (address.sun_path, sizeof (address.sun_path));

    const auto fd = ::socket (AF_UNIX, SOCK_STREAM | SOCK_NONBLOCK | SOCK_CLOEXEC, 0);
    if (fd < 0)
        return false;

    const auto connected = ::connect (fd, reinterpret_cast<const sockaddr*> (&address), sizeof (address)) == 0;
    const auto error = errno;
    ::close (fd);

    return connected || error == EINPROGRESS || error == EAGAIN;
}

juce::String runtimeFolder()
{
    if (const auto folder = variable ("PULSE_RUNTIME_PATH"); folder.isNotEmpty())
        return folder;
    if (const auto folder = variable ("XDG_RUNTIME_DIR"); folder.isNotEmpty())
        return folder + "/pulse";
    return {};
}
} // namespace

namespace PulseServerSockets
{
juce::StringArray candidates()
{
    juce::StringArray paths;
    if (const auto servers = variable ("PULSE_SERVER"); servers.isNotEmpty())
    {
        for (const auto& entry : juce::StringArray::fromTokens (servers, " \t\n", {}))
            if (const auto path = socketPathOf (entry); path.isNotEmpty())
                paths.addIfNotAlreadyThere (path);
        return paths;
    }

    if (const auto folder = runtimeFolder(); folder.isNotEmpty())
        paths.add (folder + "/native");
    paths.add ("/var/run/pulse/native");
    return paths;
}

bool anyServerBehind()
{
    for (const auto& path : candidates())
        if (isServerBehind (path))
            return true;
    return false;
}
} // namespace PulseServerSockets
