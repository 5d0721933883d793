/*
 * Runs a camera feed on its own thread: open starts run, and capture scans the devices, opens the
 * one nearest the index, settles a format, starts the buffers and loops in streamFrames. Converted
 * frames pass through publish into latest, guarded by frameLock, where latestFrame fetches them.
 * Failures travel up as text, empty meaning a requested stop, and run gives them to reportError.
 * The thread reads onError and feed without a lock, which holds because open joins the old thread
 * before it changes them.
 */
#include "capture/camera/V4l2CameraCapture.h"
#include "capture/camera/CameraDeviceList.h"
#include "capture/camera/CameraFrameConverter.h"
#include "capture/camera/CameraStream.h"
#include "capture/camera/CameraTexts.h"
#include "engine/support/Log.h"

#include <cerrno>
#include <utility>

namespace
{
// Beyond any camera's frames; a driver that claims more is not believed.
constexpr int largestSide = 16384;

bool isReadable (const std::optional<CameraFrameLayout>& layout)
{
    return layout.has_value() && cameraFormatScore (layout->fourCC).has_value();
}

// Sets the best mode the device lists; a device that refuses it, or lists none, is read in its
// current format when the back end converts that. Gives the failure text, or empty with the
// layout filled in.
juce::String chooseFormat (CameraStream& stream, CameraFrameLayout& layout)
{
    std::optional<CameraFrameLayout> current;
    if (const auto chosen = chooseCameraMode (stream.listModes()))
    {
        const auto result = stream.setMode (*chosen);
        // Only a busy device ends the attempt here; after another refusal the current format is
        // still tried.
        if (result == -EBUSY)
            return CameraTexts::inUse;

        current = stream.currentLayout();
        // A driver may accept the request yet adjust it: asked for 1280x720 it may settle on
        // 640x480, which is logged and then read as 640x480.
        if (result < 0 || ! current || CameraMode { current->fourCC, current->width, current->height } != *chosen)
            logLine (CameraTexts::refusedModeLine);
        if (! isReadable (current))
            return CameraTexts::unreadableFormat;
    }
    else
    {
        current = stream.currentLayout();
        if (! isReadable (current))
            return CameraTexts::noReadableFormat;
    }

    layout = *current;
    const auto sizeIsValid = layout.width > 0 && layout.height > 0 && layout.width <= largestSide && layout.height <= largestSide;
    return sizeIsValid ? juce::String() : juce::String (CameraTexts::invalidFrameSize);
}
} // namespace

V4l2CameraCapture::V4l2CameraCapture (std::shared_ptr<VideoDeviceCalls> callsToUse)
    : juce::Thread ("Sonolume Camera"),
      calls (std::move (callsToUse))
{
}

V4l2CameraCapture::~V4l2CameraCapture()
{
    // Errors already posted hold their own share of the counter, so they find it changed and are
    // dropped even after this object is gone. The join in close must come before the members the
    // thread uses are destroyed.
    ++*currentFeed;
    close();
}

//==============================================================================
bool V4l2CameraCapture::open (int newDeviceIndex, OnError newOnError)
{
    JUCE_ASSERT_MESSAGE_THREAD
    close();
    deviceIndex = newDeviceIndex;
    onError = std::move (newOnError);
    feed = ++*currentFeed;
    // The close above has just signalled; left set, that signal would make the new feed's first
    // wait return 0 and end it without an error.
    stopSignal.clear();
    startThread();
    return true;
}

void V4l2CameraCapture::stop()
{
    ++*currentFeed;
    signalThreadShouldExit();
    // The exit flag alone would not wake a thread waiting in poll; the signal alone would not end
    // the loop between waits. Nothing is joined here, so the thread may still run on return.
    stopSignal.signal();
}

void V4l2CameraCapture::close()
{
    stop();
    waitForThreadToExit (-1);
    running = false;
    // Cleared after the join, since a thread still running could publish another frame behind it.
    const std::lock_guard hold (frameLock);
    latest = {};
}

juce::Image V4l2CameraCapture::latestFrame() const
{
    const std::lock_guard hold (frameLock);
    return latest;
}

//==============================================================================
void V4l2CameraCapture::run()
{
    const auto failure = capture();
    // By now capture has returned and its local stream is gone, so the device is released before
    // the feed counts as not running.
    running = false;
    if (failure.isNotEmpty() && ! threadShouldExit())
        reportError (failure);
}

juce::String V4l2CameraCapture::capture()
{
    if (stopSignal.failure() != 0)
        return CameraTexts::openFailure (stopSignal.failure());

    const auto devices = CameraDeviceList::scan (*calls);
    // An empty list has two causes, and a lack of permission needs a different remedy from a
    // missing camera.
    if (devices.rows.empty())
        return devices.anyNotPermitted ? CameraTexts::notPermitted : CameraTexts::noCamera;
    const auto& device = devices.nearest (deviceIndex);

    CameraStream stream (*calls);
    if (const auto opened = stream.open (device.nodePath); opened < 0)
        return CameraTexts::openFailure (-opened);

    CameraFrameLayout layout;
    if (const auto failure = chooseFormat (stream, layout); failure.isNotEmpty())
        return failure;
    if (const auto started = stream.start (bufferCount); started < 0)
        return CameraTexts::openFailure (-stream.explain (started));

    running = true;
    return streamFrames (stream, CameraFrameConverter (layout), device.displayName);
}

juce::String V4l2CameraCapture::streamFrames (CameraStream& stream, const CameraFrameConverter& converter, const juce::String& deviceName)
{
    bool openedLogged = false;
    while (! threadShouldExit())
    {
        const auto waited = stream.waitForDevice (stopSignal.descriptor());
        if (waited == 0)
            break;
        if (waited < 0)
            return CameraTexts::streamFailure (-stream.explain (waited));

        CameraStream::Frame frame;
        // A wake does not promise a filled buffer; with -EAGAIN nothing was taken, so there is
        // nothing to requeue.
        if (const auto taken = stream.dequeue (frame); taken == -EAGAIN)
            continue;
        else if (taken < 0)
            return CameraTexts::streamFailure (-stream.explain (taken));

        // a short, damaged or undecodable frame is dropped without a word
        if (auto image = frame.damaged ? juce::Image() : converter.convert (frame.data, frame.size); image.isValid())
        {
            if (! std::exchange (openedLogged, true))
            {
                const auto& layout = converter.layout;
                logLine (CameraTexts::openedLine (deviceName, layout.width, layout.height, fourCCText (layout.fourCC), layout.bytesPerLine));
            }
            publish (std::move (image));
        }

        // Dropped frames are given back too, or each would leave the driver one buffer fewer to
        // fill.
        if (const auto given = stream.requeue (frame); given < 0)
            return CameraTexts::streamFailure (-stream.explain (given));
    }
    return {};
}

void V4l2CameraCapture::publish (juce::Image frame)
{
    {
        const std::lock_guard hold (frameLock);
        latest = std::move (frame);
    }
    // Counted after the image is stored, so a reader who sees the new count while the feed is open
    // fetches this frame or a later one.
    ++frames;
}

// The message holds the callback, never the capture: the reaper may delete it meanwhile.
void V4l2CameraCapture::reportError (const juce::String& text)
{
    logLine ("Camera: " + text);
    juce::MessageManager::callAsync ([current = currentFeed, postedBy = feed, callback = onError, text] {
        if (current->load() == postedBy && callback != nullptr)
            callback (text);
    });
}
