#include "widgets/camera/CameraWidget.h"
#include "engine/support/Log.h"
#include "widgets/common/WidgetAttributes.h"

#include <limits>

namespace
{
// Heartbeat ticks without a new frame before a feed is reopened: sooner for a feed that had
// frames, later for one still starting; each attempt that brings none doubles the wait.
constexpr int stallTicksAfterFrames = 240;
constexpr int stallTicksWithoutFrames = 480;
constexpr int shortestBackoff = 120;
constexpr int longestBackoff = 1800;

// The layout keys, in the order they are written.
constexpr const char* deviceKey = "camDevice";
constexpr const char* mirrorKey = "camMirror";
constexpr const char* cornerKey = "camCorner";
} // namespace

CameraWidget::CameraWidget()
    : capture (createCameraCapture())
{
}

CameraWidget::~CameraWidget()
{
    // closing a device can take seconds: the reaper does it
    if (capture != nullptr)
        reapCameraCapture (std::move (capture));
}

//==============================================================================
void CameraWidget::setDevice (const juce::String& name)
{
    if (name == camDevice)
        return;
    camDevice = name;
    if (opened)
        reopenFeed (Notice::none);
}

void CameraWidget::setMirror (bool mirror)
{
    if (mirror == camMirror)
        return;
    camMirror = mirror;
    mirroredFrame = {};
    showFrame();
    repaint();
}

void CameraWidget::setCorner (float corner)
{
    if (juce::approximatelyEqual (corner, camCorner))
        return;
    camCorner = corner;
    repaint();
}

//==============================================================================
void CameraWidget::tick()
{
    if (capture == nullptr)
        return;

    // the first tick opens the camera, so that a widget that never shows never opens one
    if (! opened)
    {
        opened = true;
        reopenFeed (Notice::none);
        return;
    }

    // a picture the scaling thread finished
    if (covering.collect())
        repaint();

    const auto count = capture->frameCount();
    if (count == lastFrameCount)
    {
        const auto threshold = juce::jmax (hadFrame ? stallTicksAfterFrames : stallTicksWithoutFrames, backoff);
        if (++stallTicks >= threshold)
        {
            stallTicks = 0;
            backoff = juce::jlimit (shortestBackoff, longestBackoff, 2 * backoff);
            reopenFeed (Notice::reconnecting);
        }
        return;
    }

    lastFrameCount = count;
    hadFrame = true;
    frame = capture->latestFrame();
    mirroredFrame = {};
    const auto changed = showFrame();
    stallTicks = 0;
    backoff = 0;
    // the status goes with the first picture; a picture made on the scaling thread repaints
    // when a later tick collects it
    if (changed || status.isNotEmpty())
        repaint();
    status.clear();
}

void CameraWidget::reopenFeed (Notice notice)
{
    if (capture == nullptr)
        return;

    reapCameraCapture (std::move (capture));
    capture = createCameraCapture();

    frame = {};
    mirroredFrame = {};
    showFrame();
    lastFrameCount = capture != nullptr ? capture->frameCount() : -1;
    hadFrame = false;
    stallTicks = 0;

    status = notice == Notice::reconnecting ? "Reconnecting to the camera..." : juce::String();
    if (notice == Notice::reconnecting)
        logLine ("Camera: feed stopped; reopening " + (camDevice.isNotEmpty() ? "'" + camDevice + "'" : juce::String ("the default device")));
    repaint();

    // the back end's maker may have gone since the last feed
    if (capture == nullptr)
        return;

    capture->open (deviceIndex(), [widget = juce::Component::SafePointer<CameraWidget> (this)] (const juce::String& message)
    {
        if (widget == nullptr)
            return;
        widget->status = message;
        widget->repaint();
    });
}

int CameraWidget::deviceIndex() const
{
    // -1 opens the first device, also for a camera that is no longer connected
    return camDevice.isEmpty() ? -1 : listCameraNames().indexOf (camDevice);
}

//==============================================================================
void CameraWidget::saveAttributes (juce::XmlElement& element) const
{
    element.setAttribute (deviceKey, camDevice);
    writeFlagAttribute (element, mirrorKey, camMirror);
    writeFloatAttribute (element, cornerKey, camCorner);
}

void CameraWidget::loadAttributes (const juce::XmlElement& element)
{
    setMirror (readLayoutFlag (element, mirrorKey, camMirror));

    // Not limited to the painted 0..1, but to what a float holds: a larger value would be written
    // as "inf" and read back as absent.
    const auto corner = readLayoutReal (element, cornerKey, camCorner);
    setCorner ((float) juce::jlimit ((double) std::numeric_limits<float>::lowest(), (double) std::numeric_limits<float>::max(), corner));

    setDevice (element.getStringAttribute (deviceKey, camDevice));
}
