#pragma once
#include "engine/support/BackEndFactory.h"
#include "capture/camera/CameraCapture.h"
#include "engine/support/Log.h"
#include "tests/TestSupport.h"

#include <juce_events/juce_events.h>

#include <chrono>
#include <condition_variable>
#include <mutex>
#include <utility>

// How a test steers one fake camera and what it did. Shared by the test and the fake, so it stays
// valid after the capture is gone. Any thread; every change wakes those who await one.
class FakeCameraControl
{
public:
    struct Steering
    {
        int width = 1280, height = 720;
        int framesPerSecond = 60;
        /** False: the feed stalls while its thread runs on. */
        bool delivering = true;
        /** True: close waits until it is cleared, like a driver that is slow to let go. */
        bool closeHeld = false;
    };

    struct Record
    {
        /** The index of every open, as the owner passed it. */
        juce::Array<int> openedIndices;
        /** The owner's own calls; the close inside open is not counted. */
        int stops = 0, closesBegun = 0, closesDone = 0;
        /** Errors posted to the message thread. */
        int errorsReported = 0;
        bool running = false, deleted = false;
        /** Orders deletions across all fakes of the process: 0 until deleted. */
        int deletedStamp = 0;
        juce::int64 frames = 0;
        /** How many steerings the feed has acted on, the frame it published meanwhile included. */
        int steeringsApplied = 0;
    };

    FakeCameraControl (int numberIn, Steering initial) : number (numberIn), steering (initial) {}

    /** Which fake this is: 0 for the first one made. */
    const int number;

    void steer (const std::function<void (Steering&)>& change)
    {
        update ([&] {
            change (steering);
            ++steerings;
        });
    }

    void holdClose() { steer ([] (Steering& s) { s.closeHeld = true; }); }
    void releaseClose() { steer ([] (Steering& s) { s.closeHeld = false; }); }
    void setDelivering (bool shouldDeliver) { steer ([=] (Steering& s) { s.delivering = shouldDeliver; }); }

    /** The feed reports the text through onError and ends, as a back end does; a feed opened later
        reports it at once when no feed runs now. */
    void fail (const juce::String& text)
    {
        update ([&] { failure = text; });
    }

    Record read() const
    {
        const std::lock_guard hold (lock);
        return record;
    }

    /** Waits until the running feed has acted on every steering so far: after that it publishes
        only what the current one asks. */
    bool awaitSteering (int timeoutMs = 5000) const
    {
        std::unique_lock hold (lock);
        return changed.wait_for (hold, std::chrono::milliseconds (timeoutMs), [&] { return record.steeringsApplied >= steerings; });
    }

    /** Waits until the condition holds for the record; false after the time-out. */
    bool await (const std::function<bool (const Record&)>& condition, int timeoutMs = 5000) const
    {
        std::unique_lock hold (lock);
        return changed.wait_for (hold, std::chrono::milliseconds (timeoutMs), [&] { return condition (record); });
    }

private:
    friend class FakeCameraCapture;

    template <typename Change>
    void update (Change&& change)
    {
        {
            const std::lock_guard hold (lock);
            change();
        }
        changed.notify_all();
    }

    void note (const std::function<void (Record&)>& change)
    {
        update ([&] { change (record); });
    }

    /** The steering in force, and how many steerings it took to get there. */
    std::pair<Steering, int> currentSteering() const
    {
        const std::lock_guard hold (lock);
        return { steering, steerings };
    }

    juce::String takeFailure()
    {
        const std::lock_guard hold (lock);
        return std::exchange (failure, {});
    }

    void waitWhileCloseHeld() const
    {
        std::unique_lock hold (lock);
        changed.wait (hold, [this] { return ! steering.closeHeld; });
    }

    static int nextDeletedStamp()
    {
        static std::atomic<int> stamps { 0 };
        return ++stamps;
    }

    mutable std::mutex lock;
    mutable std::condition_variable changed;
    Steering steering;
    int steerings = 0;
    Record record;
    juce::String failure;
};

//==============================================================================
// A camera for tests: test-pattern frames from its own thread, steered and watched through its
// FakeCameraControl. Made, opened and polled on the message thread like a real back end, closed
// also on the reaper thread; errors reach onError on the message thread while the fake exists.
class FakeCameraCapture final : public CameraCapture
{
public:
    explicit FakeCameraCapture (std::shared_ptr<FakeCameraControl> controlToUse)
        : deletionNote { std::move (controlToUse) }
    {
    }

    ~FakeCameraCapture() override
    {
        *alive = false;
        shutDown();
    }

    /** The colour of the test pattern at a pixel: seven colour bars from white on the left to blue on
        the right over the top three quarters, a ramp from black to white below. */
    static juce::Colour patternColourAt (int x, int y, int width, int height)
    {
        static constexpr juce::uint32 bars[] { 0xFFFFFFFF, 0xFFFFFF00, 0xFF00FFFF, 0xFF00FF00,
                                               0xFFFF00FF, 0xFFFF0000, 0xFF0000FF };
        constexpr int numBars = (int) std::size (bars);

        if (y * 4 < height * 3)
            return juce::Colour (bars[x * numBars / width]);

        const auto level = (juce::uint8) (width > 1 ? 255 * x / (width - 1) : 0);
        return juce::Colour (level, level, level);
    }

    //==============================================================================
    bool open (int deviceIndex, OnError newOnError) override
    {
        shutDown();
        onError = std::move (newOnError);
        control.note ([=] (FakeCameraControl::Record& r) { r.openedIndices.add (deviceIndex); });
        feed.startThread();
        return true;
    }

    void stop() override
    {
        control.note ([] (FakeCameraControl::Record& r) { ++r.stops; });
        endFeed();
    }

    void close() override
    {
        control.note ([] (FakeCameraControl::Record& r) { ++r.closesBegun; });
        shutDown();
        control.note ([] (FakeCameraControl::Record& r) { ++r.closesDone; });
    }

    bool isRunning() const override { return running; }
    juce::int64 frameCount() const override { return frames; }

    juce::Image latestFrame() const override
    {
        const std::lock_guard hold (frameLock);
        return frame;
    }

private:
    //==============================================================================
    // Declared first, so it notes the deletion when everything else of the fake has gone.
    struct DeletionNote
    {
        ~DeletionNote()
        {
            control->note ([] (FakeCameraControl::Record& r) {
                r.deleted = true;
                r.deletedStamp = FakeCameraControl::nextDeletedStamp();
            });
        }

        const std::shared_ptr<FakeCameraControl> control;
    };

    struct Feed final : juce::Thread
    {
        explicit Feed (FakeCameraCapture& ownerIn) : juce::Thread ("Fake Camera"), owner (ownerIn) {}
        void run() override { owner.run(); }
        FakeCameraCapture& owner;
    };

    //==============================================================================
    // What stop and close do; open and the destructor do it too, unrecorded, so that the record
    // shows only what the owner asked.
    void endFeed()
    {
        feed.signalThreadShouldExit();
        feed.notify();
    }

    void shutDown()
    {
        endFeed();
        control.waitWhileCloseHeld();
        feed.waitForThreadToExit (-1);
        const std::lock_guard hold (frameLock);
        frame = {};
    }

    void run()
    {
        running = true;
        control.note ([] (FakeCameraControl::Record& r) { r.running = true; });

        while (! feed.threadShouldExit())
        {
            if (const auto failure = control.takeFailure(); failure.isNotEmpty())
            {
                reportError (failure);
                break;
            }

            const auto [steering, revision] = control.currentSteering();
            if (steering.delivering)
                publishFrame (steering.width, steering.height);
            control.note ([revision = revision] (FakeCameraControl::Record& r) { r.steeringsApplied = revision; });

            feed.wait (1000 / juce::jmax (1, steering.framesPerSecond));
        }

        running = false;
        control.note ([] (FakeCameraControl::Record& r) { r.running = false; });
    }

    // A new image per frame, as a back end makes one, copied from the pattern of that size.
    void publishFrame (int width, int height)
    {
        if (pattern.getWidth() != width || pattern.getHeight() != height)
            pattern = makePattern (width, height);

        auto next = pattern.createCopy();
        {
            const std::lock_guard hold (frameLock);
            frame = std::move (next);
        }
        const auto count = ++frames;
        control.note ([=] (FakeCameraControl::Record& r) { r.frames = count; });
    }

    static juce::Image makePattern (int width, int height)
    {
        juce::Image image (juce::Image::ARGB, width, height, false, juce::SoftwareImageType());
        const juce::Image::BitmapData pixels (image, juce::Image::BitmapData::writeOnly);
        for (int y = 0; y < height; ++y)
            for (int x = 0; x < width; ++x)
                pixels.setPixelColour (x, y, patternColourAt (x, y, width, height));
        return image;
    }

    // The message holds a copy of onError, never the capture: the reaper may delete it meanwhile.
    void reportError (const juce::String& text)
    {
        logLine ("Camera: " + text);
        juce::MessageManager::callAsync ([isAlive = alive, callback = onError, text] {
            if (*isAlive && callback != nullptr)
                callback (text);
        });
        control.note ([] (FakeCameraControl::Record& r) { ++r.errorsReported; });
    }

    //==============================================================================
    const DeletionNote deletionNote;
    FakeCameraControl& control { *deletionNote.control };
    const std::shared_ptr<std::atomic<bool>> alive = std::make_shared<std::atomic<bool>> (true);
    OnError onError;
    std::atomic<bool> running { false };
    std::atomic<juce::int64> frames { 0 };
    mutable std::mutex frameLock;
    juce::Image frame;
    juce::Image pattern;
    Feed feed { *this };
};

//==============================================================================
// Installs a maker of fake cameras and a camera list for the life of a test, and keeps the
// control of every fake it made, in order. Message thread.
class FakeCameras
{
public:
    explicit FakeCameras (juce::StringArray names = { "Cam A", "Cam B" })
    {
        BackEndFactory<CameraCapture>::set ([this] {
            controls.push_back (std::make_shared<FakeCameraControl> ((int) controls.size(), steeringOfNewFakes));
            return std::make_unique<FakeCameraCapture> (controls.back());
        });
        setCameraNameLister ([names] { return names; });
    }

    ~FakeCameras()
    {
        BackEndFactory<CameraCapture>::set (nullptr);
        setCameraNameLister (nullptr);
    }

    /** How the fakes made from now on start, e.g. without frames. */
    FakeCameraControl::Steering steeringOfNewFakes;

    /** Runs the message loop until the errors posted so far have reached their owners (or were
        dropped): a message posted now arrives after them. */
    static void deliverPostedErrors()
    {
        auto delivered = std::make_shared<bool> (false);
        juce::MessageManager::callAsync ([delivered] { *delivered = true; });
        while (! *delivered)
            testsupport::runMessageLoop (1);
    }

    /** Waits until every fake made so far has been deleted (by the reaper); false after the time-out. */
    bool awaitAllDeleted (int timeoutMs = 5000) const
    {
        for (const auto& control : controls)
            if (! control->await ([] (const FakeCameraControl::Record& r) { return r.deleted; }, timeoutMs))
                return false;
        return true;
    }

    int numMade() const { return (int) controls.size(); }
    std::shared_ptr<FakeCameraControl> control (int number) const { return controls.at ((size_t) number); }
    std::shared_ptr<FakeCameraControl> latest() const { return controls.back(); }

private:
    std::vector<std::shared_ptr<FakeCameraControl>> controls;

    JUCE_DECLARE_NON_COPYABLE (FakeCameras)
};
