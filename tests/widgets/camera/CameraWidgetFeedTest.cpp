/*
 * Drives a camera widget tick by tick against fake cameras and checks when it opens, reopens and
 * lets go of its captures. Frames, closes and deletions happen away from the test's thread, so the
 * tests await a fake's record before they check or tick on. Errors reach the widget as posted
 * messages, which a test delivers itself once the fake has reported them. Reopening is seen by
 * counting captures made: the one made with the widget counts as the first, the one opened by the
 * first tick as the second. Time is measured in ticks, not seconds.
 */
#include "tests/widgets/SettingsRows.h"
#include "tests/widgets/camera/CameraRig.h"

#include <future>

// The camera widget's feed: opened by the first tick, frames taken as they come, stalls reopened
// on a growing back-off, errors shown, old captures left to the reaper.
namespace
{
using Record = FakeCameraControl::Record;

// Carries the device key alone, so loading it leaves the widget's other settings out of the test.
juce::XmlElement deviceElement (const char* device)
{
    return widgettest::widgetElement ({ { "camDevice", device } });
}
} // namespace

TEST (CameraWidgetFeed, TheFirstTickOpensTheFeedAndANewFrameShowsAndClearsTheStatus)
{
    CameraRig rig;
    ASSERT_EQ (rig.cameras.numMade(), 1) << "made with the widget";
    EXPECT_TRUE (rig.feed().read().openedIndices.isEmpty()) << "but not opened";
    EXPECT_EQ (rig.widget().placeholderText(), "Starting camera...");

    rig.tick();
    ASSERT_EQ (rig.cameras.numMade(), 2);
    // -1 asks for the default device; 0 and up are places in the list of cameras.
    EXPECT_EQ (rig.cameras.control (1)->read().openedIndices, juce::Array<int> { -1 });
    EXPECT_TRUE (rig.cameras.control (0)->await ([] (const Record& r) { return r.deleted; })) << "the unopened one is reaped";

    // an error sets the status; the next frame clears it and shows the picture
    rig.feed().fail ("The camera is in use by another app. Close it and try again.");
    // Two steps, in this order: the fake has to have reported the error before there is a message
    // to deliver.
    ASSERT_TRUE (rig.feed().await ([] (const Record& r) { return r.errorsReported == 1; }));
    FakeCameras::deliverPostedErrors();
    EXPECT_EQ (rig.widget().getStatus(), "The camera is in use by another app. Close it and try again.");
    EXPECT_EQ (rig.widget().placeholderText(), rig.widget().getStatus());

    auto& repaints = widgettest::RepaintCounter::attach (rig.widget());
    // Naming another device replaces the capture, the third made, so the frame awaited next comes
    // from a new feed.
    rig.widget().setDevice ("Cam A");
    ASSERT_EQ (rig.cameras.numMade(), 3);
    rig.takeNewFrame();
    EXPECT_TRUE (rig.widget().getStatus().isEmpty());
    EXPECT_TRUE (rig.widget().placeholderText().isEmpty());
    EXPECT_EQ (rig.widget().getDisplayImage().getBounds(), juce::Rectangle<int> (1280, 720));
    // At least one, since changing the device may repaint as well as the frame.
    EXPECT_GE (repaints.whole, 1);

    // ticks without a new frame keep the picture and repaint nothing
    repaints.reset();
    rig.stallFeed();
    rig.tick();   // may take the last frame published before the stall
    // Drops the repaint of that possible last frame, so the ten ticks below start from 0.
    repaints.reset();
    rig.tick (10);
    EXPECT_EQ (repaints.whole, 0);
    EXPECT_TRUE (rig.widget().getDisplayImage().isValid());
}

TEST (CameraWidgetFeed, MirrorShowsTheFramesRightColumnOnTheLeftAndTogglingDoesNotReopen)
{
    CameraRig rig;
    rig.open();
    const auto frame = rig.widget().getCapture()->latestFrame();
    const auto& shown = rig.widget().getDisplayImage();
    ASSERT_EQ (shown.getBounds(), frame.getBounds());
    // Both edges and columns between them. Rows 539 and 540 lie on either side of the line where
    // the bars end and the ramp in the bottom quarter begins.
    for (const auto x : { 0, 1, 182, 640, 1279 })
        for (const auto y : { 0, 539, 540, 719 })
            EXPECT_EQ (shown.getPixelAt (x, y), frame.getPixelAt (1279 - x, y)) << x << ", " << y;
    EXPECT_EQ (shown.getPixelAt (0, 0), juce::Colour (0xFF0000FF)) << "the blue bar on the left";

    const auto editor = rig.widget().createSettingsEditor ({});
    auto& rows = settingsrows::stackOf (*editor);
    EXPECT_TRUE (settingsrows::isOn (rows, "Mirror"));
    settingsrows::flip (rows, "Mirror", false);
    EXPECT_FALSE (rig.widget().getMirror());
    // White is the frame's left column. Checked without a tick in between, so the flip itself has
    // to redo the image.
    EXPECT_EQ (rig.widget().getDisplayImage().getPixelAt (0, 0), juce::Colours::white) << "the current frame at once";

    rig.takeNewFrame();
    EXPECT_EQ (rig.widget().getDisplayImage().getPixelAt (0, 0), juce::Colours::white) << "and the next frame";

    settingsrows::flip (rows, "Mirror", true);
    EXPECT_EQ (rig.widget().getDisplayImage().getPixelAt (0, 0), juce::Colour (0xFF0000FF)) << "the current frame at once";

    EXPECT_EQ (rig.cameras.numMade(), 2) << "no reopen";
    // The feed in use was opened once and not opened again by either flip.
    EXPECT_EQ (rig.feed().read().openedIndices.size(), 1);
}

// The back-off: 240 ticks after frames, then 480 while the reopened feeds bring none (reopening
// clears hadFrame), doubling to at most 1800; the first new frame starts it over.
TEST (CameraWidgetFeed, AStalledFeedIsReopenedWithAGrowingBackOffThatAFrameResets)
{
    ensureLogging();
    CameraRig rig;
    // Applies to fakes made from here on. The feed opened next is switched on by itself below, so
    // that the ones replacing it stay silent.
    rig.cameras.steeringOfNewFakes.delivering = false;
    rig.tick();
    rig.feed().setDelivering (true);
    ASSERT_TRUE (rig.feed().await ([] (const Record& r) { return r.frames > 0; }));
    // Waits until the fake has taken the order to stop, otherwise a late frame could restart the
    // count.
    rig.stallFeed();
    rig.tick();   // takes the last frame: the stall counts from here

    std::vector<int> intervals;
    for (int i = 0; i < 7; ++i)
    {
        // The tick that reopens is included, so the intervals add up without gaps.
        intervals.push_back (rig.ticksUntilReopen());
        EXPECT_EQ (rig.widget().getStatus(), "Reconnecting to the camera...");
        EXPECT_EQ (rig.widget().placeholderText(), "Reconnecting to the camera...");
        // The old picture is dropped, which lets the notice show in its place.
        EXPECT_FALSE (rig.widget().getDisplayImage().isValid());
    }
    // 240 after a feed that had frames. Feeds without any wait at least 480, so the doubling shows
    // only once it passes that: 960, and then 1800 where doubling would give 1920.
    EXPECT_EQ (intervals, (std::vector<int> { 240, 480, 480, 480, 960, 1800, 1800 }));
    EXPECT_EQ (testsupport::occurrences (testsupport::readLog(), "Camera: feed stopped; reopening the default device"), 7);

    // the reopened feed delivers again: the status goes and the back-off starts over
    rig.feed().setDelivering (true);
    ASSERT_TRUE (rig.feed().await ([] (const Record& r) { return r.frames > 0; }));
    rig.stallFeed();
    rig.tick();
    EXPECT_TRUE (rig.widget().getStatus().isEmpty());
    // Short again because this feed had brought a frame. The next one is silent, hence 480 and not
    // the 1800 reached before.
    EXPECT_EQ (rig.ticksUntilReopen(), 240);
    EXPECT_EQ (rig.ticksUntilReopen(), 480);
}

TEST (CameraWidgetFeed, AFeedWithoutFramesIsReopenedAfter480TicksOnTheSameDevice)
{
    ensureLogging();
    CameraRig rig;
    rig.cameras.steeringOfNewFakes.delivering = false;
    // Before the first tick, loading only stores the name; the tick below turns it into index 1.
    rig.widget().loadAttributes (deviceElement ("Cam B"));
    EXPECT_EQ (rig.cameras.numMade(), 1) << "not opened before the first tick";

    rig.tick();
    EXPECT_EQ (rig.feed().read().openedIndices, juce::Array<int> { 1 });
    EXPECT_EQ (rig.widget().placeholderText(), "Starting camera...");

    // Kept because feed() means the newest fake: after the reopening it would no longer return
    // this one.
    auto& stalled = rig.feed();
    EXPECT_EQ (rig.ticksUntilReopen(), 480);
    EXPECT_EQ (rig.widget().placeholderText(), "Reconnecting to the camera...");
    EXPECT_EQ (rig.feed().read().openedIndices, juce::Array<int> { 1 });
    EXPECT_TRUE (testsupport::readLog().contains ("Camera: feed stopped; reopening 'Cam B'"));
    // The replaced capture is stopped once and then deleted by the reaper, so this is awaited and
    // not read at once.
    EXPECT_TRUE (stalled.await ([] (const Record& r) { return r.stops == 1 && r.deleted; }));
}

// Errors only set the status; the stall rule retries on its own schedule.
TEST (CameraWidgetFeed, AnErrorIsShownUntilTheStallRuleReopens)
{
    CameraRig rig;
    rig.cameras.steeringOfNewFakes.delivering = false;
    rig.tick();
    rig.feed().fail ("No camera was found.");
    ASSERT_TRUE (rig.feed().await ([] (const Record& r) { return r.errorsReported == 1; }));
    FakeCameras::deliverPostedErrors();
    EXPECT_EQ (rig.widget().placeholderText(), "No camera was found.");

    // Painted while the error text shows, to compare with the reconnect notice.
    const auto starting = rig.h().paint();
    // The same 480 as for a silent feed without an error: the error neither hastens nor delays the
    // retry.
    EXPECT_EQ (rig.ticksUntilReopen(), 480);
    EXPECT_EQ (rig.widget().placeholderText(), "Reconnecting to the camera...");
    EXPECT_GT (widgettest::differingPixels (starting, rig.h().paint(), starting.getBounds()), 50) << "the text changed";
}

TEST (CameraWidgetFeed, AnErrorPostedAfterTheWidgetIsGoneIsDropped)
{
    CameraRig rig;
    rig.tick();
    auto& feed = rig.feed();
    // the capture outlives the widget on the reaper, so its own check lets the message through
    feed.holdClose();
    feed.fail ("The camera was disconnected.");
    ASSERT_TRUE (feed.await ([] (const Record& r) { return r.errorsReported == 1; }));

    rig.removeWidget();
    // Shows that the capture has reached the reaper and is held there, so the message is delivered
    // with the widget gone and the capture still alive.
    ASSERT_TRUE (feed.await ([] (const Record& r) { return r.closesBegun == 1; }));
    FakeCameras::deliverPostedErrors();
    EXPECT_FALSE (feed.read().deleted);
    // Has to be released before the rig goes, as its destructor waits for every fake to be
    // deleted.
    feed.releaseClose();
}

TEST (CameraWidgetFeed, RemovingTheWidgetWhileACloseBlocksReturnsAtOnce)
{
    CameraRig rig;
    rig.open();
    auto& feed = rig.feed();
    feed.holdClose();

    // a watchdog lets the close go after five seconds, so that a blocking removal fails the test
    std::promise<void> removed;
    // Atomic because the watchdog's thread writes it.
    std::atomic<bool> watchdogFired { false };
    // The future is moved into the thread, while the promise stays here to report that the removal
    // has returned.
    std::thread watchdog ([&, done = removed.get_future()]
    {
        if (done.wait_for (std::chrono::seconds (5)) == std::future_status::timeout)
        {
            watchdogFired = true;
            feed.releaseClose();
        }
    });
    rig.removeWidget();
    // Before the join, which would otherwise sit out the full five seconds and let the watchdog
    // fire.
    removed.set_value();
    watchdog.join();

    EXPECT_FALSE (watchdogFired);
    // The stop is made during the removal itself; the slow close is left to the reaper.
    EXPECT_EQ (feed.read().stops, 1) << "stopped at once";
    EXPECT_TRUE (feed.await ([] (const Record& r) { return r.closesBegun == 1 && ! r.running; }));
    EXPECT_FALSE (feed.read().deleted);
    feed.releaseClose();
    EXPECT_TRUE (feed.await ([] (const Record& r) { return r.deleted; }));
}

// A device opens by its place in the list; one not connected shows "Default" and opens the first.
TEST (CameraWidgetFeed, TheDeviceOpensByItsPlaceInTheListAndAnUnknownOneAsTheDefault)
{
    struct Case
    {
        const char* device;
        int index, row;
    };
    // The row is the index plus one, because "Default" takes row 0. "Cam Z" keeps its name in the
    // setting though it opens as -1, so the choice is not lost while that camera is away.
    for (const auto c : { Case { "", -1, 0 }, Case { "Cam A", 0, 1 }, Case { "Cam B", 1, 2 }, Case { "Cam Z", -1, 0 } })
    {
        CameraRig rig;
        rig.widget().loadAttributes (deviceElement (c.device));
        EXPECT_EQ (rig.widget().getDevice(), c.device) << "kept as it was read";
        rig.tick();
        EXPECT_EQ (rig.feed().read().openedIndices, juce::Array<int> { c.index }) << c.device;

        const auto editor = rig.widget().createSettingsEditor ({});
        const auto& rows = settingsrows::stackOf (*editor);
        EXPECT_EQ (settingsrows::items (rows, "Device").joinIntoString ("|"), "Default|Cam A|Cam B");
        EXPECT_EQ (settingsrows::selected (rows, "Device"), c.row) << c.device;
    }
}

TEST (CameraWidgetFeed, AnotherDeviceReopensTheFeedOnlyOnceItWasOpened)
{
    CameraRig rig;
    int changes = 0;
    // Counts changes made through the editor; loading attributes does not call it.
    const auto editor = rig.widget().createSettingsEditor ([&] { ++changes; });
    const auto& rows = settingsrows::stackOf (*editor);

    // before the first tick: stored for the opening
    settingsrows::choose (rows, "Device", 2);
    EXPECT_EQ (rig.widget().getDevice(), "Cam B");
    EXPECT_EQ (changes, 1);
    EXPECT_EQ (rig.cameras.numMade(), 1);
    rig.tick();
    EXPECT_EQ (rig.feed().read().openedIndices, juce::Array<int> { 1 });

    struct Step
    {
        std::function<void()> change;
        const char* device;
        int made, index;
    };
    // The number made is a running total that stands at 2 after the first opening. Loading the
    // same device, or an element without the key, leaves it at 4 and keeps "Cam B"; choosing
    // "Default" stores an empty name and opens -1.
    const Step steps[] {
        { [&] { settingsrows::choose (rows, "Device", 1); }, "Cam A", 3, 0 },
        { [&] { rig.widget().loadAttributes (deviceElement ("Cam B")); }, "Cam B", 4, 1 },
        { [&] { rig.widget().loadAttributes (deviceElement ("Cam B")); }, "Cam B", 4, 1 },   // the same: no reopen
        { [&] { rig.widget().loadAttributes (juce::XmlElement ("Widget")); }, "Cam B", 4, 1 },
        { [&] { settingsrows::choose (rows, "Device", 0); }, "", 5, -1 },
    };
    for (const auto& step : steps)
    {
        step.change();
        EXPECT_EQ (rig.widget().getDevice(), step.device);
        ASSERT_EQ (rig.cameras.numMade(), step.made) << step.device;
        EXPECT_EQ (rig.feed().read().openedIndices, juce::Array<int> { step.index }) << step.device;
        // The notice belongs to stalls; a change of device the user asked for goes without it.
        EXPECT_TRUE (rig.widget().getStatus().isEmpty()) << "without the reconnect notice";
    }
    // The choice before the first tick, "Cam A" and "Default". The three loads add nothing.
    EXPECT_EQ (changes, 3);
}

//==============================================================================
// Without a back end there is no capture: nothing opens, and the widget says why.
TEST (CameraWidgetFeed, WithoutABackEndTicksDoNothingAndTheWidgetSaysCamerasAreUnavailable)
{
    setCameraNameLister ([] { return juce::StringArray { "Cam A" }; });
    widgettest::WidgetHarness harness ("camera");
    harness.setSize (367, 242);
    auto& widget = harness.as<CameraWidget>();

    // Well past the 480 ticks after which a silent feed would be reopened, so the stall rule has
    // had its chance to act.
    harness.tick (1000);
    EXPECT_EQ (widget.getCapture(), nullptr);
    EXPECT_EQ (widget.placeholderText(), "Camera is not available in this build.");
    const auto image = harness.paint();
    EXPECT_GT (widgettest::countPixels (image, image.getBounds(), [] (juce::Colour c) { return c != theme().plotBackground; }), 100)
        << "the text is drawn";

    const auto editor = widget.createSettingsEditor ({});
    // The lister names a camera, but without a back end it could not be opened, so it is not
    // offered.
    EXPECT_EQ (settingsrows::items (settingsrows::stackOf (*editor), "Device"), juce::StringArray { "Default" });
    // The lister is shared by the whole process, so it is cleared before the next test.
    setCameraNameLister (nullptr);
}

TEST (CameraWidgetFeed, AMakerRemovedBetweenReopensLeavesNoCapture)
{
    CameraRig rig;
    rig.cameras.steeringOfNewFakes.delivering = false;
    rig.tick();
    BackEndFactory<CameraCapture>::set (nullptr);

    // The limit is the tick on which a silent feed is replaced. The old capture is given up then,
    // but nothing new is made, so the count stands still and the answer is -1.
    EXPECT_EQ (rig.ticksUntilReopen (480), -1);
    EXPECT_EQ (rig.widget().getCapture(), nullptr);
    EXPECT_EQ (rig.widget().placeholderText(), "Camera is not available in this build.");
    EXPECT_TRUE (rig.feed().await ([] (const Record& r) { return r.deleted; })) << "the last feed was reaped";
    // Ticking on without a capture has to do nothing, including no further attempt that would fail
    // on the missing maker.
    rig.tick (1000);
}
