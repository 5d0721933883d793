#include "engine/devices/alsa/AlsaCardAccess.h"
#include "engine/devices/DeviceOpenFailure.h"
#include "tests/engine/devices/pulse/PrivatePulseServer.h"

#include <gtest/gtest.h>

#include <cerrno>

// The system error that JUCE's ALSA device writes at the end of its error where the open of its
// PCM failed ("...: " + ALSA's text + " (" + its code + ")").
TEST (DeviceOpenFailure, TheSystemErrorAtTheEndOfADevicesErrorIsItsCode)
{
    struct Row
    {
        const char* error;
        int errnoValue;
    };
    const Row rows[] = {
        { "Could not open input device \"hw:CARD=Mic,DEV=0\": Permission denied (-13)", EACCES },
        { "Could not open input device \"hw:CARD=Mic,DEV=0\": Operation not permitted (-1)", EPERM },
        { "Could not open output device \"hw:CARD=PCH,DEV=3\": No such device (-19) ", ENODEV },
        { "The device \"hw:CARD=Mic,DEV=0\" is busy (another application is using it).", 0 },
        { "no channels", 0 },
        { "Device busy", 0 },
        { "a reason (-)", 0 },
        { "a reason (-1x)", 0 },
        { "a reason (13)", 0 },
        { "", 0 },
    };
    for (const auto& row : rows)
        EXPECT_EQ (DeviceOpenFailure::errnoAtEnd (row.error), row.errnoValue) << row.error;
}

// Only a sound card's PCM, found among ALSA's hints by the name JUCE's type gives it, is opened to
// ask ALSA for its error: never a device that a plugin puts before a sound server.
TEST (DeviceOpenFailure, AlsaIsAskedOnlyAboutASoundCardsPcm)
{
    PrivatePulseServer server;
    ASSERT_EQ (server.start (PrivatePulseServer::Output::none), "");
    for (const auto* name : { "PulseAudio Sound Server", "Playback/recording through the PulseAudio sound server",
                              "JACK Audio Connection Kit", "No Such Device", "" })
    {
        EXPECT_FALSE (AlsaCardAccess::openError (name, true).has_value()) << name;
        EXPECT_FALSE (AlsaCardAccess::openError (name, false).has_value()) << name;
    }
    EXPECT_FALSE (server.hasSeenClient ("ALSA plug-in [SonolumeEngineTests]")) << "a device of the sound server was opened";
}
