#pragma once
#include "tests/capture/camera/FakeCameraCapture.h"
#include "tests/widgets/WidgetTestSupport.h"
#include "widgets/camera/CameraWidget.h"

#include <optional>

// A camera widget from the factory with fake cameras "Cam A" and "Cam B" behind it, ticked as the
// heartbeat ticks it. The widget's first capture is fake 0 (made unopened); the first tick reaps
// it and opens fake 1. At the end the widget goes and every fake is awaited until the reaper has
// deleted it, so that no feed runs on while the test process exits. Message thread.
class CameraRig
{
public:
    explicit CameraRig (widgettest::Look look = {}, int width = 400, int height = 400)
    {
        harness.emplace ("camera", look);
        harness->setSize (width, height);
    }

    ~CameraRig()
    {
        removeWidget();
        EXPECT_TRUE (cameras.awaitAllDeleted());
    }

    widgettest::WidgetHarness& h() { return *harness; }
    CameraWidget& widget() { return harness->as<CameraWidget>(); }
    void tick (int count = 1) { harness->tick (count); }

    /** The fake behind the widget's current feed. */
    FakeCameraControl& feed() { return *cameras.latest(); }

    /** The first tick opens the feed; then the widget takes its first frame. */
    void open()
    {
        tick();
        takeNewFrame();
    }

    /** Waits for a frame the widget has not seen and ticks once to take it. */
    void takeNewFrame()
    {
        const auto seen = widget().getCapture()->frameCount();
        ASSERT_TRUE (feed().await ([=] (const FakeCameraControl::Record& r) { return r.frames > seen; }));
        tick();
    }

    /** The current feed publishes no more frames from now on. */
    void stallFeed()
    {
        feed().setDelivering (false);
        ASSERT_TRUE (feed().awaitSteering());
    }

    /** Ticks until the widget makes a new capture and returns how many ticks that took, the tick
        that reopened included; -1 when none came within the limit. */
    int ticksUntilReopen (int limit = 4000)
    {
        const auto made = cameras.numMade();
        for (int ticks = 1; ticks <= limit; ++ticks)
        {
            tick();
            if (cameras.numMade() != made)
                return ticks;
        }
        return -1;
    }

    /** Deletes the widget as its frame would. */
    void removeWidget() { harness.reset(); }

    FakeCameras cameras;

private:
    std::optional<widgettest::WidgetHarness> harness;
};
