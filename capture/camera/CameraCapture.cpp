#include "capture/camera/CameraCapture.h"
#include "engine/support/BackEndFactory.h"
#include "engine/support/ReaperThread.h"

namespace
{
std::function<juce::StringArray()>& cameraNameLister()
{
    static std::function<juce::StringArray()> current;
    return current;
}
} // namespace

std::unique_ptr<CameraCapture> createCameraCapture()
{
    return BackEndFactory<CameraCapture>::make();
}

juce::StringArray listCameraNames()
{
    const auto& lister = cameraNameLister();
    return lister != nullptr ? lister() : juce::StringArray();
}

void setCameraNameLister (std::function<juce::StringArray()> lister)
{
    cameraNameLister() = std::move (lister);
}

bool isCameraCaptureAvailable()
{
    return BackEndFactory<CameraCapture>::isSet();
}

void reapCameraCapture (std::unique_ptr<CameraCapture> capture)
{
    // Started by the first reap, with or without a capture.
    static auto& reaper = ReaperThread::start ("Sonolume Camera Reaper");
    if (capture == nullptr)
        return;

    // Its thread winds down while older captures are still being closed.
    capture->stop();
    reaper.add ([closing = std::shared_ptr<CameraCapture> (std::move (capture))] { closing->close(); });
}
