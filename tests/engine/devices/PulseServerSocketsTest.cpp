#include "engine/devices/PulseServerSockets.h"

#include <gtest/gtest.h>

#include <cstdlib>

// The sockets the sound server's client library would try, from the variables it reads.
namespace
{
struct SocketsRow
{
    const char* server;      // PULSE_SERVER, or nullptr for none
    const char* runtimePath; // PULSE_RUNTIME_PATH, or nullptr
    const char* xdgRuntime;  // XDG_RUNTIME_DIR, or nullptr
    juce::StringArray expected;
};

void setOrUnset (const char* name, const char* value)
{
    if (value != nullptr)
        setenv (name, value, 1);
    else
        unsetenv (name);
}
} // namespace

TEST (PulseServerSockets, TheSocketsTriedFollowTheServerListElseTheRuntimeFolders)
{
    const SocketsRow rows[] = {
        { "unix:/tmp/a/native", "/ignored", nullptr, { "/tmp/a/native" } },
        { "/tmp/a/native", nullptr, nullptr, { "/tmp/a/native" } },
        { "{0123abcd}unix:/tmp/a/native tcp:studio:4713  /tmp/b/native", nullptr, nullptr, { "/tmp/a/native", "/tmp/b/native" } },
        { "tcp:localhost:4713", "/ignored", nullptr, {} },
        { nullptr, "/tmp/runtime", "/run/user/7", { "/tmp/runtime/native", "/var/run/pulse/native" } },
        { nullptr, nullptr, "/run/user/7", { "/run/user/7/pulse/native", "/var/run/pulse/native" } },
        { nullptr, nullptr, nullptr, { "/var/run/pulse/native" } },
    };
    for (const auto& row : rows)
    {
        setOrUnset ("PULSE_SERVER", row.server);
        setOrUnset ("PULSE_RUNTIME_PATH", row.runtimePath);
        setOrUnset ("XDG_RUNTIME_DIR", row.xdgRuntime);
        EXPECT_EQ (PulseServerSockets::candidates(), row.expected) << (row.server != nullptr ? row.server : "(no server list)");
    }
}
