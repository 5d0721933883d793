#include "engine/devices/jack/DeviceManagerWithJack.h"
#include "engine/realtime/InputMeterTap.h"
#include "engine/support/Log.h"
#include "tests/AwaitMessages.h"
#include "tests/LogWatch.h"
#include "tests/engine/devices/jack/JackDummyServer.h"

#include <gtest/gtest.h>

// The input tap on a private JACK server that stops (SIGSTOP) while the tap's device is open.
namespace
{
constexpr int inputSlot = 2;

/** Runs the message loop for up to twenty seconds until the condition holds; whether it did. */
bool awaitCondition (const std::function<bool()>& condition)
{
    return testsupport::await (condition, 20000, 50);
}

/** The device's callback has filled the slot's ring (nobody empties it) since the open reset it. */
bool inputArrives (const AudioBridge& bridge)
{
    return awaitCondition ([&bridge] { return bridge.getSourceStats (inputSlot).overruns > 0; });
}

/** How many JACK clients of this program have input ports, as jack_lsp lists them. */
int tapClientsOnTheServer()
{
    juce::ChildProcess lister;
    if (! lister.start ("jack_lsp"))
        return -1;
    int clients = 0;
    for (const auto& port : juce::StringArray::fromLines (lister.readAllProcessOutput()))
        if (port.startsWith (JucePlugin_Name) && port.endsWith (":in_1"))
            ++clients;
    return clients;
}
} // namespace

/** A JACK server of the test's own, and a bridge whose input slot a tap may feed. */
class InputMeterTapOnJack : public testing::Test
{
protected:
    void SetUp() override
    {
        ensureLogging();
        ASSERT_TRUE (jack.isRunning());
        bridge.prepare (48000.0, 512);
        bridge.setEnabled (inputSlot, true);
    }

    JackDummyServer jack;
    AudioBridge bridge;
};

TEST_F (InputMeterTapOnJack, NeverWaitsOnAStoppedJackServerAndOpensAgainOnceItAnswers)
{
    InputMeterTap tap (bridge, inputSlot);
    ASSERT_TRUE (tap.openDevice ("system")) << tap.lastError;
    EXPECT_TRUE (inputArrives (bridge));
    const LogWatch log;

    jack.stop();
    // another device asked for meanwhile leaves the open one as it was
    auto switched = true;
    EXPECT_LT (jack.secondsTaken ([&] { switched = tap.openDevice ("another"); }), JackDummyServer::stalledCallBoundSeconds);
    EXPECT_FALSE (switched);
    EXPECT_TRUE (tap.isOpen.load());
    EXPECT_EQ (tap.deviceName, "system");

    EXPECT_LT (jack.secondsTaken ([&] { tap.closeDevice(); }), JackDummyServer::stalledCallBoundSeconds);
    EXPECT_FALSE (tap.isOpen.load());
    auto opened = true;
    EXPECT_LT (jack.secondsTaken ([&] { opened = tap.openDevice ("system"); }), JackDummyServer::stalledCallBoundSeconds);
    EXPECT_FALSE (opened);
    EXPECT_EQ (tap.lastError, "the JACK server is not answering");
    EXPECT_EQ (log.newLinesStartingWith ("Audio: the JACK server is not answering -- skipped closing the input device").size(), 1);
    EXPECT_EQ (log.newLinesStartingWith ("Audio: the JACK server is not answering -- skipped opening the input device").size(), 1);

    // Once the server answers, the device left open closes on the reaper and an open works again.
    jack.resume();
    EXPECT_TRUE (awaitCondition ([&tap] { return tap.openDevice ("system"); })) << tap.lastError;
    EXPECT_TRUE (inputArrives (bridge));
    EXPECT_TRUE (awaitCondition ([] { return tapClientsOnTheServer() == 1; })) << tapClientsOnTheServer() << " clients";
    tap.closeDevice();
}

namespace
{
/** Where and whether the tap's device managers were destroyed. */
struct ManagerEnds
{
    std::atomic<int> made { 0 }, destroyed { 0 }, destroyedElsewhere { 0 };
};

/** A device manager of the program's types that says where it was destroyed. */
struct WatchedManager final : DeviceManagerWithJack
{
    explicit WatchedManager (ManagerEnds& endsToTell) : ends (endsToTell) { ++ends.made; }

    ~WatchedManager() override
    {
        if (! juce::MessageManager::getInstance()->isThisTheMessageThread())
            ++ends.destroyedElsewhere;
        ++ends.destroyed;
    }

    ManagerEnds& ends;
};
} // namespace

TEST_F (InputMeterTapOnJack, AManagerLeftWithItsDeviceOnAStoppedServerIsDestroyedOnTheMessageThreadOnceItAnswers)
{
    ManagerEnds ends;
    {
        InputMeterTap tap (bridge, inputSlot, [&ends] { return std::make_unique<WatchedManager> (ends); });
        ASSERT_TRUE (tap.openDevice ("system")) << tap.lastError;
        EXPECT_TRUE (inputArrives (bridge));

        jack.stop();
        tap.closeDevice();
        EXPECT_EQ (ends.made.load(), 2) << "the next open starts from a manager of its own";
        EXPECT_FALSE (testsupport::await ([&ends] { return ends.destroyed.load() > 0; }, 1000))
            << "the device, still open on the stopped server, calls back into its manager";

        jack.resume();
        EXPECT_TRUE (testsupport::await ([&ends] { return ends.destroyed.load() > 0; }, 20000));
    }
    EXPECT_EQ (ends.destroyed.load(), 2);
    EXPECT_EQ (ends.destroyedElsewhere.load(), 0);
}
