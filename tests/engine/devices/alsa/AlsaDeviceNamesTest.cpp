/*
 * Checks which ALSA device names count as reaching the sound server, first against a fixed table,
 * then against the names JUCE lists on the running machine. The second test needs its server
 * started before the scan, as it judges the names that scan finds.
 */
#include "engine/devices/alsa/AlsaDeviceNames.h"
#include "tests/engine/devices/pulse/PrivatePulseServer.h"

#include <gtest/gtest.h>
#include <juce_audio_devices/juce_audio_devices.h>

TEST (AlsaDeviceNames, TheDefaultAndWhatThePulsePluginBacksGoThroughTheServerAndASoundCardDoesNot)
{
    struct Row
    {
        const char* name;
        bool throughTheServer;
    };
    // Matching the word "Default" alone would fail: "Scarlett 2i2 USB, USB Audio; Default Audio
    // Device" is a card's own device and expects false, while the empty name expects true.
    const Row rows[] = {
        { "", true },
        { "default", true },
        { "pulse", true },
        { "Default ALSA Output", true },
        { "Default ALSA Input", true },
        { "Pulseaudio output", true },
        { "Pulseaudio input", true },
        { "PulseAudio Sound Server", true },
        { "Playback/recording through the PulseAudio sound server", true },
        { "Default ALSA Output (currently PulseAudio Sound Server)", true },
        { "HDA Intel PCH, ALC892 Analog; Front output / input", false },
        { "HDA Intel PCH; Direct hardware device without any conversions", false },
        { "Scarlett 2i2 USB, USB Audio; Default Audio Device", false },
        { "hw:CARD=PCH,DEV=0", false },
    };
    for (const auto& row : rows)
        EXPECT_EQ (AlsaDeviceNames::goesThroughPulseServer (row.name), row.throughTheServer) << "\"" << row.name << "\"";
}

// The names as JUCE's own "ALSA" type lists them, with ALSA's pulse plugin routing the default to a
// sound server of the test's own.
TEST (AlsaDeviceNames, JucesAlsaTypeListsItsDefaultAndThePulseDeviceUnderNamesThatGoThroughTheServer)
{
    // Declared before the device type, so that it is destroyed after it.
    PrivatePulseServer server;
    ASSERT_EQ (server.start (PrivatePulseServer::Output::none), "");
    std::unique_ptr<juce::AudioIODeviceType> type (juce::AudioIODeviceType::createAudioIODeviceType_ALSA());
    ASSERT_NE (type, nullptr);
    // JUCE requires a scan before the names or the default index are asked for.
    type->scanForDevices();
    // False asks for the outputs, true for the inputs.
    for (const auto input : { false, true })
    {
        const auto names = type->getDeviceNames (input);
        const auto defaultName = names[type->getDefaultDeviceIndex (input)];
        EXPECT_TRUE (AlsaDeviceNames::goesThroughPulseServer (defaultName)) << "\"" << defaultName << "\" in " << names.joinIntoString (", ");
        EXPECT_TRUE (names.contains ("PulseAudio Sound Server")) << names.joinIntoString (", ");
    }
}
