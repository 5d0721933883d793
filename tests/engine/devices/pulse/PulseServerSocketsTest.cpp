/*
 * Checks PulseServerSockets against tables of environment variables and configuration files. Each
 * row becomes a PulseRowSetting before the class is asked, because candidates() and anyQueueFull()
 * take no arguments and have to find the row's variables and files themselves. The first test
 * compares the whole ordered list of paths. The second puts a socket at one path in four states,
 * and a full queue may count solely when the list holds that path.
 */
#include "engine/devices/pulse/PulseServerSockets.h"
#include "tests/engine/devices/pulse/PulseRowSetting.h"
#include "tests/engine/devices/SocketInState.h"

#include <gtest/gtest.h>

#include <vector>

// The sockets the sound server's client library would try, read from its variables and client
// configuration as it reads them, and which of them refuse for a full queue.
namespace
{
using Texts = PulseRowSetting::Texts;

// Inputs are pairs of a name and a text. A null text means an absent variable, which differs from
// an empty one: an empty PULSE_SERVER still counts as a list, one with no entries.
struct ListRow
{
    const char* what;
    Texts variables;
    Texts files;
    std::vector<const char*> expected;
};

constexpr const char* anotherMachine = "{0123456789abcdef0123456789abcdef}";

struct ProbeRow
{
    const char* what;
    Texts variables;
    Texts files;
    bool listsTheSocket; // whether the library tries $F/native
};
} // namespace

// The rows fix which source wins: PULSE_SERVER, then default-server of the client configuration,
// then the runtime folder's socket followed by the system one. A source that gives a list replaces
// the later ones, so tcp alone in PULSE_SERVER leaves no path to try. An empty default-server
// instead clears the setting, and the runtime default comes back.
TEST (PulseServerSockets, TheSocketsTriedAreReadAsTheClientLibraryReadsItsServerList)
{
    const auto runtimeDefault = std::vector<const char*> { "$F/runtime/native", PulseRowSetting::systemSocket };
    // Entries are split at spaces and tabs, and an id in braces must match exactly: of the mixed
    // row's six entries a, c and d stay, while b has another id, tcp is no local socket and $IDx
    // is not $ID. In the configuration the last assignment read wins: client.conf sets a, a.conf
    // sets b, b.conf sets c and c.txt is passed over, which leaves $F/c. A rejected line ends the
    // reading but keeps what was set before it, so bogus = 1 leaves $F/a.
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
          { "$F/xdg-runtime/pulse/native", PulseRowSetting::systemSocket } },
        { "no runtime folder: the link in XDG_CONFIG_HOME",
          { { "PULSE_RUNTIME_PATH", nullptr }, { "XDG_CONFIG_HOME", "$F/xdg" } },
          {},
          { "$F/xdg/pulse/$ID-runtime/native", PulseRowSetting::systemSocket } },
        { "no runtime folder: the link in the home's configuration",
          { { "PULSE_RUNTIME_PATH", nullptr } },
          {},
          { "$F/home/.config/pulse/$ID-runtime/native", PulseRowSetting::systemSocket } },
    };
    for (const auto& row : rows)
    {
        const PulseRowSetting setting (row.variables, row.files);
        juce::StringArray expected;
        for (const auto* path : row.expected)
            expected.add (setting.expand (path));
        // The arrays are compared element by element, so the right paths in a wrong order fail
        // too.
        EXPECT_EQ (PulseServerSockets::candidates(), expected) << row.what;
    }
}

// Right after the library was refused, only a socket that it tried and that refuses for a full
// queue means a server that has stopped taking clients. A socket with room in its queue takes
// clients, or was not tried; a missing one, or one that nobody listens on, has no server behind.
// Nothing of the probe waits in a server's queue.
TEST (PulseServerSockets, OnlyASocketOfTheServerListWhoseQueueIsFullRefusesForASilentServer)
{
    // Three rows expect false although PULSE_RUNTIME_PATH is $F, which would make $F/native the
    // default. A list from PULSE_SERVER or the configuration shuts that default out, even if its
    // entries are for another machine, tcp or missing. The last row has the same folder without a
    // list and expects true.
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
        // Eight rows in four states make 32 cases, of which five expect true: the rows that list
        // the socket, each with the queue full.
        for (const auto state : { SocketState::none, SocketState::nobodyListening, SocketState::takingClients, SocketState::fullQueue })
        {
            // The state serves as an index, so stateNames must keep the order of the SocketState
            // values.
            const auto what = juce::String (row.what) + ", " + stateNames[(int) state];
            // Must come before the socket, whose path is taken from it. Locals are destroyed in
            // reverse order, so the socket also goes first.
            const PulseRowSetting setting (row.variables, row.files);
            const SocketInState socket (setting.socketPath(), state);
            // Without this, a socket that did not reach its state could let a case that expects
            // false pass for the wrong reason.
            ASSERT_TRUE (socket.isAsMade()) << what;

            EXPECT_EQ (PulseServerSockets::anyQueueFull(), row.listsTheSocket && state == SocketState::fullQueue) << what;
            // Has to follow the probe: what still waits in the queue is compared with the
            // connections the socket made itself, so one left behind by anyQueueFull() would show
            // as a surplus.
            EXPECT_EQ (socket.acceptWaiting(), socket.connectionsMade()) << what << ": connections left in the queue";
        }
    }
}
