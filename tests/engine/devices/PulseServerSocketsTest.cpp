#include "engine/devices/PulseServerSockets.h"
#include "tests/engine/devices/FullSocketQueue.h"
#include "tests/engine/devices/ScopedPulseVariables.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <memory>
#include <sys/socket.h>
#include <sys/un.h>
#include <unistd.h>
#include <utility>
#include <vector>

// The sockets the sound server's client library would try, read from its variables and client
// configuration as it reads them, and which of them refuse for a full queue.
namespace
{
using Texts = std::vector<std::pair<const char*, const char*>>;

/** A row's own folder with its files and the library's variables: HOME in the folder, no client
    configuration, and a runtime folder of its own, unless the row says otherwise (a null value
    unsets the variable). In names and texts, $F stands for the folder and $ID for this machine. */
class RowSetting
{
public:
    RowSetting (const Texts& rowVariables, const Texts& files)
    {
        // Made at once and short: the socket paths in it must fit a socket address.
        char pattern[] = "/tmp/sonolume-sockets-XXXXXX";
        folder = juce::File (juce::String (mkdtemp (pattern)));

        variables.clear();
        Texts all { { "HOME", "$F/home" }, { "PULSE_CLIENTCONFIG", "$F/none.conf" }, { "PULSE_RUNTIME_PATH", "$F/runtime" } };
        all.insert (all.end(), rowVariables.begin(), rowVariables.end());
        for (const auto& [name, value] : all)
            ScopedPulseVariables::set (name, value != nullptr ? expand (value).toRawUTF8() : nullptr);

        for (const auto& [path, text] : files)
        {
            const auto file = folder.getChildFile (expand (path));
            file.getParentDirectory().createDirectory();
            file.replaceWithText (expand (text));
        }
    }

    ~RowSetting() { folder.deleteRecursively(); }

    juce::String expand (const juce::String& text) const
    {
        return text.replace ("$F", folder.getFullPathName()).replace ("$ID", PulseServerSockets::machineId());
    }

    juce::String socketPath() const { return expand ("$F/native"); }

private:
    juce::File folder;
    ScopedPulseVariables variables;
};

struct ListRow
{
    const char* what;
    Texts variables;
    Texts files;
    std::vector<const char*> expected;
};

constexpr const char* anotherMachine = "{0123456789abcdef0123456789abcdef}";
constexpr const char* systemSocket = "/var/run/pulse/native";

//==============================================================================
/** The states in which a client may find a socket. */
enum class SocketState
{
    none,
    nobodyListening, // a server's socket file left behind
    takingClients,   // a server with room in its queue (this one never accepts)
    fullQueue        // a stopped server's, which clients that gave up on it filled
};

const char* const stateNames[] = { "no socket", "nobody listening", "taking clients", "full queue" };

/** A socket in one of those states at the path, gone with the object. */
class SocketInState
{
public:
    SocketInState (const juce::String& socketPath, SocketState state) : path (socketPath)
    {
        if (state == SocketState::none)
            return;

        sockaddr_un address {};
        address.sun_family = AF_UNIX;
        path.copyToUTF8 (address.sun_path, sizeof (address.sun_path));
        listening = ::socket (AF_UNIX, SOCK_STREAM | SOCK_NONBLOCK | SOCK_CLOEXEC, 0);
        ::bind (listening, reinterpret_cast<const sockaddr*> (&address), sizeof (address));
        if (state == SocketState::nobodyListening)
        {
            ::close (std::exchange (listening, -1));
            return;
        }

        ::listen (listening, backlog);
        if (state == SocketState::fullQueue)
            queue = std::make_unique<FullSocketQueue> (path);
    }

    ~SocketInState()
    {
        queue.reset();
        if (listening >= 0)
            ::close (listening);
        ::unlink (path.toRawUTF8());
    }

    /** Whether a socket in the full state refused a connection for its full queue. */
    bool isAsMade() const { return queue == nullptr || queue->isFull(); }

    /** How many connections the fixture itself left in the queue. */
    int connectionsMade() const { return queue != nullptr ? queue->size() : 0; }

    /** Accepts every connection that waits in the queue: how many did. */
    int acceptWaiting() const
    {
        int accepted = 0;
        for (int client; listening >= 0 && (client = ::accept4 (listening, nullptr, nullptr, SOCK_CLOEXEC)) >= 0; ++accepted)
            ::close (client);
        return accepted;
    }

private:
    static constexpr int backlog = 4;
    juce::String path;
    int listening = -1;
    std::unique_ptr<FullSocketQueue> queue;
};

struct ProbeRow
{
    const char* what;
    Texts variables;
    Texts files;
    bool listsTheSocket; // whether the library tries $F/native
};
} // namespace

TEST (PulseServerSockets, TheSocketsTriedAreReadAsTheClientLibraryReadsItsServerList)
{
    const auto runtimeDefault = std::vector<const char*> { "$F/runtime/native", systemSocket };
    const ListRow rows[] = {
        { "PULSE_SERVER, unix: entry", { { "PULSE_SERVER", "unix:$F/a" } }, {}, { "$F/a" } },
        { "PULSE_SERVER, plain path", { { "PULSE_SERVER", "$F/a" } }, {}, { "$F/a" } },
        { "PULSE_SERVER, entries of this machine, another and tcp",
          { { "PULSE_SERVER", "{$ID}unix:$F/a {0123456789abcdef0123456789abcdef}unix:$F/b tcp:studio:4713\t$F/c {$ID}$F/d {$IDx}unix:$F/e" } },
          {},
          { "$F/a", "$F/c", "$F/d" } },
        { "PULSE_SERVER, tcp alone", { { "PULSE_SERVER", "tcp:localhost:4713" } }, {}, {} },
        { "PULSE_SERVER set but empty", { { "PULSE_SERVER", "" } }, {}, {} },
        { "PULSE_SERVER before the configuration",
          { { "PULSE_SERVER", "unix:$F/a" }, { "PULSE_CLIENTCONFIG", "$F/client.conf" } },
          { { "client.conf", "default-server = $F/b\n" } },
          { "$F/a" } },
        { "configuration, with a comment",
          { { "PULSE_CLIENTCONFIG", "$F/client.conf" } },
          { { "client.conf", "# mine\nautospawn = no\n  default-server=unix:$F/a   $F/b ; the studio\n" } },
          { "$F/a", "$F/b" } },
        { "configuration's .d files, *.conf alone, in name order",
          { { "PULSE_CLIENTCONFIG", "$F/client.conf" } },
          { { "client.conf", "default-server = $F/a\n" },
            { "client.conf.d/b.conf", "default-server = $F/c\n" },
            { "client.conf.d/a.conf", "default-server = $F/b\n" },
            { "client.conf.d/c.txt", "default-server = $F/d\n" } },
          { "$F/c" } },
        { "configuration's .d file that empties it",
          { { "PULSE_CLIENTCONFIG", "$F/client.conf" } },
          { { "client.conf", "default-server = $F/a\n" }, { "client.conf.d/z.conf", "default-server =\n" } },
          runtimeDefault },
        { "configuration read up to a line the library rejects",
          { { "PULSE_CLIENTCONFIG", "$F/client.conf" } },
          { { "client.conf", "[client]\ndefault-server = $F/a\nbogus = 1\ndefault-server = $F/b\n" },
            { "client.conf.d/x.conf", "not a setting\ndefault-server = $F/c\n" } },
          { "$F/a" } },
        { "configuration's includes, relative to it, a missing one passed over",
          { { "PULSE_CLIENTCONFIG", "$F/client.conf" } },
          { { "client.conf", "default-server = $F/b\n.include more/servers.conf\n.include missing.conf\n" },
            { "more/servers.conf", "default-server = $F/a\n" } },
          { "$F/a" } },
        { "configuration ended by a line its include rejects",
          { { "PULSE_CLIENTCONFIG", "$F/client.conf" } },
          { { "client.conf", ".include bad.conf\ndefault-server = $F/a\n" }, { "bad.conf", "not a setting\n" } },
          runtimeDefault },
        { "configuration that includes itself (the library overflows its stack)",
          { { "PULSE_CLIENTCONFIG", "$F/client.conf" } },
          { { "client.conf", "default-server = $F/a\n.include client.conf\n" } },
          { "$F/a" } },
        { "PULSE_CLIENTCONFIG naming a missing file: no configuration, nor its .d",
          { { "PULSE_CLIENTCONFIG", "$F/missing.conf" } },
          { { "missing.conf.d/a.conf", "default-server = $F/a\n" }, { "home/.config/pulse/client.conf", "default-server = $F/b\n" } },
          runtimeDefault },
        { "user's configuration, not XDG_CONFIG_HOME's",
          { { "PULSE_CLIENTCONFIG", nullptr }, { "XDG_CONFIG_HOME", "$F/xdg" } },
          { { "home/.config/pulse/client.conf", "default-server = $F/a\n" }, { "xdg/pulse/client.conf", "default-server = $F/b\n" } },
          { "$F/a" } },
        { "user's old configuration first, with its own .d",
          { { "PULSE_CLIENTCONFIG", nullptr } },
          { { "home/.pulse/client.conf", "default-server = $F/a\n" },
            { "home/.config/pulse/client.conf", "default-server = $F/b\n" },
            { "home/.config/pulse/client.conf.d/c.conf", "default-server = $F/c\n" } },
          { "$F/a" } },
        { "PULSE_CONFIG_PATH's configuration instead of the user's",
          { { "PULSE_CLIENTCONFIG", nullptr }, { "PULSE_CONFIG_PATH", "$F/config" } },
          { { "config/client.conf", "default-server = $F/a\n" }, { "home/.pulse/client.conf", "default-server = $F/b\n" } },
          { "$F/a" } },
        { "PULSE_RUNTIME_PATH", { { "XDG_RUNTIME_DIR", "$F/xdg-runtime" } }, {}, runtimeDefault },
        { "XDG_RUNTIME_DIR",
          { { "PULSE_RUNTIME_PATH", nullptr }, { "XDG_RUNTIME_DIR", "$F/xdg-runtime" } },
          {},
          { "$F/xdg-runtime/pulse/native", systemSocket } },
        { "no runtime folder: the link in XDG_CONFIG_HOME",
          { { "PULSE_RUNTIME_PATH", nullptr }, { "XDG_CONFIG_HOME", "$F/xdg" } },
          {},
          { "$F/xdg/pulse/$ID-runtime/native", systemSocket } },
        { "no runtime folder: the link in the home's configuration",
          { { "PULSE_RUNTIME_PATH", nullptr } },
          {},
          { "$F/home/.config/pulse/$ID-runtime/native", systemSocket } },
    };
    for (const auto& row : rows)
    {
        const RowSetting setting (row.variables, row.files);
        juce::StringArray expected;
        for (const auto* path : row.expected)
            expected.add (setting.expand (path));
        EXPECT_EQ (PulseServerSockets::candidates(), expected) << row.what;
    }
}

// Right after the library was refused, only a socket that it tried and that refuses for a full
// queue means a server that has stopped taking clients. A socket with room in its queue takes
// clients, or was not tried; a missing one, or one that nobody listens on, has no server behind.
// Nothing of the probe waits in a server's queue.
TEST (PulseServerSockets, OnlyASocketOfTheServerListWhoseQueueIsFullRefusesForASilentServer)
{
    const ProbeRow rows[] = {
        { "PULSE_SERVER names it", { { "PULSE_SERVER", "unix:$F/native" } }, {}, true },
        { "PULSE_SERVER names it for this machine, after a tcp address", { { "PULSE_SERVER", "tcp:localhost:4713 {$ID}unix:$F/native" } }, {}, true },
        { "PULSE_SERVER names it for another machine; the runtime folder holds it",
          { { "PULSE_SERVER", "{0123456789abcdef0123456789abcdef}unix:$F/native" }, { "PULSE_RUNTIME_PATH", "$F" } },
          {},
          false },
        { "PULSE_SERVER names a tcp address alone; the runtime folder holds it",
          { { "PULSE_SERVER", "tcp:localhost:4713" }, { "PULSE_RUNTIME_PATH", "$F" } },
          {},
          false },
        { "the client configuration names it",
          { { "PULSE_CLIENTCONFIG", "$F/client.conf" } },
          { { "client.conf", "autospawn = no\ndefault-server = unix:$F/native\n" } },
          true },
        { "a file of the configuration's .d folder names it",
          { { "PULSE_CLIENTCONFIG", "$F/client.conf" } },
          { { "client.conf", "default-server = $F/elsewhere/native\n" }, { "client.conf.d/50-here.conf", "default-server = $F/native\n" } },
          true },
        { "the configuration names a missing socket; the runtime folder holds it",
          { { "PULSE_CLIENTCONFIG", "$F/client.conf" }, { "PULSE_RUNTIME_PATH", "$F" } },
          { { "client.conf", "default-server = unix:$F/elsewhere/native\n" } },
          false },
        { "no server list; the runtime folder holds it", { { "PULSE_RUNTIME_PATH", "$F" } }, {}, true },
    };
    for (const auto& row : rows)
    {
        for (const auto state : { SocketState::none, SocketState::nobodyListening, SocketState::takingClients, SocketState::fullQueue })
        {
            const auto what = juce::String (row.what) + ", " + stateNames[(int) state];
            const RowSetting setting (row.variables, row.files);
            const SocketInState socket (setting.socketPath(), state);
            ASSERT_TRUE (socket.isAsMade()) << what;

            EXPECT_EQ (PulseServerSockets::anyQueueFull(), row.listsTheSocket && state == SocketState::fullQueue) << what;
            EXPECT_EQ (socket.acceptWaiting(), socket.connectionsMade()) << what << ": connections left in the queue";
        }
    }
}
